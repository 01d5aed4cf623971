// SPDX-License-Identifier: GPL-3.0-or-later
// The notices of earthquakes and typhoons: told once across starts, for every saved place.
#include "dashboard/AlertPolicy.h"

#include "core/Clock.h"

#include <QCoreApplication>

namespace sorvel {

QList<AlertPolicy::Alert> AlertPolicy::quakeAlerts(const hazards::Kept &kept, const QList<hazards::Where> &places, const QDateTime &now)
{
    QList<Alert> out;
    const QDate today = now.toTimeZone(Clock::seoulZone()).date();
    for (const quakes::Report &report : kept.quakes) {
        if (report.at.secsTo(now) > hazards::kQuakeShownHours * 3600 || report.at > now.addSecs(10 * 60))
            continue;
        QStringList lines;
        bool critical = false;
        for (const hazards::Where &where : places) {
            const hazards::QuakeSeen seen = hazards::seen(report, where);
            if (!seen.relevant)
                continue;
            critical = critical || (seen.distanceKm && *seen.distanceKm <= kQuakeCriticalKm) || seen.intensityHere.value_or(0) >= 4;
            // "집에서 92 km · Ⅲ": each place by its distance and what was felt there.
            QStringList parts{where.name.isEmpty() ? QCoreApplication::translate("Hazards", "현재 위치") : where.name};
            if (seen.distanceKm)
                parts << QStringLiteral("%1 km").arg(*seen.distanceKm);
            if (seen.intensityHere)
                parts << QCoreApplication::translate("Hazards", "진도 %1").arg(QString(QChar(0x2160 + *seen.intensityHere - 1)));
            lines << parts.join(QStringLiteral(" · "));
        }
        // A revised magnitude is told again, in the same notice.
        const QString magnitude = report.magnitude ? QString::number(*report.magnitude, 'f', 1) : QString();
        if (lines.isEmpty() || !firstTime(QStringLiteral("quake|%1|%2").arg(report.at.toSecsSinceEpoch()).arg(magnitude)))
            continue;
        const hazards::QuakeSeen here = hazards::seen(report, places.value(0));
        const QString title = hazards::quakeText(here, {}, today).section(QStringLiteral(" · "), 0, 2);
        out << Alert{QStringLiteral("quake-%1").arg(report.at.toSecsSinceEpoch()), critical ? 4 : 3, title,
                     lines.join(QLatin1Char('\n')) + QLatin1Char('\n') + hazards::quakeSource()};
    }
    return out;
}

QList<AlertPolicy::Alert> AlertPolicy::typhoonAlerts(const hazards::Kept &kept, const QList<hazards::Where> &places, const QDateTime &now)
{
    QList<Alert> out;
    for (const typhoons::Bulletin &bulletin : kept.typhoons) {
        if (!hazards::isInForce(bulletin, now))
            continue;
        QStringList lines;
        bool winds = false;
        for (const hazards::Where &where : places) {
            const hazards::TyphoonSeen seen = hazards::seen(bulletin, kept.tracks.value(bulletin.number), where);
            const bool near = seen.closest && seen.closest->distanceKm < kTyphoonNoticeKm && now.secsTo(seen.closest->at) <= 48 * 3600;
            if (!seen.windsNow && !seen.windsOnTrack && !near)
                continue;
            // Once per typhoon and place: a place it comes to later is told then.
            const QString placeKey = where.position ? QStringLiteral("%1,%2").arg(where.position->latitude, 0, 'f', 2).arg(where.position->longitude, 0, 'f', 2) : where.name;
            if (!firstTime(QStringLiteral("typhoon|%1|%2|%3").arg(bulletin.number).arg(bulletin.at.date().year()).arg(placeKey)))
                continue;
            winds = winds || seen.windsNow || seen.windsOnTrack;
            QString line = hazards::typhoonText(seen, where).section(QStringLiteral(" · "), -1);
            if (seen.windsNow)
                line += QCoreApplication::translate("Hazards", " · 지금 강풍 반경 안");
            else if (seen.windsOnTrack)
                line += QCoreApplication::translate("Hazards", " · 강풍 반경이 닿을 예정");
            lines << line;
        }
        if (lines.isEmpty())
            continue;
        const QString title = hazards::typhoonText(hazards::seen(bulletin, {}, {}), {}).section(QStringLiteral(" · "), 0, 0);
        out << Alert{QStringLiteral("typhoon-%1").arg(bulletin.number), winds ? 4 : 3, title,
                     lines.join(QLatin1Char('\n')) + QLatin1Char('\n') + QCoreApplication::translate("Hazards", "기상청 태풍정보")};
    }
    return out;
}

} // namespace sorvel
