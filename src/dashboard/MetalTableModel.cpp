#include "dashboard/MetalTableModel.h"

#include "core/CommonData.h"
#include "core/Log.h"
#include "core/NumberText.h"

#include <cmath>
#include <iterator>

namespace sorvel {


MetalTableModel::MetalTableModel(QObject *parent)
    : ItemTableModel({QStringLiteral("COL_STATUS_IMAGE"), QStringLiteral("COL_STATION_NAME"),
                       QStringLiteral("COL_METAL_VALUE"), QStringLiteral("COL_MEASURE_DATE")},
                      {QStringLiteral("상태"), QStringLiteral("측정소"), QStringLiteral("납 (Pb)"), QStringLiteral("측정시간")}, parent)
{
    connect(this, &QAbstractItemModel::modelReset, this, [this] { m_missingAverageSaid = false; });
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
        if (count > 0)
            averages.insert(station, sum / count);
    }
    m_averages = averages;
    // The dots depend on the averages.
    if (!m_items.isEmpty())
        emit dataChanged(index(0, StatusImage), index(int(m_items.size()) - 1, StatusImage));
}

void MetalTableModel::setPreviousMetalAverageUnavailable()
{
    m_averages.clear();
    m_averagesUnavailable = true;
    if (!m_items.isEmpty())
        emit dataChanged(index(0, StatusImage), index(int(m_items.size()) - 1, StatusImage));
}

DotImage MetalTableModel::getMeasureStatusImage(double value, qint64 stationCode) const
{
    const auto station = MetalMeasuring::station(stationCode);
    if (!station) {
        SV_ERROR("[MetalMeasuingDelegate] Error, Invaild Measuring Station.");
        return std::nullopt;
    }
    const auto average = m_averages.constFind(*station);
    if (average == m_averages.constEnd()) {
        if (m_averagesUnavailable)
            return StatusDot::None;
        if (!std::exchange(m_missingAverageSaid, true))
            SV_ERROR("[MetalMeasuingDelegate] Error, Empty Privious Metal Average Value.");
        return std::nullopt;
    }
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
    static const QString names[] = {
        QStringLiteral("수도권측정소"), QStringLiteral("백령도측정소"), QStringLiteral("호남권측정소"),
        QStringLiteral("중부권측정소"), QStringLiteral("제주권측정소"), QStringLiteral("영남권측정소"),
        QStringLiteral("경기도측정소"), QStringLiteral("충남권측정소"), QStringLiteral("전북권측정소"),
        QStringLiteral("강원권측정소"), QStringLiteral("충북권측정소"),
    };
    static_assert(std::size(names) == MetalMeasuring::allCases.size());
    if (!MetalMeasuring::station(stationCode)) {
        SV_ERROR("[MetalMeasuingDelegate] Error, Invalid MeasuringStation Type.");
        return QStringLiteral("N/A");
    }
    return names[stationCode - 1];
}

QString MetalTableModel::transformUnitOfTime(const QString &dateStr)
{
    const auto moment = readDate(dateStr, QStringLiteral("yyyyMMddkkmmSS"));
    if (!moment) {
        SV_ERROR("[MetalMeasuingDelegate] Error, Could't transform DateFormat.");
        return QStringLiteral("N/A");
    }
    return formatDate(*moment, QStringLiteral("HH:mm"));
}

QList<QPointF> MetalTableModel::stationSeries(MeasuringStation station) const
{
    QList<QPointF> points;
    for (const Item &item : m_items) {
        if (item.stationCode == MetalMeasuring::rawValue(station))
            points.append(QPointF(sorvel::transformUnitOfTime(item.sDate), item.value));
    }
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
        return Cell{fixedText(item.value, 3) + QStringLiteral(" ng/m3"), false, std::nullopt};
    case MeasureDate:
        return Cell{transformUnitOfTime(item.sDate), false, std::nullopt};
    }
    return {};
}

void MetalTableModel::reportUnknownColumn() const
{
    SV_ERROR("[MetalMeasuingDelegate] Error, Could't Get NSTableColumn Identifier.");
}

} // namespace sorvel
