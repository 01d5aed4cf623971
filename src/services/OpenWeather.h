// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ServiceConfig.h"
#include "services/Outcome.h"

#include <QJsonValue>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace sorvel {

// The current weather at a position (OpenWeatherMap, /data/2.5/weather, metric, Korean texts).
class OpenWeather
{
public:
    struct OpenWeatherCoodinate {
        double lat = 0.0;
        double lon = 0.0;
    };
    struct OpenWeatherWeather {
        qint64 id = 0;
        QString main;
        QString description;
        QString icon;
    };
    struct OpenWeatherMain {
        double temp = 0.0;
        double feelsLike = 0.0;
        double tempMin = 0.0;
        double tempMax = 0.0;
        double pressure = 0.0;
        double humidity = 0.0;
    };
    struct OpenWeatherWind {
        double speed = 0.0;
        qint64 deg = 0;
    };
    struct OpenWeatherClouds {
        qint64 all = 0;
    };
    // Rain and snow share one shape: millimetres over the last hour and three hours.
    struct OpenWeatherRain {
        std::optional<double> oneHour;
        std::optional<double> threeHour;
    };
    using OpenWeatherSnow = OpenWeatherRain;
    struct OpenWeatherSys {
        qint64 type = 0;
        qint64 id = 0;
        std::optional<double> message;
        QString country;
        qint64 sunrise = 0;
        qint64 sunset = 0;
    };
    struct OpenWeatherResponse {
        OpenWeatherCoodinate coord;
        QList<OpenWeatherWeather> weather;
        QString base;
        OpenWeatherMain main;
        qint64 visibility = 0;
        OpenWeatherWind wind;
        OpenWeatherClouds clouds;
        std::optional<OpenWeatherRain> rain;
        std::optional<OpenWeatherSnow> snow;
        qint64 dt = 0;
        OpenWeatherSys sys;
        qint64 timezone = 0;
        qint64 id = 0;
        QString name;
        qint64 cod = 0;
    };

    static void getOpenWeather(const ServiceConfig &providers, double latitude, double longitude, services::Handler<OpenWeatherResponse> handler);

    static QString requestUrl(const ServiceConfig &providers, double latitude, double longitude, const QString &appId);
    static std::optional<OpenWeatherResponse> decodeReply(const QJsonValue &reply, QString *error = nullptr);
};

} // namespace sorvel
