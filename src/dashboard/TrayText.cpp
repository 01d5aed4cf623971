// SPDX-License-Identifier: GPL-3.0-or-later
#include "dashboard/TrayText.h"

#include "core/Clock.h"
#include "core/DateText.h"
#include "dashboard/AirSummary.h"
#include "dashboard/Dashboard.h"
#include "dashboard/Levels.h"
#include "dashboard/PlaceReads.h"
#include "dashboard/StatusTexts.h"

#include <QCoreApplication>
#include <QStringList>

namespace sorvel::tray_text {
QString toolTip(const Dashboard &dashboard, const Context &context)
{
    const DashboardModel &model = dashboard.model();
    QStringList lines{context.demo ? QStringLiteral("Sorvel — DEMO") : QStringLiteral("Sorvel")};
    if (!context.firstStartNeed.isEmpty())
        lines << context.firstStartNeed;
    // The place by its name, then its address.
    const QString address = dashboard.place().address.road;
    QStringList place;
    if (!context.placeName.isEmpty())
        place << context.placeName;
    if (!address.isEmpty() && address != context.placeName)
        place << address;
    if (!place.isEmpty())
        lines << place.join(QStringLiteral(" · "));
    QStringList now;
    if (const QString temperature = reads::currentTemperatureText(dashboard.place(), model.label(QStringLiteral("weatherTemperatureLabel")).text);
        !temperature.isEmpty())
        now << temperature;
    const air::AirSummary airNow = dashboard.airSummary();
    if (const QString air = airNow.text(); !air.isEmpty())
        now << air;
    if (!now.isEmpty())
        lines << now.join(QStringLiteral(" · "));
    if (const QString station = airNow.stationText(); !station.isEmpty())
        lines << station;
    if (airNow.khai)
        lines << QCoreApplication::translate("sorvel::TrayShell", "통합대기환경지수 ") + QString::number(*airNow.khai)
                     + (airNow.khaiGrade > 0 ? QStringLiteral(" (") + levels::gradeName(airNow.khaiGrade) + QLatin1Char(')') : QString());
    // When the air was measured and when Sorvel last asked: an hour-old measurement refreshed
    // a minute ago is still an hour old.
    const QDateTime last = status::lastUpdate(model);
    QStringList when;
    if (const QString measured = airNow.measuredText(); !measured.isEmpty())
        when << measured;
    if (last.isValid())
        //: The time of the last update, then how long ago: "04:51 갱신 (방금)" (Updated 04:51 (just now)).
        when << QCoreApplication::translate("sorvel::TrayShell", "%1 갱신 (%2)").arg(formatDate(last, QStringLiteral("HH:mm")), status::ageText(last, Clock::nowUtc()));
    // Read back from the last run, until a refresh confirms or replaces it.
    if (model.section(Section::Air).fromCache)
        when << QCoreApplication::translate("sorvel::TrayShell", "저장된 자료");
    if (!when.isEmpty())
        lines << when.join(QStringLiteral(" · "));
    if (airNow.isStale(Clock::now()))
        lines << QCoreApplication::translate("sorvel::TrayShell", "⚠ 측정소의 새 측정이 3시간 넘게 없습니다");
    lines << reads::alertLines(dashboard.place());
    if (const QString tomorrow = outlook::tomorrowText(reads::forecastLines(dashboard.place())); !tomorrow.isEmpty())
        lines << QCoreApplication::translate("sorvel::TrayShell", "예보 ") + tomorrow;
    return lines.join(QLatin1Char('\n'));
}

} // namespace sorvel::tray_text
