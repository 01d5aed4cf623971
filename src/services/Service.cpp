// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/Service.h"

#include <QCoreApplication>

namespace sorvel::services {
namespace {

struct Entry {
    const char *name;
    const char *title;
};

Entry entry(Service service)
{
    switch (service) {
    case Service::Kakao: return {"kakao", QT_TRANSLATE_NOOP("KeyCheck", "카카오 로컬 (좌표 변환)")};
    case Service::OpenWeather: return {"openweather", QT_TRANSLATE_NOOP("KeyCheck", "OpenWeatherMap (현재 날씨)")};
    case Service::AirKorea: return {"airkorea", QT_TRANSLATE_NOOP("KeyCheck", "에어코리아 측정소 정보")};
    case Service::AirKoreaRealtime: return {"airkorea-realtime", QT_TRANSLATE_NOOP("KeyCheck", "에어코리아 실시간 측정정보")};
    case Service::Metal: return {"metal", QT_TRANSLATE_NOOP("KeyCheck", "대기중금속 측정정보")};
    case Service::Water: return {"water", QT_TRANSLATE_NOOP("KeyCheck", "K-water 정수장 목록")};
    case Service::Uv: return {"uv", QT_TRANSLATE_NOOP("KeyCheck", "기상청 자외선지수")};
    case Service::Pollen: return {"pollen", QT_TRANSLATE_NOOP("KeyCheck", "기상청 꽃가루농도위험지수")};
    case Service::AirKoreaForecast: return {"airkorea-forecast", QT_TRANSLATE_NOOP("KeyCheck", "에어코리아 미세먼지 예보")};
    case Service::AirKoreaAdvisory: return {"airkorea-advisory", QT_TRANSLATE_NOOP("KeyCheck", "에어코리아 미세먼지 경보")};
    case Service::KmaForecast: return {"kma-forecast", QT_TRANSLATE_NOOP("KeyCheck", "기상청 단기예보 (초단기실황·예보)")};
    case Service::Health: return {"health", QT_TRANSLATE_NOOP("KeyCheck", "기상청 보건기상지수 (식중독·감기)")};
    case Service::KmaWarning: return {"kma-warning", QT_TRANSLATE_NOOP("KeyCheck", "기상청 기상특보")};
    case Service::KmaMidTerm: return {"kma-midterm", QT_TRANSLATE_NOOP("KeyCheck", "기상청 중기예보")};
    case Service::KmaEarthquake: return {"kma-earthquake", QT_TRANSLATE_NOOP("KeyCheck", "기상청 지진정보")};
    case Service::KmaTyphoon: return {"kma-typhoon", QT_TRANSLATE_NOOP("KeyCheck", "기상청 태풍정보")};
    }
    return {"", ""};
}

} // namespace

QString serviceName(Service service)
{
    return QString::fromLatin1(entry(service).name);
}

std::optional<Service> serviceNamed(const QString &name)
{
    for (const Service service : kServices) {
        if (name == QLatin1String(entry(service).name))
            return service;
    }
    return std::nullopt;
}

QString serviceTitle(Service service)
{
    return QCoreApplication::translate("KeyCheck", entry(service).title);
}

} // namespace sorvel::services
