// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dashboard/WeatherForecast.h"
#include "services/OpenWeather.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace sorvel {

// OpenWeatherMap's current weather as received: its numbers, the words and the icon it gives,
// the sun's times and the last hours' rain and snow. The dashboard's words are made from it.
struct OpenWeatherNow {
    double temperature = 0.0; // °C
    double humidity = 0.0;    // %
    double windSpeed = 0.0;   // m/s
    std::optional<double> windDirection; // degrees
    QDateTime at;
    // Rain and snow as the reply gives them: millimetres over the last hour and three hours;
    // nothing when the reply left them out (it does for a dry hour).
    struct Fall {
        std::optional<double> oneHour;
        std::optional<double> threeHour;
        friend bool operator==(const Fall &, const Fall &) = default;
    };
    std::optional<QString> condition; // the last weather's description; nothing: no weather in the reply
    QString icon;                     // its icon code ("04d"), as given (a picture only when letters and digits)
    QList<qint64> conditions;         // every weather's condition code (a dry hour is told by them)
    qint64 sunrise = 0;               // seconds since 1970, as given
    qint64 sunset = 0;
    std::optional<Fall> rain;
    std::optional<Fall> snow;
    // A file written before the reply was kept whole has only the numbers: its words are the
    // ones that file showed.
    bool whole = true;
    friend bool operator==(const OpenWeatherNow &, const OpenWeatherNow &) = default;

    static OpenWeatherNow from(const OpenWeather::OpenWeatherResponse &reply, const QDateTime &received);
    QJsonObject toJson() const;
    // Read back when the file has the numbers; every text bounded.
    static std::optional<OpenWeatherNow> fromJson(const QJsonValue &value);
};

// The OpenWeatherMap picture of an icon code, at the configured address; nothing for a code
// that is not letters and digits.
std::optional<QString> openWeatherIconAddress(const ServiceConfig &providers, const QString &icon);

// The weather service's observation of the hour standing in for the current weather, with the
// sky of the ultra-short forecast's hour (0: not known), the sun's times reckoned for the place
// and whether it was night there.
struct ObservedNow {
    weather::Observation observation;
    int sky = 0;
    std::optional<std::pair<QDateTime, QDateTime>> sun;
    bool night = false;

    QJsonObject toJson() const;
    static std::optional<ObservedNow> fromJson(const QJsonValue &value);
};

} // namespace sorvel
