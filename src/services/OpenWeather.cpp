// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/OpenWeather.h"

#include "core/Language.h"

#include "core/NumberText.h"
#include "core/ServiceConfig.h"
#include "services/ServiceCall.h"

namespace sorvel {

void decode(json::Reader &r, OpenWeather::OpenWeatherCoodinate &out)
{
    out.lat = r.decimal("lat");
    out.lon = r.decimal("lon");
}

void decode(json::Reader &r, OpenWeather::OpenWeatherWeather &out)
{
    out.id = r.integer("id");
    out.main = r.text("main");
    out.description = r.text("description");
    out.icon = r.text("icon");
}

void decode(json::Reader &r, OpenWeather::OpenWeatherMain &out)
{
    out.temp = r.decimal("temp");
    out.feelsLike = r.decimal("feels_like");
    out.tempMin = r.decimal("temp_min");
    out.tempMax = r.decimal("temp_max");
    out.pressure = r.decimal("pressure");
    out.humidity = r.decimal("humidity");
}

void decode(json::Reader &r, OpenWeather::OpenWeatherWind &out)
{
    out.speed = r.decimal("speed");
    out.deg = r.integer("deg");
}

void decode(json::Reader &r, OpenWeather::OpenWeatherClouds &out)
{
    out.all = r.integer("all");
}

void decode(json::Reader &r, OpenWeather::OpenWeatherRain &out)
{
    out.oneHour = r.optionalDecimal("1h");
    out.threeHour = r.optionalDecimal("3h");
}

void decode(json::Reader &r, OpenWeather::OpenWeatherSys &out)
{
    out.type = r.integer("type");
    out.id = r.integer("id");
    out.message = r.optionalDecimal("message");
    out.country = r.text("country");
    out.sunrise = r.integer("sunrise");
    out.sunset = r.integer("sunset");
}

void decode(json::Reader &r, OpenWeather::OpenWeatherResponse &out)
{
    out.coord = r.record<OpenWeather::OpenWeatherCoodinate>("coord");
    out.weather = r.list<OpenWeather::OpenWeatherWeather>("weather");
    out.base = r.text("base");
    out.main = r.record<OpenWeather::OpenWeatherMain>("main");
    out.visibility = r.integer("visibility");
    out.wind = r.record<OpenWeather::OpenWeatherWind>("wind");
    out.clouds = r.record<OpenWeather::OpenWeatherClouds>("clouds");
    out.rain = r.optionalRecord<OpenWeather::OpenWeatherRain>("rain");
    out.snow = r.optionalRecord<OpenWeather::OpenWeatherSnow>("snow");
    out.dt = r.integer("dt");
    out.sys = r.record<OpenWeather::OpenWeatherSys>("sys");
    out.timezone = r.integer("timezone");
    out.id = r.integer("id");
    out.name = r.text("name");
    out.cod = r.integer("cod");
}

QString OpenWeather::requestUrl(const ServiceConfig &providers, double latitude, double longitude, const QString &appId)
{
    return providers.openWeatherBaseUrl + QStringLiteral("/data/2.5/weather?") + QStringLiteral("lat=")
           + decimalText(latitude) + QStringLiteral("&lon=") + decimalText(longitude) + QStringLiteral("&appid=")
           + appId + QStringLiteral("&lang=") + (language::current() == language::Language::English ? QStringLiteral("en") : QStringLiteral("kr"))
           + QStringLiteral("&units=metric");
}

std::optional<OpenWeather::OpenWeatherResponse> OpenWeather::decodeReply(const QJsonValue &reply, QString *error)
{
    return json::decodeDocument<OpenWeatherResponse>(reply, error);
}

void OpenWeather::getOpenWeather(const ServiceConfig &providers, double latitude, double longitude, services::Handler<OpenWeatherResponse> handler)
{
    static constexpr services::CallSite site{__FILE__, __LINE__, "getOpenWeather(latitude:longitude:handler:)", "OpenWeather", services::Service::OpenWeather};
    static constexpr services::LogLines lines{"[OpenWeather] Error, Colud't Receive Open Weather API.",
                                              spdlog::level::err,
                                              "[OpenWeather] Error, Could't Serialization JSON.",
                                              "[OpenWeather] Success, Receive is Oepn Weather API."};
    const auto appId = services::requireKey(site, providers, &ServiceConfig::openWeatherAppId);
    if (!appId)
        return services::failNow(handler, appId.failure());
    services::fetchJson<OpenWeatherResponse>(site, lines, requestUrl(providers, latitude, longitude, *appId), {},
                                             std::move(handler));
}

} // namespace sorvel
