/*
 * Turns the dashboard's current state into three outputs: a full JSON object, an aligned text
 * panel, and a small status-bar object with text, tooltip, class and percentage. Labels, dots and
 * section states come from the model passed in, directly or through the controller, but the dust,
 * metal and water tables are read from shared delegates. The output therefore also depends on
 * state that is not in the arguments. refreshOnce starts a refresh and waits for it, so it belongs
 * before the exporters when fresh values are wanted; the exporters themselves request nothing.
 */
#include "dashboard/DashboardExport.h"

#include "core/Clock.h"
#include "core/Log.h"
#include "core/NumberText.h"
#include "services/HttpClient.h"
#include "dashboard/PopOverViewController.h"
#include "dashboard/Sections.h"
#include "dashboard/DustMeasuringDelegate.h"
#include "dashboard/MetalMeasuringDelegate.h"
#include "dashboard/WaterMeasuringDelegate.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <unicode/uchar.h>

#include <algorithm>

namespace sorvel::dashboard_export {
namespace {

// Keeps a text that was never given (null) apart from one given as empty (""), which a reader of
// the JSON can then tell apart.
QJsonValue orNull(const std::optional<QString> &text)
{
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

// Two levels can be empty: the outer optional when no dot was ever set, the inner one when it was
// set to no image. Both become null, and StatusDot::None is still a dot with a name of its own.
QJsonValue dotValue(const std::optional<DotImage> &dot)
{
    return dot && *dot ? QJsonValue(statusDotName(**dot)) : QJsonValue(QJsonValue::Null);
}

// One object per row, keyed by column identifier. A cell the table doesn't have still gets its
// key, with null text and null image, so each row carries the same columns.
QJsonArray tableJson(const TableDataSource &table)
{
    QJsonArray rows;
    for (int row = 0; row < table.rowCount(); ++row) {
        QJsonObject cells;
        for (const QString &column : table.columnIdentifiers()) {
            const auto cell = table.cell(column, row);
            // The flags decide, not the contents: a cell with hasText and an empty text gives "",
            // one without hasText gives null whatever its text holds.
            QJsonObject json{{QStringLiteral("text"), cell && cell->hasText ? QJsonValue(cell->text) : QJsonValue(QJsonValue::Null)},
                             {QStringLiteral("image"), cell && cell->hasImage ? dotValue(cell->dot) : QJsonValue(QJsonValue::Null)}};
            // The key is present only when there is a reason, so a reader must treat it as
            // optional.
            if (cell && !cell->reason.isEmpty())
                json.insert(QStringLiteral("reason"), cell->reason);
            cells.insert(column, json);
        }
        rows.append(cells);
    }
    return rows;
}

// Points become [x, y] pairs in the order of the list; an empty series is an empty array, not
// null.
QJsonArray seriesJson(const QList<QPointF> &points)
{
    QJsonArray out;
    for (const QPointF &p : points)
        out.append(QJsonArray{p.x(), p.y()});
    return out;
}

// Folds hidden, never given and empty into one empty string, so callers need a single isEmpty()
// test. Code that must tell these apart reads model.label() directly, as toJson and the health
// rows of toText do.
QString labelText(const DashboardModel &model, const char *outlet)
{
    const auto label = model.label(QString::fromLatin1(outlet));
    return label.hidden ? QString() : label.text.value_or(QString());
}

// --- text panel -----------------------------------------------------------------------------

QString padded(const QString &text, int width)
{
    // Pads by terminal cells, not by characters: "기온" is two characters but four cells, so a width
    // of 6 adds two blanks. A text already wider than the width is returned whole, never cut.
    return text + QString(std::max(0, width - displayWidth(text)), QLatin1Char(' '));
}

// Colour selects between a one-cell symbol and an English word; the words carry the status where
// colour codes can't be used.
QString dotSymbol(const DotImage &dot, bool colour)
{
    // With colour, a missing dot still takes one cell, so that the text beside it lines up with
    // the rows that have one. Without colour it is empty, which cellText takes to mean that no
    // parentheses are needed.
    if (!dot)
        return colour ? QStringLiteral(" ") : QString();
    if (!colour) {
        switch (*dot) {
        case StatusDot::Available: return QStringLiteral("green");
        case StatusDot::PartiallyAvailable: return QStringLiteral("yellow");
        case StatusDot::Unavailable: return QStringLiteral("red");
        case StatusDot::None: return QStringLiteral("empty");
        }
    }
    switch (*dot) {
    case StatusDot::Available: return QStringLiteral("\x1b[32m●\x1b[0m");
    case StatusDot::PartiallyAvailable: return QStringLiteral("\x1b[33m●\x1b[0m");
    case StatusDot::Unavailable: return QStringLiteral("\x1b[31m●\x1b[0m");
    case StatusDot::None: return QStringLiteral("○");
    }
    // Reached only by a value outside the four enumerators.
    return {};
}

// The cell with its dot: "● 42 ㎍/㎥" on a terminal, "42 ㎍/㎥ (green)" otherwise.
QString cellText(const Cell &cell, bool colour)
{
    // No image at all differs from an image without a dot: here the text starts at the column's
    // edge, with no blank kept for a symbol.
    if (!cell.hasImage)
        return cell.text;
    if (colour)
        return dotSymbol(cell.dot, true) + QLatin1Char(' ') + cell.text;
    const QString word = dotSymbol(cell.dot, false);
    if (cell.text.isEmpty())
        return word;
    // An empty word adds nothing, which avoids a bare " ()" after the value.
    return word.isEmpty() ? cell.text : cell.text + QStringLiteral(" (") + word + QLatin1Char(')');
}

// Colour codes take no cells.
int visibleWidth(const QString &text)
{
    // displayWidth counts the escape character and the digits after it like ordinary characters: a
    // green dot with its codes would measure 10 cells instead of 1, and its column would be padded
    // too little.
    QString plain = text;
    static const QRegularExpression escape(QStringLiteral("\x1b\\[[0-9;]*m"));
    plain.remove(escape);
    return displayWidth(plain);
}

// Rows of cells as aligned lines, two blanks between columns, indented by two.
QString alignedRows(const QList<QStringList> &rows)
{
    // Two passes: the widest cell of each column has to be known before the first line can be
    // padded. Rows may differ in length, so the widths cover the longest one; with no rows the
    // result is an empty string.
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
            // Pads by visible width, because QString's own padding would count colour codes and
            // take a Hangul syllable for one cell. In a column 6 cells wide, "납" (2 cells) gets 4
            // blanks.
            line += row[c] + QString(std::max(0, widths[c] - visibleWidth(row[c])), QLatin1Char(' '));
            if (c + 1 < row.size())
                line += QStringLiteral("  ");
        }
        // The last column is padded too, and trailing cells may be empty; the blanks they leave
        // are cut here.
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        out += line + QLatin1Char('\n');
    }
    return out;
}

QString tableText(const TableDataSource &table, bool colour)
{
    // The header goes in as the first row, so that its captions count towards the column widths.
    // Header and cells are matched by position alone: columnIdentifiers() must follow the order of
    // the header sections.
    QList<QStringList> rows;
    QStringList header;
    for (int c = 0; c < table.columnCount(); ++c)
        header << table.headerData(c, Qt::Horizontal).toString();
    rows << header;
    for (int r = 0; r < table.rowCount(); ++r) {
        QStringList row;
        // A missing cell becomes an empty one instead of being skipped, which would move the later
        // cells of the row under the wrong captions.
        for (const QString &column : table.columnIdentifiers())
            row << cellText(table.cell(column, r).value_or(Cell{}), colour);
        rows << row;
    }
    QString out = alignedRows(rows);
    // An empty table still shows its header, with this line below it.
    if (table.rowCount() == 0)
        out += QStringLiteral("  (없음)\n");
    return out;
}

// The most recent row with a measured PM10 value, if any.
const DustMeasuringDelegate::Item *latestPm10()
{
    // Takes the first match and compares no dates, so it relies on the items being ordered newest
    // first. The pointer refers to an element of the delegate's items: use it before they change.
    for (const auto &item : DustMeasuringDelegate::shared().items()) {
        if (item.isMeasured(MsrstnAcctoRltmMesureDnsty::XMLKeys::pm10Value))
            return &item;
    }
    return nullptr;
}

// These words are the "class" values of toWaybar, so style rules written against them depend on
// the spelling. Anything outside 1 to 4, including the 0 toWaybar passes for no usable grade, is
// "unknown".
QString gradeClass(qint64 grade)
{
    switch (grade) {
    case 1: return QStringLiteral("good");
    case 2: return QStringLiteral("moderate");
    case 3: return QStringLiteral("bad");
    case 4: return QStringLiteral("very-bad");
    default: return QStringLiteral("unknown");
    }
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

// The three keys are present in every state: a section that was never updated has a null
// updatedAt, one without a failure a null failure. Times are converted to UTC, so the text doesn't
// depend on the machine's time zone.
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
    for (const QString &name : DashboardModel::sectionNames())
        sections.insert(name, stateJson(model.section(name)));
    // The health section's rows, each with its own state and whether the settings show it.
    QJsonObject rows;
    // The local object named sections doesn't get in the way here: a name before :: is looked up
    // only among namespaces and types.
    for (const sections::HealthRow &row : sections::healthRows()) {
        QJsonObject state = stateJson(model.row(row.prefix));
        state.insert(QStringLiteral("shown"), sections::isHealthRowShown(row));
        rows.insert(row.prefix, state);
    }
    // value() returns a copy, so the rows are added to that copy and the whole object is put back;
    // changing the copy alone would leave the output without them.
    QJsonObject health = sections.value(QStringLiteral("health")).toObject();
    health.insert(QStringLiteral("rows"), rows);
    sections.insert(QStringLiteral("health"), health);
    return sections;
}

} // namespace

int displayWidth(const QString &text)
{
    // Works on code points, not on UTF-16 units, so that a character outside the basic plane is
    // measured once and not as two surrogates.
    int width = 0;
    for (const char32_t c : text.toUcs4()) {
        const auto category = u_charType(UChar32(c));
        // Combining marks, format characters such as the zero-width joiner, and variation
        // selectors are drawn with the character before them and take no cell of their own.
        if (category == U_NON_SPACING_MARK || category == U_ENCLOSING_MARK || category == U_FORMAT_CHAR
            || u_hasBinaryProperty(UChar32(c), UCHAR_VARIATION_SELECTOR)) {
            continue;
        }
        const auto eaw = UEastAsianWidth(u_getIntPropertyValue(UChar32(c), UCHAR_EAST_ASIAN_WIDTH));
        // Only wide and fullwidth characters take two cells. Those of ambiguous width, among them
        // the ● and ○ of the dots, count as one; a terminal set to draw them double would shift
        // the columns.
        width += eaw == U_EA_WIDE || eaw == U_EA_FULLWIDTH ? 2 : 1;
    }
    return width;
}

// Blocks until the pending requests are done or the time is up, then returns one line per failure.
// An empty list means that everything settled and nothing failed.
QStringList refreshOnce(PopOverViewController &controller, const Coordinate &coordinate, int timeoutMs)
{
    controller.requestTodayInformation(coordinate);
    QStringList errors;
    const bool settled = net::waitForPendingRequests(timeoutMs);
    // Read after the wait, since a failure is known only once its reply has come in or been given
    // up on. This also runs after a timeout, so failures noted until then are not lost.
    for (const services::Failure &failure : controller.failures())
        errors << failure.message;
    if (!settled) {
        // The count is what is still pending now, after the wait. Dividing by 1000.0 keeps
        // fractions: 2500 ms reads as 2.5 seconds.
        const QString line = QStringLiteral("[Sorvel] Error, Gave up waiting for %1 replies after %2 seconds.")
                                 .arg(net::pendingRequests())
                                 .arg(timeoutMs / 1000.0);
        SV_ERROR(line);
        errors << line;
    }
    return errors;
}

// The errors are the caller's lines, normally those of refreshOnce with its timeout line; the
// failures are read from the controller in structured form. A timeout therefore appears under
// "errors" but not under "failures".
QJsonObject toJson(const PopOverViewController &controller, const Coordinate &coordinate, const QStringList &errors)
{
    const DashboardModel &model = controller.model();
    QJsonObject charts;
    QJsonObject series;
    for (const auto &[name, kind] : {std::pair{"heavyMetal", PopOverViewController::DetailKind::HeavyMetalChart},
                                     std::pair{"airPollution", PopOverViewController::DetailKind::AirPollutionChart}}) {
        const auto chart = PopOverViewController::chart(kind);
        QJsonObject labels;
        for (const auto &line : chart->lines) {
            labels.insert(line.key, line.label);
            // One flat object takes the points of both charts, while each chart lists only its
            // line keys and captions. The keys must differ across the two charts: a repeated one
            // would replace the earlier points.
            series.insert(line.key, seriesJson(line.points));
        }
        charts.insert(QLatin1String(name), QJsonObject{{QStringLiteral("title"), chart->title}, {QStringLiteral("series"), labels}});
    }
    QJsonArray failures;
    for (const services::Failure &failure : controller.failures())
        failures.append(failure.toJson());
    QJsonObject labels;
    for (const QString &outlet : DashboardModel::labelOutlets()) {
        // Text and hidden flag are written separately, so a hidden label keeps its text here,
        // unlike in the text panel and the tooltip.
        const auto label = model.label(outlet);
        labels.insert(outlet, QJsonObject{{QStringLiteral("text"), orNull(label.text)}, {QStringLiteral("hidden"), label.hidden}});
    }
    QJsonObject images;
    for (const QString &outlet : DashboardModel::imageOutlets())
        images.insert(outlet, dotValue(model.image(outlet)));
    return QJsonObject{
        {QStringLiteral("demo"), model.isDemo()},
        {QStringLiteral("position"), positionName(model.position())},
        {QStringLiteral("sections"), sectionsJson(model)},
        {QStringLiteral("coordinate"), QJsonObject{{QStringLiteral("latitude"), coordinate.latitude}, {QStringLiteral("longitude"), coordinate.longitude}}},
        {QStringLiteral("notice"), model.notice().isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(model.notice())},
        {QStringLiteral("labels"), labels},
        {QStringLiteral("images"), images},
        {QStringLiteral("weatherIcon"), orNull(model.weatherIcon())},
        {QStringLiteral("tables"), QJsonObject{{QStringLiteral("airDustMeasuringTableView"), tableJson(DustMeasuringDelegate::shared())},
                                               {QStringLiteral("airMetalMeasuingTableView"), tableJson(MetalMeasuringDelegate::shared())},
                                               {QStringLiteral("waterTableView"), tableJson(WaterMeasuringDelegate::shared())}}},
        {QStringLiteral("series"), series},
        {QStringLiteral("charts"), charts},
        {QStringLiteral("errors"), QJsonArray::fromStringList(errors)},
        {QStringLiteral("failures"), failures},
    };
}

QString toText(const DashboardModel &model, const Coordinate &coordinate, bool colour)
{
    // Empty strings without colour let the same concatenations serve a terminal and a plain file.
    const QString bold = colour ? QStringLiteral("\x1b[1m") : QString();
    const QString reset = colour ? QStringLiteral("\x1b[0m") : QString();
    QString out = bold + QStringLiteral("Sorvel") + reset + QStringLiteral(" · ") + decimalText(coordinate.latitude)
                  + QStringLiteral(", ") + decimalText(coordinate.longitude) + (model.isDemo() ? QStringLiteral("  [DEMO]") : QString())
                  + QLatin1Char('\n');
    if (model.position() == DashboardModel::Position::Unknown)
        out += sections::kUnknownPosition + QStringLiteral(" (--at LAT,LON, or a fixed position in the settings)\n");
    else if (model.position() == DashboardModel::Position::OutsideKorea)
        out += sections::kOutsideKorea + QLatin1Char('\n');
    if (!model.notice().isEmpty())
        out += model.notice() + QLatin1Char('\n');
    for (const QString &name : DashboardModel::sectionNames()) {
        // An empty line means the section has nothing to report, and its name is then left out as
        // well.
        const QString line = sections::sectionLine(model.section(name), Clock::nowUtc());
        if (!line.isEmpty())
            out += name + QStringLiteral(": ") + line + QLatin1Char('\n');
    }
    for (const char *outlet : {"addressRoadLabel", "addressAdminStrativeLabel"}) {
        const QString text = labelText(model, outlet);
        if (!text.isEmpty())
            out += text + QLatin1Char('\n');
    }

    out += QLatin1Char('\n') + bold + QStringLiteral("날씨") + reset + QLatin1Char('\n');
    const std::pair<const char *, const char *> weather[] = {
        {"상태", "weatherStateLabel"},       {"기온", "weatherTemperatureLabel"}, {"최저", "weatherMinTemperatureLabel"},
        {"최고", "weatherMaxTemperatureLabel"}, {"일출", "weatherSunRiseLabel"},   {"일몰", "weatherSunSetLabel"},
        {"습도", "weatherHumidityLabel"},    {"바람", "weatherWindLabel"},        {"강우", "weatherRainLabel"},
        {"강설", "weatherSnowLabel"},
    };
    // Each row is printed even when its label is hidden or was never given, which leaves the
    // caption alone. The captions are four cells wide, so 6 puts two blanks before the values.
    for (const auto &[name, outlet] : weather)
        out += QStringLiteral("  ") + padded(QString::fromUtf8(name), 6) + labelText(model, outlet) + QLatin1Char('\n');

    out += QLatin1Char('\n') + bold + QStringLiteral("보건기상지수") + reset + QLatin1Char('\n');
    QList<QStringList> health;
    QString reasons; // why a row's last attempt failed, under the rows
    for (const sections::HealthRow &healthRow : sections::healthRows()) {
        const auto today = model.label(healthRow.prefix + QStringLiteral("TodayLabel"));
        if (today.hidden)
            continue; // hidden in the settings, or out of season
        // Comes before the check for a missing text on purpose: a row that failed before it ever
        // had a value has no line in the table, but its reason is still shown.
        if (const QString reason = sections::sectionLine(model.row(healthRow.prefix), Clock::nowUtc()); !reason.isEmpty())
            reasons += QStringLiteral("  ") + healthRow.shortCaption + QStringLiteral(": ") + reason + QLatin1Char('\n');
        if (!today.text)
            continue; // never given
        QStringList row{healthRow.shortCaption};
        for (const char *day : {"Today", "Tomorrow", "After"}) {
            const QString base = healthRow.prefix + QLatin1String(day);
            // Flattens "never set" and "set to no image" into one empty dot. The cell below then
            // has no image at all, so its text stands without a blank in front.
            const auto dot = model.image(base + QStringLiteral("ImageView")).value_or(std::nullopt);
            const QString text = model.label(base + QStringLiteral("Label")).text.value_or(QString());
            row << cellText(Cell{text, dot.has_value(), dot}, colour);
        }
        health << row;
    }
    out += alignedRows(health) + reasons;

    out += QLatin1Char('\n') + bold + QStringLiteral("대기오염 (측정소 실시간)") + reset + QLatin1Char('\n')
           + tableText(DustMeasuringDelegate::shared(), colour);
    out += QLatin1Char('\n') + bold + QStringLiteral("중금속 대기정보 (납)") + reset + QLatin1Char('\n')
           + tableText(MetalMeasuringDelegate::shared(), colour);
    out += QLatin1Char('\n') + bold + QStringLiteral("수돗물 수질") + reset + QLatin1Char('\n')
           + tableText(WaterMeasuringDelegate::shared(), colour);
    return out;
}

QJsonObject toWaybar(const DashboardModel &model)
{
    // Read without regard to the hidden flag, unlike the labels fetched through labelText; "-"
    // stands in only when no temperature was ever given.
    const QString temperature = model.label(QStringLiteral("weatherTemperatureLabel")).text.value_or(QStringLiteral("-"));
    const auto *row = latestPm10();
    QString text = temperature + QStringLiteral(" · PM10 ");
    QString cssClass = QStringLiteral("unknown");
    int percentage = 0;
    if (row) {
        text += QString::number(row->pm10Value) + QLatin1Char(' ') + sections::gradeName(row->pm10Grade);
        // The class follows the worse of the two dust grades, while the text names only PM10's:
        // grades 2 and 3 give "bad" beside the name of grade 2. A grade outside 1 to 4 counts as
        // 0, so a usable PM2.5 grade alone can still set the class.
        qint64 worst = row->pm10Grade >= 1 && row->pm10Grade <= 4 ? row->pm10Grade : 0;
        if (row->isMeasured(MsrstnAcctoRltmMesureDnsty::XMLKeys::pm25Value) && row->pm25Grade >= 1 && row->pm25Grade <= 4)
            worst = std::max(worst, row->pm25Grade);
        cssClass = gradeClass(worst);
        // 150 is full scale, in integer arithmetic: a value of 42 gives 4200 / 150 = 28, and 160
        // gives 106, held to 100.
        percentage = int(std::clamp<qint64>(row->pm10Value * 100 / 150, 0, 100));
    } else {
        text += QStringLiteral("-");
    }

    QStringList tooltip;
    for (const char *outlet : {"addressRoadLabel", "addressAdminStrativeLabel"}) {
        const QString t = labelText(model, outlet);
        if (!t.isEmpty())
            tooltip << t;
    }
    tooltip << labelText(model, "weatherStateLabel") + QStringLiteral(" ") + temperature + QStringLiteral(" (")
                   + labelText(model, "weatherMinTemperatureLabel") + QStringLiteral(" / ") + labelText(model, "weatherMaxTemperatureLabel")
                   + QStringLiteral("), 습도 ") + labelText(model, "weatherHumidityLabel") + QStringLiteral(", 바람 ")
                   + labelText(model, "weatherWindLabel");
    const auto &dust = DustMeasuringDelegate::shared();
    // The cells below are dereferenced without a check, so row 0 must exist and the column names
    // must be ones the table knows. Row 0 need not be the measurement in the text above, which
    // skips items without a measured PM10.
    if (dust.rowCount() > 0) {
        QStringList pollutants;
        const std::pair<const char *, const char *> columns[] = {{"PM10", "COL_MEASURE_DUST"}, {"PM2.5", "COL_MEASURE_MICRO_DUST"},
                                                                 {"SO2", "COL_SO2"}, {"CO", "COL_CO"}, {"O3", "COL_O3"}, {"NO2", "COL_NO2"}};
        for (const auto &[name, column] : columns)
            pollutants << QString::fromLatin1(name) + QLatin1Char(' ') + dust.cell(QString::fromLatin1(column), 0)->text;
        tooltip << dust.cell(QStringLiteral("COL_MEASURE_DATE"), 0)->text + QStringLiteral(" ") + pollutants.join(QStringLiteral(", "));
    }
    // Today's value of each health row that has one: the two indices on one line, the live
    // ones on the next (a row hidden in the settings, or a pollen out of season, is left out).
    QStringList indices;
    QStringList live;
    for (const sections::HealthRow &healthRow : sections::healthRows()) {
        // The temporary byte array lives until the end of this statement, long enough for
        // labelText to copy the name; keeping the pointer for later use would leave it dangling.
        const QString today = labelText(model, (healthRow.prefix + QStringLiteral("TodayLabel")).toLatin1().constData());
        // The conditional yields the list itself, not a copy, so the entry is appended to
        // whichever of the two was chosen.
        if (!today.isEmpty())
            (healthRow.live ? live : indices) << healthRow.shortCaption + QLatin1Char(' ') + today;
    }
    for (const QStringList *line : {&indices, &live}) {
        if (!line->isEmpty())
            tooltip << line->join(QStringLiteral(" · "));
    }
    const auto &water = WaterMeasuringDelegate::shared();
    // Like the dust line, it needs the row check first, since the helper dereferences each cell of
    // row 0 directly.
    if (water.rowCount() > 0) {
        const auto cell = [&](const char *column) { return water.cell(QString::fromLatin1(column), 0)->text; };
        tooltip << cell("COL_WATER_FACT_NAME") + QStringLiteral(" ") + cell("COL_WATER_DATE") + QStringLiteral(" 탁도 ") + cell("COL_WATER_NTU")
                       + QStringLiteral(", 잔류염소 ") + cell("COL_WATER_CL") + QStringLiteral(", pH ") + cell("COL_WATER_PH");
    }
    if (model.isDemo())
        tooltip << QStringLiteral("DEMO");
    return QJsonObject{{QStringLiteral("text"), text},
                       {QStringLiteral("tooltip"), tooltip.join(QLatin1Char('\n'))},
                       {QStringLiteral("class"), cssClass},
                       {QStringLiteral("percentage"), percentage}};
}

} // namespace sorvel::dashboard_export
