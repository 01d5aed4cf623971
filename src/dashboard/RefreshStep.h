// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dashboard/Dashboard.h"

namespace sorvel {

// What the steps of a refresh share: the dashboard whose place and models they fill, through its
// bookkeeping (Dashboard::ask, track, holdRun, …), and the names of that bookkeeping's types.
class RefreshStep
{
protected:
    explicit RefreshStep(Dashboard &dashboard) : m_d(dashboard) {}

    using Run = Dashboard::Run;
    using Request = Dashboard::Request;
    using Received = Dashboard::Received;
    using Applied = Dashboard::Applied;

    Dashboard &m_d;
};

} // namespace sorvel
