// SPDX-License-Identifier: GPL-3.0-or-later
#include "dashboard/SnapshotValues.h"

#include "core/Clock.h"
#include "dashboard/Colours.h"
#include "dashboard/Dashboard.h"
#include "dashboard/HealthRows.h"
#include "dashboard/JsonValues.h"
#include "dashboard/MetalTableModel.h"
#include "dashboard/WaterTableModel.h"
#include "dashboard/PlaceReads.h"
#include "dashboard/PlaceState.h"

#include <QJsonArray>

#include <algorithm>

#include <optional>

namespace sorvel::snapshot {
namespace {

using Keys = MsrstnAcctoRltmMesureDnsty::XMLKeys;

using json_values::orNull;
using json_values::seoulTime;

// Turns what the dashboard holds into one JSON object of plain values, with valuesJson at the end
// calling one builder for each part. The builders only read the dashboard, share no state and may
// run in any order; each gives an object, or null when its part has nothing to show. Weather and
// health come from the place's state, while air, lead and water come from the items of the table
// models. The pollutant and water values pass through measured, which gives them a common shape
// and sets the reason beside a null.
QJsonValue gradeKey(qint64 grade)
{
    return json_values::gradeValue(colours::gradeOfNumber(grade));
}

// {"value", "unit", "grade"} (a grade where the value has one), or a null value and why.
QJsonObject measured(std::optional<double> value, const QString &unit, const QString &reason, QJsonValue grade = QJsonValue::Undefined)
{
    QJsonObject out{{QStringLiteral("value"), orNull(value)}, {QStringLiteral("unit"), unit}};
    // Undefined, the default, means that the caller has no grade to give, so the key is left out.
    // A JSON null is not undefined and would still be written as "grade": null.
    if (!grade.isUndefined())
        out.insert(QStringLiteral("grade"), grade);
    // The reason goes only with a missing value. An empty one becomes "notMeasured", so a null
    // here never stands without an explanation.
    if (!value)
        out.insert(QStringLiteral("reason"), reason.isEmpty() ? QStringLiteral("notMeasured") : reason);
    return out;
}

// Joins two independent sources: the current weather fills the first keys, and today's forecast
// adds the low and high. With a forecast alone, the object holds just todayLow and todayHigh, and
// the keys of the current weather are absent rather than null.
QJsonValue weatherJson(const Dashboard &dashboard)
{
    const PlaceState &place = dashboard.place();
    QJsonObject out;
    if (const auto now = reads::currentWeather(place)) {
        out = {{QStringLiteral("temperature"), orNull(now->temperature)}, {QStringLiteral("humidity"), orNull(now->humidity)},
               {QStringLiteral("windSpeed"), orNull(now->windSpeed)}, {QStringLiteral("windDirection"), orNull(now->windDirection)},
               {QStringLiteral("source"), now->observed ? QStringLiteral("kmaObservation") : QStringLiteral("openWeatherMap")},
               {QStringLiteral("at"), seoulTime(now->at)}};
    }
    // Today's low and high are the forecaster's, whichever gives the current weather.
    const auto today = reads::todayForecast(place);
    const std::optional<double> low = today ? today->minimum : std::nullopt;
    const std::optional<double> high = today ? today->maximum : std::nullopt;
    // This test must come before the inserts below: they add both keys even when the values are
    // null, after which the object could no longer be empty.
    if (out.isEmpty() && !low && !high)
        return QJsonValue::Null;
    out.insert(QStringLiteral("todayLow"), orNull(low));
    out.insert(QStringLiteral("todayHigh"), orNull(high));
    return out;
}

// Reports a single hour of the air table. Each pollutant takes its number, reason and grade from
// that same item, so the object never mixes hours.
QJsonValue airJson(const Dashboard &dashboard)
{
    const auto &items = dashboard.airTable().items();
    if (items.isEmpty())
        return QJsonValue::Null;
    // The newest hour, as the table's first row.
    const AirTableModel::Item &hour = items.first();
    // The item's number fields hold something even when nothing was measured, so isMeasured
    // decides whether the number is passed on. Without this check a leftover number would be
    // printed as a reading.
    const auto value = [&hour](Keys key, double v) { return hour.isMeasured(key) ? std::optional<double>(v) : std::nullopt; };
    const QString ugm3 = QStringLiteral("㎍/㎥"), ppm = QStringLiteral("ppm");
    return QJsonObject{
        {QStringLiteral("station"), dashboard.airTable().station().name},
        {QStringLiteral("measuredAt"), seoulTime(hour.measuredAt)},
        {QStringLiteral("pm10"), measured(value(Keys::pm10Value, double(hour.pm10Value)), ugm3, hour.reason(Keys::pm10Value), gradeKey(hour.pm10Grade))},
        {QStringLiteral("pm25"), measured(value(Keys::pm25Value, double(hour.pm25Value)), ugm3, hour.reason(Keys::pm25Value), gradeKey(hour.pm25Grade))},
        {QStringLiteral("o3"), measured(value(Keys::o3Value, hour.o3Value), ppm, hour.reason(Keys::o3Value), gradeKey(hour.o3Grade))},
        {QStringLiteral("no2"), measured(value(Keys::no2Value, hour.no2Value), ppm, hour.reason(Keys::no2Value), gradeKey(hour.no2Grade))},
        {QStringLiteral("co"), measured(value(Keys::coValue, hour.coValue), ppm, hour.reason(Keys::coValue), gradeKey(hour.coGrade))},
        {QStringLiteral("so2"), measured(value(Keys::so2Value, hour.so2Value), ppm, hour.reason(Keys::so2Value), gradeKey(hour.so2Grade))},
        {QStringLiteral("khai"), measured(value(Keys::khaiValue, double(hour.khaiValue)), QString(), hour.reason(Keys::khaiValue), gradeKey(hour.khaiGrade))},
    };
}

// Picks one station's newest reading out of a table that may list several stations. The first item
// settles which station it is, so the order of the table matters here.
QJsonValue leadJson(const Dashboard &dashboard)
{
    const auto &items = dashboard.metalTable().items();
    if (items.isEmpty())
        return QJsonValue::Null;
    // The table lists the drawn station first: its newest hour.
    const qint64 station = items.first().stationCode;
    // Starting at the first item means there is a result even when no item of the station has a
    // valid time.
    const MetalMeasuring::MetalMeasuringItem *found = &items.first();
    for (const MetalMeasuring::MetalMeasuringItem &item : items) {
        // A valid time replaces an invalid one at once, and after that only a strictly later time
        // wins, so the earlier item in the list is kept on a tie. For hours 09, 11 and 10 of one
        // station, the pointer moves to 11 and stays there.
        if (item.stationCode == station && item.measuredAt.isValid() && (!found->measuredAt.isValid() || item.measuredAt > found->measuredAt))
            found = &item;
    }
    const MetalMeasuring::MetalMeasuringItem &newest = *found;
    return QJsonObject{{QStringLiteral("station"), MetalTableModel::getMeasureStation(newest.stationCode)},
                       {QStringLiteral("value"), newest.value},
                       {QStringLiteral("unit"), QStringLiteral("ng/㎥")},
                       {QStringLiteral("measuredAt"), seoulTime(newest.measuredAt)}};
}

QJsonValue waterJson(const Dashboard &dashboard)
{
    const auto &items = dashboard.waterTable().items();
    // This return also guards the search below: on an empty list max_element gives the end
    // iterator, which must not be dereferenced.
    if (items.isEmpty())
        return QJsonValue::Null;
    // The newest hour, wherever the service put it in its list.
    const WaterQualityList::WaterQualityListItem &newest =
        *std::max_element(items.cbegin(), items.cend(), [](const auto &a, const auto &b) { return a.occrrncDt < b.occrrncDt; });
    // For water an empty reason is the sign of a measured value; the number itself is not looked
    // at.
    const auto value = [](double v, const QString &reason) { return reason.isEmpty() ? std::optional<double>(v) : std::nullopt; };
    // Water has no grades: each value is within its limit or over it (the table's red dot).
    const auto checked = [&value](WaterTableModel::Column column, double v, const QString &unit, const QString &reason) {
        QJsonObject out = measured(value(v, reason), unit, reason);
        // A value that was not measured gets null instead of false, so that a script can tell
        // "unknown" from "within the limit". The limit is checked only for measured values, and
        // any answer but Unavailable counts as within it.
        out.insert(QStringLiteral("overLimit"), reason.isEmpty() ? QJsonValue(WaterTableModel::getWaterLimitImage(column, v) == StatusDot::Unavailable)
                                                                 : QJsonValue(QJsonValue::Null));
        return out;
    };
    // yyyyMMddHH, the day's last hour written 24.
    const QString digits = QString::number(newest.occrrncDt);
    const QDate day = QDate::fromString(digits.left(8), QStringLiteral("yyyyMMdd"));
    const int hour = digits.mid(8).toInt();
    // QTime has no hour 24, so the hour is added as seconds to the day's midnight in Seoul. Hour
    // 24 adds 24 × 3600 = 86400 seconds and lands on 00:00 of the next day. A number that is not
    // ten digits long, has no real date or has an hour above 24 leaves the time invalid.
    const QDateTime at = day.isValid() && digits.size() == 10 && hour <= 24 ? QDateTime(day, QTime(0, 0), Clock::seoulZone()).addSecs(qint64(hour) * 3600) : QDateTime();
    return QJsonObject{
        {QStringLiteral("facility"), newest.fcltyMngNm},
        {QStringLiteral("measuredAt"), seoulTime(at)},
        {QStringLiteral("turbidity"), checked(WaterTableModel::WaterNtu, newest.tbVal, newest.tbUnit, newest.tbReason)},
        {QStringLiteral("chlorine"), checked(WaterTableModel::WaterCl, newest.clVal, newest.clUnit, newest.clReason)},
        {QStringLiteral("ph"), checked(WaterTableModel::WaterPh, newest.phVal, QStringLiteral("pH"), newest.phReason)},
    };
}

// Each health row's index by day: {"day", "value", "level", "step"} (the level in the texts'
// language, its step from the lowest at 0), null for a day without a value.
QJsonValue healthJson(const Dashboard &dashboard)
{
    QJsonObject out;
    const auto &levels = dashboard.place().healthLevels;
    for (const HealthRow &row : healthRows()) {
        const auto found = levels.constFind(row.id);
        // A row without stored levels is left out altogether, unlike a single day without a value,
        // which becomes null inside its row's array.
        if (found == levels.cend())
            continue;
        QJsonArray days;
        for (int i = 0; i < 3; ++i) {
            const auto &value = found->values[std::size_t(i)];
            if (!value) {
                // The null keeps the place of the day, so the array has three entries and its
                // index stays the number of days from the record's today.
                days.append(QJsonValue::Null);
                continue;
            }
            const QString level = row.level(*value).first;
            // The date counts from the day stored with the levels, not from the clock, so older
            // levels keep the days they were made for.
            days.append(QJsonObject{{QStringLiteral("day"), found->today.addDays(i).toString(Qt::ISODate)},
                                    {QStringLiteral("value"), double(*value)},
                                    {QStringLiteral("level"), level},
                                    {QStringLiteral("step"), row.stepOf(*value)}});
        }
        out.insert(row.prefix, days);
    }
    return out.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(out);
}

} // namespace

// Writes all five keys on every call, so a reader can look a part up without first checking that
// its key exists; a part without data is null.
QJsonObject valuesJson(const Dashboard &dashboard)
{
    return QJsonObject{{QStringLiteral("weather"), weatherJson(dashboard)},
                       {QStringLiteral("health"), healthJson(dashboard)},
                       {QStringLiteral("air"), airJson(dashboard)},
                       {QStringLiteral("lead"), leadJson(dashboard)},
                       {QStringLiteral("water"), waterJson(dashboard)}};
}

} // namespace sorvel::snapshot
