// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "services/MsrstnAcctoRltmMesureDnsty.h"
#include "dashboard/CellTableModel.h"

#include <QList>
#include <QPointF>

namespace sorvel {

// The air-pollution table: one row per hourly measurement of the nearest station, seven
// columns, each pollutant graded by the service's grade.
class AirTableModel : public ItemTableModel<MsrstnAcctoRltmMesureDnsty::MsrstnAcctoAttribute>
{
    Q_OBJECT
public:
    using Item = MsrstnAcctoRltmMesureDnsty::MsrstnAcctoAttribute;
    enum Column { MeasureDate, MeasureDust, MeasureMicroDust, SO2, CO, O3, NO2, Khai };

    explicit AirTableModel(QObject *parent = nullptr);

    static DotImage getMeasureGradeImage(qint64 grade);
    // "yyyy-MM-dd kk:mm" -> "MM-dd HH:mm"; the empty text and an error line when it does not fit.
    static QString transformDateFormat(const QString &date);
    // The same from a moment read before: "MM-dd HH:mm", or empty and the error line when invalid.
    static QString transformDateFormat(const QDateTime &moment);
    // Today's PM10 (or PM2.5) series for the chart: (seconds since 1970, value), in the reverse
    // of the stored order. Values the service reported as not measured are left out.
    QList<QPointF> getTodayMeasureValues(bool isPM10) const;

    // The station the rows come from, and how far it is from the position (km; negative when
    // the service did not say).
    struct Station {
        QString name;
        double distanceKm = -1.0;
    };
    void setStation(const Station &station) { m_station = station; }
    const Station &station() const { return m_station; }

protected:
    Cell makeCell(int column, int row) const override;
    void reportUnknownColumn() const override;

private:
    Station m_station;
};

} // namespace sorvel
