// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>

namespace sorvel {

class Dashboard;

namespace snapshot {

// The dashboard's measurements as numbers for scripts, beside the texts the snapshot shows:
// {"weather": {temperature °C, humidity %, windSpeed m/s, windDirection degrees, todayLow,
// todayHigh, source, at}, "health": {foodPoisoning, commonCold, uvIndex, oakPollen, …: three
// days each}, "air": {station, measuredAt, pm10, pm25, o3, no2, co, so2, khai},
// "lead": {station, value ng/㎥, measuredAt}, "water": {facility, measuredAt, turbidity,
// chlorine, ph}}. Each pollutant and water value is {"value", "unit", "grade"} with a null value
// and its "reason" when it was not measured; a part with nothing received is null. Times are
// ISO 8601 in Seoul's offset (+09:00).
QJsonObject valuesJson(const Dashboard &dashboard);

} // namespace snapshot
} // namespace sorvel
