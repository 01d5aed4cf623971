// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dashboard/AirTableModel.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace sorvel::air {

// The air at a glance: the newest hour with a measured PM10 or PM2.5, its values and the worse
// of their grades (1 좋음 to 4 매우나쁨; 0 when unknown). The one reading the tray badge, the
// tooltip, the waybar line, the text panel and the notifications all show.
struct AirSummary {
    std::optional<qint64> pm10;
    std::optional<qint64> pm25;
    qint64 pm10Grade = 0; // 1 to 4; 0 when unknown
    qint64 pm25Grade = 0;
    qint64 worstGrade = 0;
    std::optional<qint64> khai; // the integrated index of the same hour, when given
    qint64 khaiGrade = 0;
    QDateTime measuredAt;     // the hour of that reading (local time); invalid when unknown
    QString station;          // "중구"; empty when unknown
    double distanceKm = -1.0; // negative when unknown
    QString insteadOf;        // the nearest station, when its newest hour measured no fine dust
    // "PM10 45 · PM2.5 20 (보통)"; empty when nothing was measured.
    QString text() const;
    // "중구 측정소 · 0.8 km" ("중구 측정소" without a distance); "중구 측정소 대신 종로구 측정소 ·
    // 1.6 km" for another station's reading; empty when the station is unknown.
    QString stationText() const;
    // "00:00 측정"; empty when the hour is unknown.
    QString measuredText() const;
    // Whether the reading is more than three hours older than `now`: the station has stopped
    // reporting, whatever the time of the last refresh.
    bool isStale(const QDateTime &now) const;
};
AirSummary airSummary(const AirTableModel &air);
// Whether the newest hour of the table measured neither PM10 nor PM2.5 (a flag, "-", or no
// row at all): another station's reading then stands in for the glance.
bool newestHourLacksFineDust(const QList<AirTableModel::Item> &rows);
inline bool newestHourLacksFineDust(const AirTableModel &air) { return newestHourLacksFineDust(air.items()); }

} // namespace sorvel::air
