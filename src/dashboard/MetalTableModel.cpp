// SPDX-License-Identifier: GPL-3.0-or-later
#include "dashboard/MetalTableModel.h"

#include "core/SettingsStore.h"
#include "core/UserSettings.h"
#include "core/DateText.h"
#include "core/UrlText.h"
#include "core/Log.h"
#include "core/NumberText.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <iterator>

namespace sorvel {


// Holds the lead rows and turns each into four cells: a dot, the station's name, the value and the
// time. Two inputs meet here: setRows brings the day's rows, ordered by the preferred station, and
// the average setters bring what the dots are graded against. They may come in either order, since
// a dot is worked out when its cell is made and the setters signal the dot column when averages
// change. stationSeries reads the same rows for the chart, so it depends on their order.
MetalTableModel::MetalTableModel(QObject *parent)
    : ItemTableModel({QStringLiteral("COL_STATUS_IMAGE"), QStringLiteral("COL_STATION_NAME"),
                       QStringLiteral("COL_METAL_VALUE"), QStringLiteral("COL_MEASURE_DATE")},
                      {QCoreApplication::translate("MetalTableModel", "상태"), QCoreApplication::translate("MetalTableModel", "측정소"), QCoreApplication::translate("MetalTableModel", "납 (Pb)"), QCoreApplication::translate("MetalTableModel", "측정시간")}, parent)
{
    // New rows may report a missing average once more; without this the first report would silence
    // later ones until the averages were set again.
    connect(this, &QAbstractItemModel::modelReset, this, [this] { m_missingAverageSaid = false; });
}

void MetalTableModel::setRows(QList<Item> items)
{
    // With 7 preferred, rows with codes 1, 7, 3, 7 become 7, 7, 1, 3. The partition has to be
    // stable, because each station's rows must keep their time order for stationSeries. With no
    // preference the order stays as given.
    if (m_preferred) {
        const qint64 code = MetalMeasuring::rawValue(*m_preferred);
        std::stable_partition(items.begin(), items.end(), [code](const Item &item) { return item.stationCode == code; });
    }
    setItems(items);
}

void MetalTableModel::setPreferredStation(std::optional<MeasuringStation> station)
{
    if (m_preferred == station)
        return;
    // Stored before setRows, which reads it. The rows are sorted from their present order, so the
    // formerly preferred station's rows stay ahead of the remaining ones, and clearing the
    // preference moves nothing.
    m_preferred = station;
    if (!m_items.isEmpty())
        setRows(m_items);
}

std::optional<MetalTableModel::MeasuringStation> MetalTableModel::stationForRegion(const QString &region)
{
    using Station = MeasuringStation;
    // Each province's station of the national network of heavy-metal measurements.
    static const std::pair<const char *, Station> table[] = {
        {"서울", Station::SeoulMetropolitan}, {"인천", Station::SeoulMetropolitan}, {"경기", Station::GyeonggiDoProvince},
        {"강원", Station::GangwonProvince},           {"충북", Station::ChungbukProvince},          {"충청북", Station::ChungbukProvince},
        {"충남", Station::ChungcheongnamDoProvince},          {"충청남", Station::ChungcheongnamDoProvince},        {"대전", Station::ChungcheongDoProvince},
        {"세종", Station::ChungcheongDoProvince},            {"전북", Station::JeonbukProvince},           {"전라북", Station::JeonbukProvince},
        {"전남", Station::JeollaDoProvince},             {"전라남", Station::JeollaDoProvince},           {"광주", Station::JeollaDoProvince},
        {"경북", Station::GyeongsangProvinces},          {"경상북", Station::GyeongsangProvinces},        {"대구", Station::GyeongsangProvinces},
        {"경남", Station::GyeongsangProvinces},          {"경상남", Station::GyeongsangProvinces},        {"부산", Station::GyeongsangProvinces},
        {"울산", Station::GyeongsangProvinces},          {"제주", Station::JejuDoProvince},
    };
    // The match is on the start of the name, so a leading space would defeat it. Long forms need
    // entries of their own where the short form is no prefix: "충청북도" does not start with "충북",
    // while "경기도" does start with "경기".
    const QString name = region.trimmed();
    for (const auto &[prefix, station] : table) {
        if (name.startsWith(QString::fromUtf8(prefix)))
            return station;
    }
    return std::nullopt;
}

void MetalTableModel::setPreviousMetalAverage(const QList<Item> &items)
{
    m_averagesUnavailable = false;
    m_missingAverageSaid = false;
    QHash<MeasuringStation, double> averages;
    for (const MeasuringStation station : MetalMeasuring::allCases) {
        double sum = 0.0;
        int count = 0;
        for (const Item &item : items) {
            if (item.stationCode == MetalMeasuring::rawValue(station)) {
                sum += item.value;
                ++count;
            }
        }
        // Values of 10 and 20 for a station give an average of 15.
        if (count > 0)
            averages.insert(station, sum / count);
    }
    // The whole table is replaced, so a station without records loses its older average instead of
    // being graded against it.
    m_averages = averages;
    // The dots depend on the averages.
    if (!m_items.isEmpty())
        emit dataChanged(index(0, StatusImage), index(int(m_items.size()) - 1, StatusImage));
}

void MetalTableModel::setAverages(const QHash<MeasuringStation, double> &averages)
{
    m_averagesUnavailable = false;
    m_missingAverageSaid = false;
    m_averages = averages;
    // Without rows the last index would be row -1. Only the dot column is signalled, as the other
    // cells do not depend on the averages.
    if (!m_items.isEmpty())
        emit dataChanged(index(0, StatusImage), index(int(m_items.size()) - 1, StatusImage));
}

void MetalTableModel::setPreviousMetalAverageUnavailable()
{
    // Older averages must go, or the dots would go on being graded against the wrong day.
    m_averages.clear();
    m_averagesUnavailable = true;
    if (!m_items.isEmpty())
        emit dataChanged(index(0, StatusImage), index(int(m_items.size()) - 1, StatusImage));
}

// With an average of 12, a value of 0 gives Available, 8 gives PartiallyAvailable, and 12 or more
// gives Unavailable. A NaN fails all the comparisons and ends at None.
DotImage MetalTableModel::getMeasureStatusImage(double value, qint64 stationCode) const
{
    const auto station = MetalMeasuring::station(stationCode);
    if (!station) {
        SV_ERROR("[MetalMeasuingDelegate] Error, Invaild Measuring Station.");
        return std::nullopt;
    }
    const auto average = m_averages.constFind(*station);
    if (average == m_averages.constEnd()) {
        // Averages known to be unavailable give the empty dot quietly; a gap in averages that did
        // arrive gives no dot and one error line.
        if (m_averagesUnavailable)
            return StatusDot::None;
        if (!std::exchange(m_missingAverageSaid, true))
            SV_ERROR("[MetalMeasuingDelegate] Error, Empty Privious Metal Average Value.");
        return std::nullopt;
    }
    // Tested before the average, since with an average of 0 a value of 0 would otherwise count as
    // Unavailable.
    if (value <= 0.0)
        return StatusDot::Available;
    if (value >= 0.0 && value < *average)
        return StatusDot::PartiallyAvailable;
    if (value >= *average)
        return StatusDot::Unavailable;
    return StatusDot::None;
}

QString MetalTableModel::getMeasureStation(qint64 stationCode)
{
    // The eleven stations of the heavy-metal network, by their codes, in the reader's language.
    static const char *const names[] = {
        QT_TRANSLATE_NOOP("MetalTableModel", "수도권측정소"), QT_TRANSLATE_NOOP("MetalTableModel", "백령도측정소"),
        QT_TRANSLATE_NOOP("MetalTableModel", "호남권측정소"), QT_TRANSLATE_NOOP("MetalTableModel", "중부권측정소"),
        QT_TRANSLATE_NOOP("MetalTableModel", "제주권측정소"), QT_TRANSLATE_NOOP("MetalTableModel", "영남권측정소"),
        QT_TRANSLATE_NOOP("MetalTableModel", "경기도측정소"), QT_TRANSLATE_NOOP("MetalTableModel", "충남권측정소"),
        QT_TRANSLATE_NOOP("MetalTableModel", "전북권측정소"), QT_TRANSLATE_NOOP("MetalTableModel", "강원권측정소"),
        QT_TRANSLATE_NOOP("MetalTableModel", "충북권측정소"),
    };
    // This catches a station added without a name, but not names in the wrong order.
    static_assert(std::size(names) == MetalMeasuring::allCases.size());
    if (!MetalMeasuring::station(stationCode)) {
        SV_ERROR("[MetalMeasuingDelegate] Error, Invalid MeasuringStation Type.");
        return QStringLiteral("N/A");
    }
    // Codes count from 1 and the array from 0, so code 7 reads names[6], "경기도측정소". The check above
    // keeps the index in range.
    return QCoreApplication::translate("MetalTableModel", names[stationCode - 1]);
}

QString MetalTableModel::timeOfDayText(const QString &dateStr)
{
    // A temporary item does the parsing, so the text is read by the same rules as a row's own
    // date.
    Item item;
    item.setSDate(dateStr);
    return timeOfDayText(item.measuredAt);
}

QString MetalTableModel::timeOfDayText(const QDateTime &moment)
{
    if (!moment.isValid()) {
        SV_ERROR("[MetalMeasuingDelegate] Error, Could't transform DateFormat.");
        return QStringLiteral("N/A");
    }
    return formatDate(moment, QStringLiteral("HH:mm"));
}

QList<QPointF> MetalTableModel::stationSeries(MeasuringStation station) const
{
    QList<QPointF> points;
    for (const Item &item : m_items) {
        if (item.stationCode == MetalMeasuring::rawValue(station))
            points.append(QPointF(sorvel::measuredSeconds(item), item.value));
    }
    // Rows at 12:00, 10:00 and 08:00 become points at 08:00, 10:00 and 12:00.
    std::reverse(points.begin(), points.end());
    return points;
}

Cell MetalTableModel::makeCell(int column, int row) const
{
    const Item &item = m_items.at(row);
    switch (Column(column)) {
    case StatusImage:
        return Cell{QString(), true, getMeasureStatusImage(item.value, item.stationCode), false};
    case StationName:
        return Cell{getMeasureStation(item.stationCode), false, std::nullopt};
    case MetalValue:
        return Cell{measuredText(item.value) + QStringLiteral(" ng/㎥"), false, std::nullopt};
    case MeasureDate:
        return Cell{timeOfDayText(item.measuredAt), false, std::nullopt};
    }
    // Reached only for a column number outside the enum.
    return {};
}

void MetalTableModel::reportUnknownColumn() const
{
    SV_ERROR("[MetalMeasuingDelegate] Error, Could't Get NSTableColumn Identifier.");
}

MetalMeasuring::MeasuringStation getMeasureMetalStationCode(qint64 code)
{
    if (const auto station = MetalMeasuring::station(code))
        return *station;
    SV_LOG_SITE(spdlog::level::err, __FILE__, __LINE__, "getMeasureMetalStationCode()",
                "[BaseViewController] Error, Empty Measure Air Metal Station Code.");
    // The default under this key has to be a code that station() knows, as the result is
    // dereferenced directly.
    return *MetalMeasuring::station(qint64(settingDefault(SV_STATION_AIR_DEFAULT_KEY)));
}

} // namespace sorvel
