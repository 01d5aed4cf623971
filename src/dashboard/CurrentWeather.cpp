// SPDX-License-Identifier: GPL-3.0-or-later
#include "dashboard/CurrentWeather.h"

#include "dashboard/JsonValues.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>

namespace sorvel {
namespace {

// Seconds since 1970 as the reply gives them: a whole number within the years a reply can name.
qint64 secondsOf(const QJsonValue &value)
{
    const double seconds = value.toDouble(0);
    return value.isDouble() && seconds >= 0 && seconds < 1e11 ? qint64(seconds) : 0;
}

QJsonValue fallJson(const std::optional<OpenWeatherNow::Fall> &fall)
{
    if (!fall)
        return QJsonValue::Null;
    return QJsonObject{{QStringLiteral("oneHour"), json_values::orNull(fall->oneHour)},
                       {QStringLiteral("threeHour"), json_values::orNull(fall->threeHour)}};
}

std::optional<OpenWeatherNow::Fall> fallFrom(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject json = value.toObject();
    return OpenWeatherNow::Fall{json_values::finiteNumber(json.value(QLatin1String("oneHour"))), json_values::finiteNumber(json.value(QLatin1String("threeHour")))};
}

std::optional<OpenWeatherNow::Fall> fallOf(const std::optional<OpenWeather::OpenWeatherRain> &amount)
{
    if (!amount)
        return std::nullopt;
    return OpenWeatherNow::Fall{amount->oneHour, amount->threeHour};
}

} // namespace

std::optional<QString> openWeatherIconAddress(const ServiceConfig &providers, const QString &icon)
{
    static const QRegularExpression code(QStringLiteral("^[A-Za-z0-9]+$"));
    if (!code.match(icon).hasMatch())
        return std::nullopt;
    return providers.openWeatherIconBaseUrl + QStringLiteral("/img/wn/") + icon + QStringLiteral("@2x.png");
}

OpenWeatherNow OpenWeatherNow::from(const OpenWeather::OpenWeatherResponse &reply, const QDateTime &received)
{
    OpenWeatherNow now;
    now.temperature = reply.main.temp;
    now.humidity = reply.main.humidity;
    now.windSpeed = reply.wind.speed;
    now.windDirection = double(reply.wind.deg);
    now.at = reply.dt > 0 ? QDateTime::fromSecsSinceEpoch(reply.dt, QTimeZone::utc()) : received;
    if (!reply.weather.isEmpty()) {
        now.condition = reply.weather.last().description;
        now.icon = reply.weather.last().icon;
    }
    for (const OpenWeather::OpenWeatherWeather &weather : reply.weather)
        now.conditions << weather.id;
    now.sunrise = reply.sys.sunrise;
    now.sunset = reply.sys.sunset;
    now.rain = fallOf(reply.rain);
    now.snow = fallOf(reply.snow);
    return now;
}

QJsonObject OpenWeatherNow::toJson() const
{
    QJsonObject out{{QStringLiteral("temperature"), temperature},
                    {QStringLiteral("humidity"), humidity},
                    {QStringLiteral("windSpeed"), windSpeed},
                    {QStringLiteral("windDirection"), json_values::orNull(windDirection)},
                    {QStringLiteral("at"), at.toUTC().toString(Qt::ISODate)}};
    // Only the numbers, as the file it was read from had them.
    if (!whole)
        return out;
    QJsonArray codes;
    for (const qint64 code : conditions)
        codes.append(double(code));
    out.insert(QStringLiteral("condition"), json_values::orNull(condition));
    out.insert(QStringLiteral("icon"), icon);
    out.insert(QStringLiteral("conditions"), codes);
    out.insert(QStringLiteral("sunrise"), double(sunrise));
    out.insert(QStringLiteral("sunset"), double(sunset));
    out.insert(QStringLiteral("rain"), fallJson(rain));
    out.insert(QStringLiteral("snow"), fallJson(snow));
    return out;
}

std::optional<OpenWeatherNow> OpenWeatherNow::fromJson(const QJsonValue &value)
{
    const QJsonObject json = value.toObject();
    OpenWeatherNow now;
    const auto temperature = json_values::finiteNumber(json.value(QLatin1String("temperature")));
    const auto humidity = json_values::finiteNumber(json.value(QLatin1String("humidity")));
    const auto windSpeed = json_values::finiteNumber(json.value(QLatin1String("windSpeed")));
    if (!temperature || !humidity || !windSpeed)
        return std::nullopt;
    now.temperature = *temperature;
    now.humidity = *humidity;
    now.windSpeed = *windSpeed;
    now.windDirection = json_values::finiteNumber(json.value(QLatin1String("windDirection")));
    now.at = QDateTime::fromString(json.value(QLatin1String("at")).toString().left(40), Qt::ISODate);
    // The first files kept the numbers only.
    now.whole = json.contains(QLatin1String("sunrise"));
    if (json.value(QLatin1String("condition")).isString())
        now.condition = json.value(QLatin1String("condition")).toString().left(200);
    // Checked where it goes into the picture's address (openWeatherIconAddress).
    now.icon = json.value(QLatin1String("icon")).toString().left(8);
    for (const QJsonValue &code : json.value(QLatin1String("conditions")).toArray()) {
        if (const auto number = json_values::finiteNumber(code); number && std::abs(*number) < 1e6 && now.conditions.size() < 10)
            now.conditions << qint64(*number);
    }
    now.sunrise = secondsOf(json.value(QLatin1String("sunrise")));
    now.sunset = secondsOf(json.value(QLatin1String("sunset")));
    now.rain = fallFrom(json.value(QLatin1String("rain")));
    now.snow = fallFrom(json.value(QLatin1String("snow")));
    return now;
}

QJsonObject ObservedNow::toJson() const
{
    QJsonObject out{{QStringLiteral("observation"), weather::observationToJson(observation)},
                    {QStringLiteral("sky"), sky},
                    {QStringLiteral("night"), night}};
    if (sun)
        out.insert(QStringLiteral("sun"), QJsonArray{json_values::seoulTimeText(sun->first), json_values::seoulTimeText(sun->second)});
    return out;
}

std::optional<ObservedNow> ObservedNow::fromJson(const QJsonValue &value)
{
    const QJsonObject json = value.toObject();
    const auto observation = weather::observationFromJson(json.value(QLatin1String("observation")).toObject());
    if (!observation)
        return std::nullopt;
    ObservedNow now;
    now.observation = *observation;
    const int sky = json.value(QLatin1String("sky")).toInt(0);
    now.sky = sky >= 0 && sky < 100 ? sky : 0;
    now.night = json.value(QLatin1String("night")).toBool();
    const QJsonArray sun = json.value(QLatin1String("sun")).toArray();
    if (sun.size() == 2) {
        const QDateTime rise = QDateTime::fromString(sun.at(0).toString().left(40), Qt::ISODate);
        const QDateTime set = QDateTime::fromString(sun.at(1).toString().left(40), Qt::ISODate);
        if (rise.isValid() && set.isValid())
            now.sun = std::make_pair(rise, set);
    }
    return now;
}

} // namespace sorvel
