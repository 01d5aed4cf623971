// SPDX-License-Identifier: GPL-3.0-or-later
// Which health rows the dashboard shows, and whether an index is withdrawn for the week.
#include "dashboard/Dashboard.h"

#include "core/Clock.h"

namespace sorvel {

bool Dashboard::isHealthIndexWithdrawn(HealthRowId index) const
{
    const QDate on = m_place.withdrawnOn.value(index);
    const QDate today = Clock::today();
    return on.isValid() && on <= today && on.daysTo(today) < kWithdrawnRetryDays;
}

void Dashboard::setHealthRowHidden(const HealthRow &row, bool hidden)
{
    for (const HealthDay day : kHealthDays)
        m_model.setHidden(row.outlet(day, HealthPart::Text), hidden);
}

bool Dashboard::applyHealthRowSettings()
{
    const QDate today = Clock::today();
    bool missing = false;
    for (const HealthRow &row : healthRows()) {
        // A live row comes back only in its season (its reply unhides it too).
        const bool visible = isShown(row) && (!row.live || (row.inSeason(today) && m_place.outOfSeasonOn.value(row.id) != today));
        for (const HealthDay day : kHealthDays) {
            const QString outlet = row.outlet(day, HealthPart::Text);
            m_model.setHidden(outlet, !visible);
            missing = missing || (visible && !m_model.label(outlet).text);
        }
    }
    return missing;
}

} // namespace sorvel
