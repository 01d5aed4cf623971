// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/SunTimes.h"

#include "core/Clock.h"

#include <cmath>
#include <numbers>

namespace sorvel {

std::optional<std::pair<QDateTime, QDateTime>> sunTimes(const QDate &day, const Coordinate &place)
{
    // The sunrise equation, from the Julian day of the date's noon.
    constexpr double degree = std::numbers::pi / 180.0;
    const double n = double(day.toJulianDay()) - 2451545.0 + 0.0008;
    const double meanSolarTime = n - place.longitude / 360.0;
    const double anomaly = std::fmod(357.5291 + 0.98560028 * meanSolarTime, 360.0);
    const double centre = 1.9148 * std::sin(anomaly * degree) + 0.02 * std::sin(2 * anomaly * degree) + 0.0003 * std::sin(3 * anomaly * degree);
    const double longitude = std::fmod(anomaly + centre + 180.0 + 102.9372, 360.0);
    const double transit = 2451545.0 + meanSolarTime + 0.0053 * std::sin(anomaly * degree) - 0.0069 * std::sin(2 * longitude * degree);
    const double declination = std::asin(std::sin(longitude * degree) * std::sin(23.4397 * degree));
    const double cosHourAngle = (std::sin(-0.833 * degree) - std::sin(place.latitude * degree) * std::sin(declination))
                                / (std::cos(place.latitude * degree) * std::cos(declination));
    if (!std::isfinite(cosHourAngle) || cosHourAngle < -1.0 || cosHourAngle > 1.0)
        return std::nullopt;
    const double hourAngle = std::acos(cosHourAngle) / degree;
    const auto moment = [](double julian) {
        return QDateTime::fromSecsSinceEpoch(qint64(std::llround((julian - 2440587.5) * 86400.0)), Clock::seoulZone());
    };
    return std::pair{moment(transit - hourAngle / 360.0), moment(transit + hourAngle / 360.0)};
}

bool isNight(const QDateTime &at, const Coordinate &place)
{
    const QDateTime local = at.toTimeZone(Clock::seoulZone());
    const auto sun = sunTimes(local.date(), place);
    if (!sun) // polar night or day: by the clock
        return local.time().hour() < 6 || local.time().hour() >= 18;
    return local < sun->first || local >= sun->second;
}

} // namespace sorvel
