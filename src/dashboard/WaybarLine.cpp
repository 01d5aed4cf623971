// SPDX-License-Identifier: GPL-3.0-or-later
#include "dashboard/WaybarLine.h"
#include "dashboard/WeatherWords.h"
#include "dashboard/PlaceReads.h"

#include "dashboard/Dashboard.h"
#include "dashboard/AirSummary.h"
#include "dashboard/Colours.h"
#include "dashboard/HealthRows.h"
#include "dashboard/Levels.h"
#include "core/Clock.h"

#include <QCoreApplication>
#include <algorithm>

namespace sorvel::waybar {
namespace {

// The grade's class, as colours.h names it: "good" … "very-bad"; "unknown" for none.
QString gradeClass(qint64 grade)
{
    const auto named = colours::gradeOfNumber(grade);
    return named ? QLatin1String(colours::namesOf(*named).cssClass) : QStringLiteral("unknown");
}

// The addresses, then the weather now with today's range, humidity and wind.
QStringList addressAndWeather(const DashboardModel &model, const QString &temperature)
{
    QStringList lines;
    for (const char *outlet : {"addressRoadLabel", "addressAdminStrativeLabel"}) {
        const QString t = model.shownText(outlet);
        if (!t.isEmpty())
            lines << t;
    }
    lines << model.shownText(QStringLiteral("weatherStateLabel")) + QStringLiteral(" ") + temperature + QStringLiteral(" (")
                 + model.shownText(QStringLiteral("weatherMinTemperatureLabel")) + QStringLiteral(" / ") + model.shownText(QStringLiteral("weatherMaxTemperatureLabel"))
                 + QCoreApplication::translate("WaybarLine", "), 습도 ") + model.shownText(QStringLiteral("weatherHumidityLabel")) + QCoreApplication::translate("WaybarLine", ", 바람 ")
                 + model.shownText(QStringLiteral("weatherWindLabel"));
    return lines;
}

} // namespace

// The next days, tomorrow on, in short: "내일 -8°/4° 비 60% · 모레 … · 일 12-20 …".
static QString nextDaysLine(const PlaceState &place)
{
    QStringList days;
    const QDate today = Clock::today();
    for (const weather::DayForecast &day : reads::forecastDays(place)) {
        if (day.day > today && days.size() < 5)
            days << weather::weekDayText(day, today);
    }
    return days.join(QStringLiteral(" · "));
}

// A quake or a typhoon that concerns the place outranks a weather warning in force, which
// outranks an air advisory, which outranks the grade: a style can make them stand out.
QString alertClass(const PlaceState &place, qint64 worstGrade)
{
    const hazards::Where where = reads::hazardsWhere(place);
    if (hazards::hasQuakeInForce(place.hazards, where, Clock::nowUtc()))
        return QStringLiteral("earthquake");
    if (hazards::hasTyphoonInForce(place.hazards, where, Clock::nowUtc()))
        return QStringLiteral("typhoon");
    if (!reads::warningsInForce(place).isEmpty())
        return QStringLiteral("warning");
    return reads::advisoriesInForce(place).isEmpty() ? gradeClass(worstGrade) : QStringLiteral("advisory");
}

QJsonObject toWaybar(const Dashboard &dashboard, const QString &placeName)
{
    const DashboardModel &model = dashboard.model();
    QString temperature = reads::currentTemperatureText(dashboard.place(), model.label(QStringLiteral("weatherTemperatureLabel")).text);
    if (temperature.isEmpty())
        temperature = QStringLiteral("-");
    // The same hour and grade as the tray badge: the newest hour with PM10 or PM2.5 measured.
    const air::AirSummary air = dashboard.airSummary();
    // PM10 with its grade; PM2.5 in its place in an hour without PM10.
    QString text = temperature + QStringLiteral(" · ");
    if (air.pm10)
        text += QStringLiteral("PM10 ") + QString::number(*air.pm10) + QLatin1Char(' ') + levels::gradeName(air.pm10Grade);
    else if (air.pm25)
        text += QStringLiteral("PM2.5 ") + QString::number(*air.pm25) + QLatin1Char(' ') + levels::gradeName(air.pm25Grade);
    else
        text += QStringLiteral("PM10 -");
    const QString cssClass = alertClass(dashboard.place(), air.worstGrade);
    const int percentage = air.pm10 ? int(std::clamp<qint64>(*air.pm10 * 100 / 150, 0, 100)) : 0;

    QStringList tooltip;
    if (!placeName.isEmpty())
        tooltip << placeName;
    // What is in force first.
    tooltip << reads::alertLines(dashboard.place());
    tooltip << addressAndWeather(model, temperature);
    // The next six hours.
    if (const QString hours = weather::hoursLine(reads::weatherStrip(dashboard.place()), 6, Clock::today());
        !hours.isEmpty())
        tooltip << hours;
    if (const QString days = nextDaysLine(dashboard.place()); !days.isEmpty())
        tooltip << days;
    const auto &dust = dashboard.airTable();
    if (dust.rowCount() > 0) {
        QStringList pollutants;
        const std::pair<const char *, const char *> columns[] = {{"PM10", "COL_MEASURE_DUST"}, {"PM2.5", "COL_MEASURE_MICRO_DUST"},
                                                                 {"SO2", "COL_SO2"}, {"CO", "COL_CO"}, {"O3", "COL_O3"}, {"NO2", "COL_NO2"}};
        for (const auto &[name, column] : columns)
            pollutants << QString::fromLatin1(name) + QLatin1Char(' ') + dust.cell(QString::fromLatin1(column), 0)->text;
        // The table's row is the nearest station's; another station's glance gets its own line.
        const QString station = air::airSummary(dust).stationText();
        if (!air.insteadOf.isEmpty())
            tooltip << air.text() + QStringLiteral(" · ") + air.stationText();
        tooltip << dust.cell(QStringLiteral("COL_MEASURE_DATE"), 0)->text + (station.isEmpty() ? QString() : QStringLiteral(" ") + station)
                       + QStringLiteral(" ") + pollutants.join(QStringLiteral(", "));
    }
    if (const QString tomorrow = outlook::tomorrowText(reads::forecastLines(dashboard.place())); !tomorrow.isEmpty())
        tooltip << QCoreApplication::translate("WaybarLine", "예보 ") + tomorrow;
    // Today's value of each health row that has one: the two indices on one line, the live
    // ones on the next (a row hidden in the settings, or a pollen out of season, is left out).
    QStringList indices;
    QStringList live;
    for (const HealthRow &healthRow : healthRows()) {
        const QString today = model.shownText(healthRow.outlet(HealthDay::Today, HealthPart::Text));
        if (!today.isEmpty())
            (healthRow.live ? live : indices) << healthRow.shortCaption + QLatin1Char(' ') + today;
    }
    for (const QStringList *line : {&indices, &live}) {
        if (!line->isEmpty())
            tooltip << line->join(QStringLiteral(" · "));
    }
    const auto &water = dashboard.waterTable();
    if (water.rowCount() > 0) {
        const auto cell = [&](const char *column) { return water.cell(QString::fromLatin1(column), 0)->text; };
        tooltip << cell("COL_WATER_FACT_NAME") + QStringLiteral(" ") + cell("COL_WATER_DATE") + QCoreApplication::translate("WaybarLine", " 탁도 ") + cell("COL_WATER_NTU")
                       + QCoreApplication::translate("WaybarLine", ", 잔류염소 ") + cell("COL_WATER_CL") + QStringLiteral(", pH ") + cell("COL_WATER_PH");
    }
    if (model.isDemo())
        tooltip << QStringLiteral("DEMO");
    // waybar reads both as Pango markup: provider text is escaped.
    return QJsonObject{{QStringLiteral("text"), text.toHtmlEscaped()},
                       {QStringLiteral("tooltip"), tooltip.join(QLatin1Char('\n')).toHtmlEscaped()},
                       {QStringLiteral("class"), cssClass},
                       {QStringLiteral("percentage"), percentage}};
}

} // namespace sorvel::waybar
