// SPDX-License-Identifier: GPL-3.0-or-later
#include "dashboard/SnapshotJson.h"
#include "dashboard/WeatherWords.h"
#include "dashboard/SnapshotValues.h"
#include "dashboard/JsonValues.h"
#include "dashboard/PlaceReads.h"

#include "core/Language.h"

#include "dashboard/AirSummary.h"
#include "dashboard/ChartSeries.h"
#include "dashboard/Colours.h"
#include "dashboard/Dashboard.h"
#include "dashboard/HealthRows.h"
#include "dashboard/StatusTexts.h"
#include "core/Clock.h"

#include <QJsonArray>

namespace sorvel::snapshot {
namespace {

using json_values::gradeValue;
using json_values::dotValue;
using json_values::orNull;


// Each cell's text, dot, and (in a table of grades) the dot's grade.
QJsonArray tableJson(const CellTableModel &table, bool grades)
{
    QJsonArray rows;
    for (int row = 0; row < table.rowCount(); ++row) {
        QJsonObject cells;
        for (const QString &column : table.columnIdentifiers()) {
            const auto cell = table.cell(column, row);
            QJsonObject json{{QStringLiteral("text"), cell && cell->hasText ? QJsonValue(cell->text) : QJsonValue(QJsonValue::Null)},
                             {QStringLiteral("image"), cell && cell->hasImage ? dotValue(cell->dot) : QJsonValue(QJsonValue::Null)}};
            if (cell && cell->hasImage)
                json.insert(QStringLiteral("grade"), grades && cell->dot ? gradeValue(colours::gradeOfDot(*cell->dot)) : QJsonValue(QJsonValue::Null));
            if (cell && !cell->reason.isEmpty())
                json.insert(QStringLiteral("reason"), cell->reason);
            cells.insert(column, json);
        }
        rows.append(cells);
    }
    return rows;
}

QJsonArray seriesJson(const QList<QPointF> &points)
{
    QJsonArray out;
    for (const QPointF &p : points)
        out.append(QJsonArray{p.x(), p.y()});
    return out;
}

QString positionName(DashboardModel::Position position)
{
    switch (position) {
    case DashboardModel::Position::Known: return QStringLiteral("known");
    case DashboardModel::Position::Unknown: return QStringLiteral("unknown");
    case DashboardModel::Position::OutsideKorea: return QStringLiteral("outsideKorea");
    }
    return {};
}

QJsonObject stateJson(const DashboardModel::SectionState &state)
{
    QJsonValue failure(QJsonValue::Null);
    if (state.failure) {
        failure = QJsonObject{{QStringLiteral("kind"), services::Failure::kindName(state.failure->kind)},
                              {QStringLiteral("service"), state.failure->service},
                              {QStringLiteral("reason"), state.failure->reason}};
    }
    return QJsonObject{{QStringLiteral("updatedAt"), state.updatedAt.isValid() ? QJsonValue(state.updatedAt.toUTC().toString(Qt::ISODate))
                                                                               : QJsonValue(QJsonValue::Null)},
                       {QStringLiteral("stale"), state.stale()},
                       {QStringLiteral("failure"), failure}};
}

QJsonObject sectionsJson(const DashboardModel &model)
{
    QJsonObject sections;
    for (const Section name : kSections)
        sections.insert(sectionName(name), stateJson(model.section(name)));
    // The health section's rows, each with its own state and whether the settings show it.
    QJsonObject rows;
    for (const HealthRow &row : healthRows()) {
        QJsonObject state = stateJson(model.row(Row::health(row.id)));
        state.insert(QStringLiteral("shown"), isShown(row));
        rows.insert(row.prefix, state);
    }
    QJsonObject health = sections.value(sectionName(Section::Health)).toObject();
    health.insert(QStringLiteral("rows"), rows);
    sections.insert(sectionName(Section::Health), health);
    return sections;
}

// The air outlook's rows (the pollutants' forecasts, the weekly one, the advisories, the
// warnings), each with its state.
QJsonObject outlookRowsJson(const DashboardModel &model)
{
    QJsonObject rows;
    for (const Row &row : rowsOf(rhythm::Panel::Outlook))
        rows.insert(row.name(), stateJson(model.row(row)));
    return rows;
}

QJsonObject weatherRowsJson(const DashboardModel &model)
{
    QJsonObject rows;
    for (const Row &row : rowsOf(rhythm::Panel::WeatherForecast))
        rows.insert(row.name(), stateJson(model.row(row)));
    return rows;
}

QJsonObject labelsJson(const DashboardModel &model)
{
    QJsonObject labels;
    for (const QString &outlet : DashboardModel::labelOutlets()) {
        const auto label = model.label(outlet);
        labels.insert(outlet, QJsonObject{{QStringLiteral("text"), orNull(label.text)}, {QStringLiteral("hidden"), label.hidden}});
    }
    return labels;
}

QJsonObject imagesJson(const DashboardModel &model)
{
    QJsonObject images;
    for (const QString &outlet : DashboardModel::imageOutlets())
        images.insert(outlet, dotValue(model.image(outlet)));
    return images;
}

} // namespace

// {"name": "중구", "distanceKm": 0.8, "text": "중구 측정소 · 0.8 km"}, or null when unknown.
static QJsonValue stationJson(const air::AirSummary &air)
{
    if (air.station.isEmpty())
        return QJsonValue::Null;
    return QJsonObject{{QStringLiteral("name"), air.station},
                       {QStringLiteral("distanceKm"), air.distanceKm >= 0.0 ? QJsonValue(air.distanceKm) : QJsonValue(QJsonValue::Null)},
                       {QStringLiteral("text"), air.stationText()},
                       {QStringLiteral("insteadOf"), air.insteadOf.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(air.insteadOf)}};
}

// The forecast for the region: per pollutant and day the grade word and the issue, the weekly
// PM2.5 days, and each line's state; without a region, why.
static QJsonObject forecastJson(const Dashboard &dashboard)
{
    const auto region = reads::forecastRegion(dashboard.place());
    QJsonObject out{{QStringLiteral("region"), region ? QJsonValue(region->daily) : QJsonValue(QJsonValue::Null)}};
    if (!region)
        out.insert(QStringLiteral("reason"), status::noForecastRegion());
    else if (reads::noForecastYet(dashboard.place()))
        out.insert(QStringLiteral("reason"), status::noForecastYet());
    out.insert(QStringLiteral("rows"), outlookRowsJson(dashboard.model()));
    for (const outlook::ForecastLine &line : reads::forecastLines(dashboard.place())) {
        QJsonArray days;
        for (const outlook::ForecastDay &day : line.days)
            days.append(QJsonObject{{QStringLiteral("day"), day.day.toString(Qt::ISODate)},
                                    {QStringLiteral("label"), day.label},
                                    {QStringLiteral("grade"), day.dot ? gradeValue(colours::gradeOfDot(*day.dot)) : QJsonValue(QJsonValue::Null)},
                                    {QStringLiteral("gradeText"), day.grade},
                                    {QStringLiteral("image"), dotValue(day.dot)}});
        out.insert(forecast::code(line.pollutant).toLower(),
                   QJsonObject{{QStringLiteral("caption"), line.caption}, {QStringLiteral("issued"), line.issued},
                               {QStringLiteral("overall"), line.overall}, {QStringLiteral("days"), days}});
    }
    // The weekly PM2.5 days after the daily forecast's: "low" or "high" (null for another word),
    // and the word as shown.
    QJsonArray week;
    for (const outlook::WeekDay &day : reads::forecastWeek(dashboard.place())) {
        const QJsonValue grade = day.high ? QJsonValue(*day.high ? QStringLiteral("high") : QStringLiteral("low")) : QJsonValue(QJsonValue::Null);
        week.append(QJsonObject{{QStringLiteral("date"), day.day.toString(Qt::ISODate)}, {QStringLiteral("grade"), grade}, {QStringLiteral("text"), day.text}});
    }
    out.insert(QStringLiteral("week"), week);
    return out;
}

// The next hours (both forecasts merged, from the next hour on), the three days, where the
// current weather comes from, and each forecast's state.
static QJsonObject weatherForecastJson(const Dashboard &dashboard)
{
    const weather::WeatherOutlook &outlook = dashboard.place().weather;
    return QJsonObject{
        {QStringLiteral("grid"), outlook.grid ? QJsonValue(QJsonObject{{QStringLiteral("nx"), outlook.grid->nx}, {QStringLiteral("ny"), outlook.grid->ny}})
                                              : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("currentSource"), words::weatherSource(dashboard.place()).isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(words::weatherSource(dashboard.place()))},
        {QStringLiteral("hourly"), weather::hourlyJson(reads::forecastHours(dashboard.place()))},
        {QStringLiteral("daily"), weather::dailyJson(reads::forecastDays(dashboard.place()))},
        {QStringLiteral("reasons"), QJsonArray::fromStringList(reads::weatherForecastReasons(dashboard.model()))},
        {QStringLiteral("rows"), weatherRowsJson(dashboard.model())},
    };
}

static QJsonArray advisoriesJson(const Dashboard &dashboard)
{
    QJsonArray out;
    for (const forecast::AlarmItem &advisory : reads::advisoriesInForce(dashboard.place()))
        out.append(QJsonObject{{QStringLiteral("text"), outlook::advisoryText(advisory, Clock::today())},
                               {QStringLiteral("district"), advisory.districtName},
                               {QStringLiteral("area"), advisory.moveName},
                               {QStringLiteral("pollutant"), advisory.itemCode},
                               {QStringLiteral("level"), advisory.issueGbn},
                               {QStringLiteral("since"), (advisory.issueDate + QLatin1Char(' ') + advisory.issueTime).trimmed()},
                               {QStringLiteral("value"), advisory.issueVal}});
    return out;
}

// The weather warnings in force, worst first: kind and level by name, the zone's name, since
// and until in Seoul's time (until null when none was announced), and the line the banner shows.
static QJsonArray warningsJson(const Dashboard &dashboard)
{
    const auto time = json_values::seoulTime;
    QJsonArray out;
    for (const warnings::Warning &warning : reads::warningsInForce(dashboard.place()))
        out.append(QJsonObject{{QStringLiteral("kind"), warnings::warningKindKey(warning.kind)},
                               {QStringLiteral("level"), warnings::warningLevelKey(warning.level)},
                               {QStringLiteral("area"), warning.area},
                               {QStringLiteral("since"), time(warning.since)},
                               {QStringLiteral("until"), time(warning.until)},
                               {QStringLiteral("text"), warnings::warningText(warning)}});
    return out;
}

QJsonObject toJson(const Dashboard &dashboard, const Coordinate &coordinate, const QStringList &errors)
{
    // Without a position the notice says so (and why, when the location service told).
    QString notice = dashboard.model().notice();
    if (dashboard.model().position() == DashboardModel::Position::Unknown && notice.isEmpty()) {
        notice = status::unknownPosition();
        if (!dashboard.model().positionProblem().isEmpty())
            notice += QStringLiteral(" — ") + dashboard.model().positionProblem();
    }
    const DashboardModel &model = dashboard.model();
    const hazards::Where hazardsAt = reads::hazardsWhere(dashboard.place(), isKnownPosition(coordinate) ? std::optional(coordinate) : std::nullopt);
    QJsonObject charts;
    QJsonObject series;
    for (const auto &[name, kind] : {std::pair{"heavyMetal", Dashboard::ChartKind::HeavyMetal},
                                     std::pair{"airPollution", Dashboard::ChartKind::AirPollution},
                                     std::pair{"weatherForecast", Dashboard::ChartKind::WeatherForecast}}) {
        const charts::Chart chart = dashboard.chart(kind);
        QJsonObject labels;
        for (const auto &line : chart.lines) {
            labels.insert(line.key, line.label);
            series.insert(line.key, seriesJson(line.points));
        }
        charts.insert(QLatin1String(name), QJsonObject{{QStringLiteral("title"), chart.title}, {QStringLiteral("series"), labels}});
    }
    QJsonArray failures;
    for (const services::Failure &failure : dashboard.failures())
        failures.append(failure.toJson());
    // Each dot's grade, where its row has four steps (food poisoning keeps its grades though
    // it is drawn in the hazard colours); the UV index's five steps have none.
    QJsonObject grades;
    for (const HealthRow &row : healthRows()) {
        for (const HealthDay day : kHealthDays) {
            const int step = reads::healthStep(dashboard.place(), model, row, day);
            grades.insert(row.outlet(day, HealthPart::Dot),
                          row.id != HealthRowId::UVIndex ? gradeValue(colours::gradeOfStep(step)) : QJsonValue(QJsonValue::Null));
        }
    }
    return QJsonObject{
        {QStringLiteral("demo"), model.isDemo()},
        // The language the texts are in ("ko", "en").
        {QStringLiteral("language"), language::code(language::current())},
        {QStringLiteral("position"), positionName(model.position())},
        {QStringLiteral("sections"), sectionsJson(model)},
        // No known position: null (the notice says why), never 0,0 as if it were a place.
        {QStringLiteral("coordinate"), isKnownPosition(coordinate)
                                           ? QJsonValue(QJsonObject{{QStringLiteral("latitude"), coordinate.latitude}, {QStringLiteral("longitude"), coordinate.longitude}})
                                           : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("notice"), notice.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(notice)},
        {QStringLiteral("airStation"), stationJson(dashboard.airSummary())},
        {QStringLiteral("airForecast"), forecastJson(dashboard)},
        {QStringLiteral("advisories"), advisoriesJson(dashboard)},
        {QStringLiteral("weatherWarnings"), warningsJson(dashboard)},
        {QStringLiteral("earthquakes"), hazards::quakesJson(dashboard.place().hazards, hazardsAt, Clock::today())},
        {QStringLiteral("typhoons"), hazards::typhoonsJson(dashboard.place().hazards, hazardsAt)},
        {QStringLiteral("weatherForecast"), weatherForecastJson(dashboard)},
        // The measurements as numbers, for scripts.
        {QStringLiteral("values"), valuesJson(dashboard)},
        {QStringLiteral("labels"), labelsJson(model)},
        {QStringLiteral("images"), imagesJson(model)},
        {QStringLiteral("grades"), grades},
        {QStringLiteral("weatherIcon"), orNull(model.weatherIcon())},
        {QStringLiteral("tables"), QJsonObject{{QStringLiteral("airDustMeasuringTableView"), tableJson(dashboard.airTable(), true)},
                                               {QStringLiteral("airMetalMeasuingTableView"), tableJson(dashboard.metalTable(), false)},
                                               {QStringLiteral("waterTableView"), tableJson(dashboard.waterTable(), false)}}},
        {QStringLiteral("series"), series},
        {QStringLiteral("charts"), charts},
        {QStringLiteral("errors"), QJsonArray::fromStringList(errors)},
        {QStringLiteral("failures"), failures},
    };
}

QJsonObject shownJson(const Dashboard &dashboard)
{
    const DashboardModel &model = dashboard.model();
    return QJsonObject{
        {QStringLiteral("demo"), model.isDemo()},
        {QStringLiteral("sections"), sectionsJson(model)},
        {QStringLiteral("airForecast"), QJsonObject{{QStringLiteral("rows"), outlookRowsJson(model)}}},
        {QStringLiteral("weatherForecast"), QJsonObject{{QStringLiteral("rows"), weatherRowsJson(model)}}},
    };
}

} // namespace sorvel::snapshot
