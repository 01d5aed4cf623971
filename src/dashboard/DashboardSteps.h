// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Shared by the files of Dashboard's refresh (Dashboard.cpp and the Dashboard*.cpp of each
// domain): the log helper of its lines.

#include "core/Log.h"

// One line of the refresh, logged as from `function` (the name its readers search for), at the
// caller's file and line.
#define SV_STEP_LOG(function, level, message) SV_LOG_SITE(level, __FILE__, __LINE__, function, message)
