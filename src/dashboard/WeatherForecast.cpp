// SPDX-License-Identifier: GPL-3.0-or-later
#include "dashboard/WeatherForecast.h"

#include "dashboard/JsonValues.h"

#include "core/Clock.h"
#include "core/NumberText.h"

#include <QCoreApplication>
#include <QHash>
#include <QJsonArray>
#include <QMap>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sorvel::weather {
namespace {

std::optional<double> readNumber(const QJsonObject &object, const char *key)
{
    return json_values::finiteNumber(object.value(QLatin1String(key)));
}

std::optional<int> readInt(const QJsonObject &object, const char *key)
{
    const auto value = readNumber(object, key);
    return value && std::abs(*value) < 1e6 ? std::optional<int>(int(*value)) : std::nullopt;
}

QDateTime readTime(const QJsonObject &object, const char *key)
{
    const QDateTime at = QDateTime::fromString(object.value(QLatin1String(key)).toString(), Qt::ISODate);
    return at.isValid() ? at.toTimeZone(Clock::seoulZone()) : QDateTime();
}

} // namespace

// --- JSON -----------------------------------------------------------------------------------

namespace {

QJsonArray hoursToCache(const QList<HourForecast> &hours)
{
    QJsonArray out;
    for (const HourForecast &hour : hours)
        out.append(QJsonObject{{QStringLiteral("at"), json_values::seoulTimeText(hour.at)},
                               {QStringLiteral("temperature"), json_values::orNull(hour.temperature)},
                               {QStringLiteral("sky"), hour.sky},
                               {QStringLiteral("rainType"), hour.rainType},
                               {QStringLiteral("probability"), json_values::orNull(hour.probability)},
                               {QStringLiteral("rain"), hour.rain.text},
                               {QStringLiteral("snow"), hour.snow.text}});
    return out;
}

QList<HourForecast> hoursFromCache(const QJsonValue &value, bool ultraShort)
{
    QList<HourForecast> out;
    for (const QJsonValue &entry : value.toArray()) {
        const QJsonObject object = entry.toObject();
        HourForecast hour;
        hour.at = readTime(object, "at");
        if (!hour.at.isValid())
            continue;
        hour.temperature = readNumber(object, "temperature");
        hour.sky = readInt(object, "sky").value_or(0);
        hour.rainType = readInt(object, "rainType").value_or(-1);
        hour.probability = readInt(object, "probability");
        hour.rain = kma::readAmount(object.value(QLatin1String("rain")).toString(), QStringLiteral("mm"));
        hour.snow = kma::readAmount(object.value(QLatin1String("snow")).toString(), QStringLiteral("cm"));
        hour.ultraShort = ultraShort;
        out.append(hour);
    }
    return out;
}

QJsonValue halfToCache(const std::optional<HalfDay> &half)
{
    if (!half)
        return QJsonValue::Null;
    return QJsonObject{{QStringLiteral("sky"), half->sky}, {QStringLiteral("rainType"), half->rainType},
                       {QStringLiteral("probability"), json_values::orNull(half->probability)}};
}

std::optional<HalfDay> halfFromCache(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    return HalfDay{readInt(object, "sky").value_or(0), readInt(object, "rainType").value_or(-1), readInt(object, "probability")};
}

QJsonArray daysToCache(const QList<DayForecast> &days)
{
    QJsonArray out;
    for (const DayForecast &day : days) {
        QJsonObject object{{QStringLiteral("day"), day.day.toString(Qt::ISODate)},
                           {QStringLiteral("minimum"), json_values::orNull(day.minimum)},
                           {QStringLiteral("maximum"), json_values::orNull(day.maximum)},
                           {QStringLiteral("sky"), day.sky},
                           {QStringLiteral("rainType"), day.rainType},
                           {QStringLiteral("probability"), json_values::orNull(day.probability)}};
        if (day.hours > 0)
            object.insert(QStringLiteral("hours"), day.hours);
        if (day.morning || day.afternoon) {
            object.insert(QStringLiteral("morning"), halfToCache(day.morning));
            object.insert(QStringLiteral("afternoon"), halfToCache(day.afternoon));
        }
        out.append(object);
    }
    return out;
}

QList<DayForecast> daysFromCache(const QJsonValue &value, DayForecast::Source source)
{
    QList<DayForecast> out;
    for (const QJsonValue &entry : value.toArray()) {
        const QJsonObject object = entry.toObject();
        DayForecast day;
        day.day = QDate::fromString(object.value(QLatin1String("day")).toString(), Qt::ISODate);
        if (!day.day.isValid() || out.size() >= 16)
            continue;
        day.minimum = readNumber(object, "minimum");
        day.maximum = readNumber(object, "maximum");
        day.sky = readInt(object, "sky").value_or(0);
        day.rainType = readInt(object, "rainType").value_or(-1);
        day.probability = readInt(object, "probability");
        day.hours = std::clamp(readInt(object, "hours").value_or(0), 0, 24);
        day.source = source;
        day.morning = halfFromCache(object.value(QLatin1String("morning")));
        day.afternoon = halfFromCache(object.value(QLatin1String("afternoon")));
        out.append(day);
    }
    return out;
}

} // namespace

QJsonObject observationToJson(const Observation &o)
{
    return QJsonObject{{QStringLiteral("at"), json_values::seoulTimeText(o.at)},
                       {QStringLiteral("temperature"), json_values::orNull(o.temperature)},
                       {QStringLiteral("humidity"), json_values::orNull(o.humidity)},
                       {QStringLiteral("windSpeed"), json_values::orNull(o.windSpeed)},
                       {QStringLiteral("windDirection"), json_values::orNull(o.windDirection)},
                       {QStringLiteral("rain"), o.rain.text},
                       {QStringLiteral("rainType"), o.rainType}};
}

std::optional<Observation> observationFromJson(const QJsonObject &observation)
{
    if (observation.isEmpty())
        return std::nullopt;
    Observation o;
    o.at = readTime(observation, "at");
    o.temperature = readNumber(observation, "temperature");
    o.humidity = readNumber(observation, "humidity");
    o.windSpeed = readNumber(observation, "windSpeed");
    o.windDirection = readNumber(observation, "windDirection");
    o.rain = kma::readAmount(observation.value(QLatin1String("rain")).toString(), QStringLiteral("mm"));
    o.rainType = readInt(observation, "rainType").value_or(-1);
    if (!o.at.isValid())
        return std::nullopt;
    return o;
}

QJsonObject weatherOutlookToJson(const WeatherOutlook &outlook)
{
    QJsonObject out{{QStringLiteral("nowcastIssue"), json_values::seoulTimeText(outlook.nowcastIssue)},
                    {QStringLiteral("ultraShortIssue"), json_values::seoulTimeText(outlook.ultraShortIssue)},
                    {QStringLiteral("shortTermIssue"), json_values::seoulTimeText(outlook.shortTermIssue)},
                    {QStringLiteral("ultraShort"), hoursToCache(outlook.ultraShort)},
                    {QStringLiteral("shortTerm"), hoursToCache(outlook.shortTerm)}};
    if (outlook.grid)
        out.insert(QStringLiteral("grid"), QJsonArray{outlook.grid->nx, outlook.grid->ny});
    out.insert(QStringLiteral("days"), daysToCache(outlook.days));
    if (outlook.midTermIssue.isValid()) {
        out.insert(QStringLiteral("midTermIssue"), json_values::seoulTimeText(outlook.midTermIssue));
        out.insert(QStringLiteral("midTermRegion"), outlook.midTermRegion);
        out.insert(QStringLiteral("midTerm"), daysToCache(outlook.midTerm));
    }
    QJsonObject elsewhere;
    for (auto it = outlook.midTermElsewhere.cbegin(); it != outlook.midTermElsewhere.cend(); ++it)
        elsewhere.insert(it.key(), QJsonObject{{QStringLiteral("issue"), json_values::seoulTimeText(it->issue)}, {QStringLiteral("days"), daysToCache(it->days)}});
    if (!elsewhere.isEmpty())
        out.insert(QStringLiteral("midTermElsewhere"), elsewhere);
    if (const auto &o = outlook.observation)
        out.insert(QStringLiteral("observation"), observationToJson(*o));
    return out;
}

WeatherOutlook weatherOutlookFromJson(const QJsonObject &json)
{
    WeatherOutlook out;
    const QJsonArray grid = json.value(QLatin1String("grid")).toArray();
    if (grid.size() == 2 && grid.at(0).isDouble() && grid.at(1).isDouble())
        out.grid = kma::GridPoint{grid.at(0).toInt(), grid.at(1).toInt()};
    out.nowcastIssue = readTime(json, "nowcastIssue");
    out.ultraShortIssue = readTime(json, "ultraShortIssue");
    out.shortTermIssue = readTime(json, "shortTermIssue");
    out.ultraShort = hoursFromCache(json.value(QLatin1String("ultraShort")), true);
    out.shortTerm = hoursFromCache(json.value(QLatin1String("shortTerm")), false);
    out.days = daysFromCache(json.value(QLatin1String("days")), DayForecast::Source::ShortTerm);
    out.midTermIssue = readTime(json, "midTermIssue");
    if (out.midTermIssue.isValid()) {
        out.midTermRegion = json.value(QLatin1String("midTermRegion")).toString().left(40);
        out.midTerm = daysFromCache(json.value(QLatin1String("midTerm")), DayForecast::Source::MidTerm);
    }
    const QJsonObject elsewhere = json.value(QLatin1String("midTermElsewhere")).toObject();
    for (auto it = elsewhere.begin(); it != elsewhere.end() && out.midTermElsewhere.size() < 40; ++it) {
        const QJsonObject kept = it.value().toObject();
        MidTermDays region{readTime(kept, "issue"), daysFromCache(kept.value(QLatin1String("days")), DayForecast::Source::MidTerm)};
        if (region.issue.isValid() && it.key().size() <= 40)
            out.midTermElsewhere.insert(it.key(), region);
    }
    out.observation = observationFromJson(json.value(QLatin1String("observation")).toObject());
    return out;
}

void carryMidTerm(const WeatherOutlook &left, WeatherOutlook &next)
{
    QHash<QString, MidTermDays> known = left.midTermElsewhere;
    if (left.midTermIssue.isValid() && !left.midTermRegion.isEmpty())
        known.insert(left.midTermRegion, {left.midTermIssue, left.midTerm});
    for (auto it = known.cbegin(); it != known.cend(); ++it) {
        if (it.key() == next.midTermRegion) {
            if (it->issue > next.midTermIssue) {
                next.midTermIssue = it->issue;
                next.midTerm = it->days;
            }
        } else if (!next.midTermElsewhere.contains(it.key()) || next.midTermElsewhere.value(it.key()).issue < it->issue) {
            next.midTermElsewhere.insert(it.key(), *it);
        }
    }
}

} // namespace sorvel::weather
