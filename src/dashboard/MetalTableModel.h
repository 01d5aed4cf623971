// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "services/MetalMeasuring.h"
#include "dashboard/CellTableModel.h"

#include <optional>

#include <QHash>
#include <QList>
#include <QPointF>

namespace sorvel {

// The heavy-metal table: today's lead values at the regional stations, each graded against
// the same station's average of the previous day.
class MetalTableModel : public ItemTableModel<MetalMeasuring::MetalMeasuringItem>
{
    Q_OBJECT
public:
    using Item = MetalMeasuring::MetalMeasuringItem;
    using MeasuringStation = MetalMeasuring::MeasuringStation;
    enum Column { StatusImage, StationName, MetalValue, MeasureDate };

    explicit MetalTableModel(QObject *parent = nullptr);

    // The previous day's average per station. A station without any record of that day gets
    // no entry (its values then take the missing-average path) rather than a 0/0.
    void setPreviousMetalAverage(const QList<Item> &items);
    // The previous day's values could not be had: no averages, and every row's dot is the
    // empty one (without an error line per row).
    void setPreviousMetalAverageUnavailable();
    const QHash<MeasuringStation, double> &staionAverageResult() const { return m_averages; }
    // The averages as kept in the cache.
    void setAverages(const QHash<MeasuringStation, double> &averages);

    // The rows of the day, the chosen station's first (in their order), then the others.
    void setRows(QList<Item> items);
    // The station whose rows come first; the rows there are ordered again.
    void setPreferredStation(std::optional<MeasuringStation> station);

    // The province's own station, by the first part of an address ("서울특별시", "경기도",
    // "부산광역시", or their short forms "서울", "경기"): nothing for a place none covers.
    static std::optional<MeasuringStation> stationForRegion(const QString &region);

    DotImage getMeasureStatusImage(double value, qint64 stationCode) const;
    static QString getMeasureStation(qint64 stationCode);
    // "yyyyMMddkkmmSS" -> "HH:mm"; "N/A" and an error line when it does not fit.
    static QString timeOfDayText(const QString &dateStr);
    // The same from a moment read before: "HH:mm", or "N/A" and the error line when invalid.
    static QString timeOfDayText(const QDateTime &moment);

    // The chart series of one station: (seconds since 1970, value) of its items, in the reverse
    // of the table's order.
    QList<QPointF> stationSeries(MeasuringStation station) const;

protected:
    Cell makeCell(int column, int row) const override;
    void reportUnknownColumn() const override;

private:
    std::optional<MeasuringStation> m_preferred;
    QHash<MeasuringStation, double> m_averages;
    bool m_averagesUnavailable = false;
    // A missing average is said once per set of rows (a repaint asks for every dot again).
    mutable bool m_missingAverageSaid = false;
};

// The heavy-metal station of a chosen code; GyeonggiDoProvince (7), with an error line, when
// none (0) or an invalid one is chosen.
MetalMeasuring::MeasuringStation getMeasureMetalStationCode(qint64 code);

} // namespace sorvel
