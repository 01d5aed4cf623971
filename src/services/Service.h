// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

namespace sorvel::services {

// The providers' services Sorvel asks, each with its own key check and its own daily allowance
// of requests. Every client names its service where it calls (its CallSite), so a request that
// counts against no service, or against one that does not exist, does not compile.
enum class Service {
    Kakao,            // TransformRoadAddress, TransformAdministrative, GeographicTransform
    OpenWeather,      // OpenWeather
    AirKorea,         // MsrstnInfoInqireSvc
    AirKoreaRealtime, // MsrstnAcctoRltmMesureDnsty
    Metal,            // MetalMeasuring
    Water,            // WaterFcltyList, WaterQualityList
    Uv,               // the UV index of LivingIndex
    Pollen,           // the three pollens of LivingIndex
    AirKoreaForecast, // MinuDustFrcstDspth, MinuDustWeekFrcstDspth (AirForecast)
    AirKoreaAdvisory, // UlfptcaAlarmInfo (AirForecast)
    KmaForecast,      // UltraSrtNcst, UltraSrtFcst, VilageFcst (ShortTermForecast)
    Health,           // FoodPoisoning, CommonCold (HealthWeatherIndex)
    KmaWarning,       // WthrWrnInfo (WeatherWarnings)
    KmaMidTerm,       // MidLandFcst, MidTa (MidTermForecast)
    KmaEarthquake,    // EqkInfo (Earthquakes)
    KmaTyphoon,       // TyphoonInfo, TyphoonFcst (Typhoons)
};

// Every service, in the order the key check and the about box list them.
inline constexpr Service kServices[] = {
    Service::Kakao, Service::OpenWeather, Service::AirKorea, Service::AirKoreaRealtime, Service::Metal, Service::Water,
    Service::Uv, Service::Pollen, Service::AirKoreaForecast, Service::AirKoreaAdvisory, Service::KmaForecast, Service::Health,
    Service::KmaWarning, Service::KmaMidTerm, Service::KmaEarthquake, Service::KmaTyphoon,
};

// The service's name where it leaves the program: the key check's output, the day's counts file
// and the JSON ("kakao", "airkorea-realtime", …).
QString serviceName(Service service);
std::optional<Service> serviceNamed(const QString &name);
// What the key check and the about box call it, in the user's language.
QString serviceTitle(Service service);

} // namespace sorvel::services
