// SPDX-License-Identifier: GPL-3.0-or-later
#include "dashboard/AirSummary.h"

#include "core/DateText.h"
#include "core/UrlText.h"

#include "dashboard/Levels.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>

namespace sorvel::air {

QString AirSummary::text() const
{
    QStringList parts;
    if (pm10)
        parts << QStringLiteral("PM10 %1").arg(*pm10);
    if (pm25)
        parts << QStringLiteral("PM2.5 %1").arg(*pm25);
    if (parts.isEmpty())
        return {};
    QString out = parts.join(QStringLiteral(" · "));
    if (worstGrade > 0)
        out += QStringLiteral(" (") + levels::gradeName(worstGrade) + QLatin1Char(')');
    return out;
}

QString AirSummary::stationText() const
{
    if (station.isEmpty())
        return {};
    QString out = insteadOf.isEmpty() ? QCoreApplication::translate("AirSummary", "%1 측정소").arg(station)
                                      : QCoreApplication::translate("AirSummary", "%1 측정소 대신 %2 측정소").arg(insteadOf, station);
    if (distanceKm >= 0.0)
        out += QStringLiteral(" · ") + QString::number(distanceKm, 'f', 1) + QStringLiteral(" km");
    return out;
}

QString AirSummary::measuredText() const
{
    return measuredAt.isValid() ? QCoreApplication::translate("AirSummary", "%1 측정").arg(formatDate(measuredAt, QStringLiteral("HH:mm"))) : QString();
}

bool AirSummary::isStale(const QDateTime &now) const
{
    return measuredAt.isValid() && measuredAt.secsTo(now) > 3 * 3600;
}

bool newestHourLacksFineDust(const QList<AirTableModel::Item> &rows)
{
    using Keys = MsrstnAcctoRltmMesureDnsty::XMLKeys;
    if (rows.isEmpty())
        return true;
    const auto &newest = rows.first(); // newest first
    return !newest.isMeasured(Keys::pm10Value) && !newest.isMeasured(Keys::pm25Value);
}

AirSummary airSummary(const AirTableModel &air)
{
    using Keys = MsrstnAcctoRltmMesureDnsty::XMLKeys;
    AirSummary summary;
    summary.station = air.station().name;
    summary.distanceKm = air.station().distanceKm;
    // The rows come newest first.
    for (const auto &item : air.items()) {
        const bool pm10 = item.isMeasured(Keys::pm10Value);
        const bool pm25 = item.isMeasured(Keys::pm25Value);
        if (!pm10 && !pm25)
            continue;
        if (pm10) {
            summary.pm10 = item.pm10Value;
            if (item.pm10Grade >= 1 && item.pm10Grade <= 4)
                summary.pm10Grade = item.pm10Grade;
        }
        if (pm25) {
            summary.pm25 = item.pm25Value;
            if (item.pm25Grade >= 1 && item.pm25Grade <= 4)
                summary.pm25Grade = item.pm25Grade;
        }
        summary.worstGrade = std::max(summary.pm10Grade, summary.pm25Grade);
        if (item.isMeasured(Keys::khaiValue)) {
            summary.khai = item.khaiValue;
            summary.khaiGrade = item.khaiGrade >= 1 && item.khaiGrade <= 4 ? item.khaiGrade : 0;
        }
        summary.measuredAt = item.measuredAt;
        break;
    }
    return summary;
}

} // namespace sorvel::air
