// SPDX-License-Identifier: GPL-3.0-or-later
#include "dashboard/TextPanel.h"
#include "dashboard/WeatherWords.h"
#include "dashboard/PlaceReads.h"

#include "core/Clock.h"
#include "core/NumberText.h"
#include "core/TerminalText.h"
#include "dashboard/AirSummary.h"
#include "dashboard/Colours.h"
#include "dashboard/Dashboard.h"
#include "dashboard/HealthRows.h"
#include "dashboard/StatusTexts.h"

#include <QCoreApplication>

#include <utility>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <functional>

namespace sorvel::text_panel {
namespace {

QString padded(const QString &text, int width)
{
    return text + QString(std::max(0, width - displayWidth(text)), QLatin1Char(' '));
}

// A dot at a step of its scale: on a terminal "●" in the step's colour; in words the grade
// ("보통") for the air grades, else the colour's name ("빨강"). Nothing for no step.
QString dotMark(int step, DotScale scale, bool colour)
{
    if (step < 0)
        return colour ? QStringLiteral(" ") : QString();
    if (colour)
        return colours::terminalDot(scale, step);
    if (scale == DotScale::AirGrade)
        return colours::wordOf(*colours::gradeOfStep(step));
    return colours::colourNameOf(scale, step);
}

// The cell with its dot: "● 42 ㎍/㎥" on a terminal, "42 ㎍/㎥ (보통)" otherwise; where the
// text says the level itself ("[오늘] 높음"), only the terminal's dot is added.
QString cellText(const QString &cellText, int step, DotScale scale, bool colour, bool textSaysLevel = false)
{
    const QString text = terminalSafe(cellText);
    if (colour)
        return dotMark(step, scale, true) + QLatin1Char(' ') + text;
    if (textSaysLevel && !text.isEmpty())
        return text;
    const QString word = dotMark(step, scale, false);
    if (text.isEmpty())
        return word;
    return word.isEmpty() ? text : text + QStringLiteral(" (") + word + QLatin1Char(')');
}

QString cellText(const Cell &cell, DotScale scale, bool colour)
{
    if (!cell.hasImage)
        return terminalSafe(cell.text);
    return cellText(cell.text, cell.dot ? colours::stepOf(*cell.dot, scale) : -1, scale, colour);
}

// Colour codes take no cells.
int visibleWidth(const QString &text)
{
    QString plain = text;
    static const QRegularExpression escape(QStringLiteral("\x1b\\[[0-9;]*m"));
    plain.remove(escape);
    return displayWidth(plain);
}

// Rows of cells as aligned lines, two blanks between columns, indented by two.
QString alignedRows(const QList<QStringList> &rows)
{
    int columns = 0;
    for (const QStringList &row : rows)
        columns = std::max(columns, int(row.size()));
    QList<int> widths(columns, 0);
    for (const QStringList &row : rows)
        for (int c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], visibleWidth(row[c]));
    QString out;
    for (const QStringList &row : rows) {
        QString line = QStringLiteral("  ");
        for (int c = 0; c < row.size(); ++c) {
            line += row[c] + QString(std::max(0, widths[c] - visibleWidth(row[c])), QLatin1Char(' '));
            if (c + 1 < row.size())
                line += QStringLiteral("  ");
        }
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        out += line + QLatin1Char('\n');
    }
    return out;
}

// A table as aligned rows; `keep` leaves rows out (and how many is said under the table).
QString tableText(const CellTableModel &table, DotScale scale, bool colour, const std::function<bool(int)> &keep = {})
{
    QList<QStringList> rows;
    QStringList header;
    for (int c = 0; c < table.columnCount(); ++c)
        header << table.headerData(c, Qt::Horizontal).toString();
    rows << header;
    int left = 0;
    for (int r = 0; r < table.rowCount(); ++r) {
        if (keep && !keep(r)) {
            ++left;
            continue;
        }
        QStringList row;
        for (const QString &column : table.columnIdentifiers())
            row << cellText(table.cell(column, r).value_or(Cell{}), scale, colour);
        rows << row;
    }
    QString out = alignedRows(rows);
    if (table.rowCount() == 0)
        out += QCoreApplication::translate("TextPanel", "  (없음)\n");
    else if (left > 0)
        out += QCoreApplication::translate("TextPanel", "  다른 측정소의 %1행은 --json에 있습니다\n").arg(left);
    return out;
}

// The lead table: the rows of the station the dashboard draws (its province's, or the one
// chosen); all of them with no station known.
QString metalText(const Dashboard &dashboard, bool colour)
{
    const MetalTableModel &metal = dashboard.metalTable();
    const QString station = MetalTableModel::getMeasureStation(MetalMeasuring::rawValue(dashboard.metalStation()));
    bool any = false;
    for (int r = 0; r < metal.rowCount() && !any; ++r)
        any = metal.cell(QStringLiteral("COL_STATION_NAME"), r).value_or(Cell{}).text == station;
    if (!any)
        return tableText(metal, DotScale::Status, colour);
    return tableText(metal, DotScale::Status, colour,
                     [&](int r) { return metal.cell(QStringLiteral("COL_STATION_NAME"), r).value_or(Cell{}).text == station; });
}

} // namespace

// The weather warnings and advisories in force, the forecast lines of the region and the weekly days, with the
// reason of each part that failed.
QString outlookText(const Dashboard &dashboard, bool colour)
{
    QString out;
    const auto region = reads::forecastRegion(dashboard.place());
    const QList<outlook::ForecastLine> lines = reads::forecastLines(dashboard.place());
    // The issue time is shown as received when it does not read as a date.
    out += QCoreApplication::translate("TextPanel", "  예보")
           + (region ? QStringLiteral(" (") + terminalSafe(outlook::regionText(region->daily)) + (lines.isEmpty() ? QString() : QStringLiteral(" · ") + terminalSafe(lines.first().issued)) + QLatin1Char(')') : QString())
           + QLatin1Char('\n');
    if (!region)
        out += QStringLiteral("    ") + status::noForecastRegion() + QLatin1Char('\n');
    else if (reads::noForecastYet(dashboard.place()))
        out += QStringLiteral("    ") + status::noForecastYet() + QLatin1Char('\n');
    QList<QStringList> rows;
    for (const outlook::ForecastLine &line : lines) {
        QStringList row{QStringLiteral("  ") + terminalSafe(line.caption)};
        for (const outlook::ForecastDay &day : line.days)
            row << cellText(day.label + QLatin1Char(' ') + day.grade, day.dot ? colours::stepOf(*day.dot, DotScale::AirGrade) : -1,
                            DotScale::AirGrade, colour, true);
        rows << row;
    }
    out += alignedRows(rows);
    if (const QString week = reads::forecastWeekText(dashboard.place()); !week.isEmpty())
        out += QCoreApplication::translate("TextPanel", "    주간 초미세먼지  ") + terminalSafe(week) + QLatin1Char('\n');
    for (const QString &reason : reads::outlookReasons(dashboard.model()))
        out += QStringLiteral("    ") + terminalSafe(reason) + QLatin1Char('\n');
    return out;
}

// The current weather, caption by caption, then the next hours and the three days.
static QString weatherText(const Dashboard &dashboard, const QString &bold, const QString &reset)
{
    const DashboardModel &model = dashboard.model();
    QString out;
    out += QLatin1Char('\n') + bold + QCoreApplication::translate("TextPanel", "날씨") + reset + QLatin1Char('\n');
    const std::pair<const char *, const char *> weather[] = {
        {QT_TRANSLATE_NOOP("TextPanel", "상태"), "weatherStateLabel"},       {QT_TRANSLATE_NOOP("TextPanel", "기온"), "weatherTemperatureLabel"}, {QT_TRANSLATE_NOOP("TextPanel", "최저"), "weatherMinTemperatureLabel"},
        {QT_TRANSLATE_NOOP("TextPanel", "최고"), "weatherMaxTemperatureLabel"}, {QT_TRANSLATE_NOOP("TextPanel", "일출"), "weatherSunRiseLabel"},   {QT_TRANSLATE_NOOP("TextPanel", "일몰"), "weatherSunSetLabel"},
        {QT_TRANSLATE_NOOP("TextPanel", "습도"), "weatherHumidityLabel"},    {QT_TRANSLATE_NOOP("TextPanel", "바람"), "weatherWindLabel"},        {QT_TRANSLATE_NOOP("TextPanel", "강우"), "weatherRainLabel"},
        {QT_TRANSLATE_NOOP("TextPanel", "강설"), "weatherSnowLabel"},
    };
    // The captions in one column, as wide as the widest in the language shown, and a blank.
    int captionWidth = 0;
    for (const auto &[name, outlet] : weather)
        captionWidth = std::max(captionWidth, displayWidth(QCoreApplication::translate("TextPanel", name)));
    for (const char *name : {QT_TRANSLATE_NOOP("TextPanel", "출처"), QT_TRANSLATE_NOOP("TextPanel", "예보"), QT_TRANSLATE_NOOP("TextPanel", "사흘"),
                             QT_TRANSLATE_NOOP("TextPanel", "주간")})
        captionWidth = std::max(captionWidth, displayWidth(QCoreApplication::translate("TextPanel", name)));
    captionWidth = std::max(captionWidth + 2, 6);
    for (const auto &[name, outlet] : weather)
        out += QStringLiteral("  ") + padded(QCoreApplication::translate("TextPanel", name), captionWidth) + terminalSafe(model.shownText(outlet)) + QLatin1Char('\n');
    if (const QString source = model.shownText(QStringLiteral("weatherSourceLabel")); !source.isEmpty())
        out += QStringLiteral("  ") + padded(QCoreApplication::translate("TextPanel", "출처"), captionWidth) + terminalSafe(source) + QLatin1Char('\n');
    // What is coming: the next hours in one line, the three days in another, and why a part is missing.
    const QDate seoulToday = Clock::today();
    if (const QString hours = weather::hoursLine(reads::weatherStrip(dashboard.place()), 8, seoulToday); !hours.isEmpty())
        out += QStringLiteral("  ") + padded(QCoreApplication::translate("TextPanel", "예보"), captionWidth) + terminalSafe(hours) + QLatin1Char('\n');
    QStringList days;
    for (const weather::DayForecast &day : reads::weatherDays(dashboard.place()))
        days << weather::dayText(day, seoulToday);
    if (!days.isEmpty())
        out += QStringLiteral("  ") + padded(QCoreApplication::translate("TextPanel", "사흘"), captionWidth) + terminalSafe(days.join(QStringLiteral(" · "))) + QLatin1Char('\n');
    // The week after them, a day a line ("일 12-20 -5°/7° 구름많음 20%"), under one caption.
    QString caption = QCoreApplication::translate("TextPanel", "주간");
    for (const weather::DayForecast &day : reads::forecastDays(dashboard.place())) {
        if (day.day <= seoulToday.addDays(2))
            continue;
        out += QStringLiteral("  ") + padded(std::exchange(caption, QString()), captionWidth) + terminalSafe(weather::weekDayText(day, seoulToday))
               + QLatin1Char('\n');
    }
    for (const QString &reason : reads::weatherForecastReasons(dashboard.model()))
        out += QStringLiteral("  ") + terminalSafe(reason) + QLatin1Char('\n');

    return out;
}

// The health rows shown, each with its three days, and why a row's last attempt failed.
static QString healthText(const Dashboard &dashboard, bool colour, const QString &bold, const QString &reset)
{
    QString out;
    out += QLatin1Char('\n') + bold + QCoreApplication::translate("TextPanel", "보건기상지수") + reset + QLatin1Char('\n');
    const DashboardModel &model = dashboard.model();
    QList<QStringList> health;
    QString reasons; // why a row's last attempt failed, under the rows
    for (const HealthRow &healthRow : healthRows()) {
        const auto today = model.label(healthRow.outlet(HealthDay::Today, HealthPart::Text));
        if (today.hidden)
            continue; // hidden in the settings, or out of season
        if (const QString reason = status::sectionLine(model.row(Row::health(healthRow.id)), Clock::nowUtc()); !reason.isEmpty())
            reasons += QStringLiteral("  ") + healthRow.shortCaption + QStringLiteral(": ") + terminalSafe(reason) + QLatin1Char('\n');
        if (!today.text)
            continue; // never given
        QStringList row{healthRow.shortCaption};
        for (const HealthDay day : kHealthDays) {
            const QString text = model.label(healthRow.outlet(day, HealthPart::Text)).text.value_or(QString());
            row << cellText(text, reads::healthStep(dashboard.place(), model, healthRow, day), healthRow.colours, colour, true);
        }
        health << row;
    }
    out += alignedRows(health) + reasons;

    return out;
}

QString toText(const Dashboard &dashboard, const Coordinate &coordinate, bool colour, const QString &placeName)
{
    const DashboardModel &model = dashboard.model();
    const QString bold = colour ? QStringLiteral("\x1b[1m") : QString();
    const QString reset = colour ? QStringLiteral("\x1b[0m") : QString();
    // "Sorvel · 회사 · 서울특별시 마포구 …": the place a person named, and where it is; the position
    // for a run given one (--at).
    const QString road = dashboard.place().address.road;
    const QString where = placeName.isEmpty() ? coordinateText(coordinate)
                                              : terminalSafe(placeName) + (road.isEmpty() ? QString() : QStringLiteral(" · ") + terminalSafe(road));
    QString out = bold + QStringLiteral("Sorvel") + reset + QStringLiteral(" · ") + where + (model.isDemo() ? QStringLiteral("  [DEMO]") : QString())
                  + QLatin1Char('\n');
    // What is in force first: a warning is what a person looks for.
    for (const QString &line : reads::alertLines(dashboard.place()))
        out += terminalSafe(line) + QLatin1Char('\n');
    if (model.position() == DashboardModel::Position::Unknown)
        out += status::unknownPosition() + QStringLiteral(" (--at LAT,LON, --place NAME, or sorvel --add-place NAME WHERE)\n");
    else if (model.position() == DashboardModel::Position::OutsideKorea)
        out += status::outsideKorea() + QLatin1Char('\n');
    if (!model.notice().isEmpty())
        out += terminalSafe(model.notice()) + QLatin1Char('\n');
    // The sections by the names their headings below carry.
    static const QMap<Section, QString> captions{{Section::Address, QCoreApplication::translate("TextPanel", "주소")},
                                                 {Section::Weather, QCoreApplication::translate("TextPanel", "날씨")},
                                                 {Section::Air, QCoreApplication::translate("TextPanel", "대기오염")},
                                                 {Section::Metal, QCoreApplication::translate("TextPanel", "중금속")},
                                                 {Section::Health, QCoreApplication::translate("TextPanel", "보건기상지수")},
                                                 {Section::Water, QCoreApplication::translate("TextPanel", "수돗물 수질")}};
    for (const Section name : kSections) {
        const QString line = status::sectionLine(model.section(name), Clock::nowUtc());
        if (!line.isEmpty())
            out += captions.value(name) + QStringLiteral(": ") + terminalSafe(line) + QLatin1Char('\n');
    }
    for (const char *outlet : {"addressRoadLabel", "addressAdminStrativeLabel"}) {
        const QString text = terminalSafe(model.shownText(outlet));
        if (!text.isEmpty())
            out += text + QLatin1Char('\n');
    }

    out += weatherText(dashboard, bold, reset);
    out += healthText(dashboard, colour, bold, reset);
    out += QLatin1Char('\n') + bold + QCoreApplication::translate("TextPanel", "대기오염 (측정소 실시간)") + reset + QLatin1Char('\n');
    // The air at a glance, as the tray and the waybar line give it.
    const air::AirSummary summary = dashboard.airSummary();
    if (const QString air = terminalSafe(summary.text()); !air.isEmpty()) {
        const QString station = terminalSafe(summary.stationText());
        out += QStringLiteral("  ") + air + (station.isEmpty() ? QString() : QStringLiteral(" · ") + station) + QLatin1Char('\n');
    }
    out += tableText(dashboard.airTable(), DotScale::AirGrade, colour);
    out += outlookText(dashboard, colour);
    out += QLatin1Char('\n') + bold + QCoreApplication::translate("TextPanel", "중금속 대기정보 (납)") + reset + QLatin1Char('\n')
           + metalText(dashboard, colour);
    out += QLatin1Char('\n') + bold + QCoreApplication::translate("TextPanel", "수돗물 수질") + reset + QLatin1Char('\n')
           + tableText(dashboard.waterTable(), DotScale::Status, colour);
    return out;
}

} // namespace sorvel::text_panel
