#pragma once

// Shared by the files of Dashboard's refresh (Dashboard.cpp and the Dashboard*.cpp of each
// domain): the section names and the log helper of its lines.

#include "core/Log.h"
#include "dashboard/DashboardModel.h"

#include <QString>


namespace sorvel::steps {

inline constexpr Section kAddress = Section::Address;
inline constexpr Section kWeather = Section::Weather;
inline constexpr Section kAir = Section::Air;
inline constexpr Section kMetal = Section::Metal;
inline constexpr Section kHealth = Section::Health;
inline constexpr Section kWater = Section::Water;

} // namespace sorvel::steps

// One line of the refresh, logged as from `function` (the name its readers search for), at the
// caller's file and line.
#define SV_STEP_LOG(function, level, message) SV_LOG_SITE(level, __FILE__, __LINE__, function, message)
