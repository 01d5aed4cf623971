// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/KeyCheck.h"

#include "services/AirForecast.h"

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/UrlText.h"
#include "core/Log.h"
#include "core/ServiceConfig.h"
#include "services/GeographicTransform.h"
#include "services/HealthWeatherIndex.h"
#include "services/HttpClient.h"
#include "services/LivingIndex.h"
#include "services/ShortTermForecast.h"
#include "services/MetalMeasuring.h"
#include "services/MsrstnAcctoRltmMesureDnsty.h"
#include "services/MsrstnInfoInqireSvc.h"
#include "services/OpenWeather.h"
#include "services/ServiceCall.h"
#include "services/WaterFcltyList.h"
#include "services/MidTermForecast.h"
#include "services/Earthquakes.h"
#include "services/Typhoons.h"
#include "services/WeatherWarnings.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <memory>

namespace sorvel::services::key_check {
namespace {

// Seoul City Hall, and its TM coordinates for the station list.
constexpr Coordinate kSeoul{37.5665, 126.978};
constexpr double kSeoulTmX = 198245.054889;
constexpr double kSeoulTmY = 451586.592695;

struct Probe {
    Service service;
    const QString ServiceConfig::*key;
    std::function<QString(const ServiceConfig &providers, const QString &key)> url; // the key as it goes into the request
    bool kakaoHeader = false;
    net::BodyKind body = net::BodyKind::Json;
    int fineCode = 3; // besides "no data" (03), a result code that still means the key works
};

const QList<Probe> &probes()
{
    static const QList<Probe> list{
        {Service::Kakao, &ServiceConfig::kakaoRestKey,
         [](const ServiceConfig &providers, const QString &) { return GeographicTransform::requestUrl(providers, CoordinateSystem::WGS84, CoordinateSystem::TM, kSeoul); }, true},
        {Service::OpenWeather, &ServiceConfig::openWeatherAppId,
         [](const ServiceConfig &providers, const QString &key) { return OpenWeather::requestUrl(providers, kSeoul.latitude, kSeoul.longitude, key); }},
        {Service::AirKorea, &ServiceConfig::portalServiceKey,
         [](const ServiceConfig &providers, const QString &key) { return MsrstnInfoInqireSvc::requestUrl(providers, kSeoulTmX, kSeoulTmY, portalKeyForUrl(key)); }, false,
         net::BodyKind::Bytes}, // XML
        {Service::AirKoreaRealtime, &ServiceConfig::portalServiceKey,
         [](const ServiceConfig &providers, const QString &key) {
             return MsrstnAcctoRltmMesureDnsty::requestUrl(providers, encodeQueryValue(QStringLiteral("중구")).value_or(QString()), portalKeyForUrl(key));
         }, false, net::BodyKind::Bytes}, // XML
        {Service::Metal, &ServiceConfig::portalServiceKey,
         [](const ServiceConfig &providers, const QString &key) { return MetalMeasuring::requestUrl(providers, Clock::now(), MetalMeasuring::Metal::Lead, portalKeyForUrl(key)); }},
        {Service::Water, &ServiceConfig::portalServiceKey,
         [](const ServiceConfig &providers, const QString &key) { return WaterFcltyList::requestUrl(providers, portalKeyForUrl(key)); }},
        {Service::Uv, &ServiceConfig::portalServiceKey,
         [](const ServiceConfig &providers, const QString &key) {
             const living::Index uv = living::Index::UV;
             return living::requestUrl(providers, uv, QStringLiteral("1100000000"), living::latestIssue(uv, Clock::now()), portalKeyForUrl(key))
                 .value_or(QString());
         }},
        {Service::Pollen, &ServiceConfig::portalServiceKey,
         [](const ServiceConfig &providers, const QString &key) {
             const living::Index oak = living::Index::OakPollen;
             return living::requestUrl(providers, oak, QStringLiteral("1100000000"), living::latestIssue(oak, Clock::now()), portalKeyForUrl(key))
                 .value_or(QString());
         }, false, net::BodyKind::Json, 99}, // 99: out of season, which the service says only to a key it takes
        {Service::AirKoreaForecast, &ServiceConfig::portalServiceKey,
         [](const ServiceConfig &providers, const QString &key) { return forecast::dailyUrl(providers, Clock::today(), forecast::Pollutant::PM10, portalKeyForUrl(key)); }},
        {Service::AirKoreaAdvisory, &ServiceConfig::portalServiceKey,
         [](const ServiceConfig &providers, const QString &key) { return forecast::advisoryUrl(providers, Clock::today().year(), portalKeyForUrl(key)); }},
        {Service::KmaForecast, &ServiceConfig::portalServiceKey,
         [](const ServiceConfig &providers, const QString &key) {
             const kma::Operation nowcast = kma::Operation::Nowcast;
             return kma::requestUrl(providers, nowcast, kma::GridPoint{60, 127}, kma::latestIssue(nowcast, Clock::now()), portalKeyForUrl(key));
         }},
        {Service::Health, &ServiceConfig::portalServiceKey,
         [](const ServiceConfig &providers, const QString &key) {
             return health::requestUrl(providers, FoodPoisoning::service, QStringLiteral("1100000000"), Clock::now(), portalKeyForUrl(key))
                 .value_or(QString());
         }},
        {Service::KmaWarning, &ServiceConfig::portalServiceKey,
         [](const ServiceConfig &providers, const QString &key) { return warnings::requestUrl(providers, QStringLiteral("L1100000"), Clock::today(), portalKeyForUrl(key)); }},
        {Service::KmaMidTerm, &ServiceConfig::portalServiceKey,
         [](const ServiceConfig &providers, const QString &key) {
             return midterm::requestUrl(providers, midterm::Operation::Temperature, QStringLiteral("11B10101"), midterm::latestIssue(Clock::now()), portalKeyForUrl(key));
         }},
        {Service::KmaEarthquake, &ServiceConfig::portalServiceKey,
         [](const ServiceConfig &providers, const QString &key) { return quakes::requestUrl(providers, Clock::today(), portalKeyForUrl(key)); }},
        {Service::KmaTyphoon, &ServiceConfig::portalServiceKey,
         [](const ServiceConfig &providers, const QString &key) { return typhoons::infoUrl(providers, Clock::today(), portalKeyForUrl(key)); }},
    };
    return list;
}

Failure failureOf(const Probe &probe, Failure::Kind kind, const QString &detail, const QString &code)
{
    Failure failure{kind, QStringLiteral("KeyCheck"), serviceName(probe.service), maskKeys(detail), {}, Clock::nowUtc(), maskKeys(code), {}};
    failure.reason = reasonFor(failure);
    // The portal answers 20 (access denied) and 30 (key not registered) for a service this key
    // has not been granted: what the user does about it is apply for that service.
    bool numeric = false;
    const int number = failure.code.toInt(&numeric);
    if (kind == Failure::Kind::Provider && numeric && (number == 20 || number == 30))
        failure.reason = QCoreApplication::translate("KeyCheck", "활용 신청이 필요합니다");
    return failure;
}

// What one exchange says of the key, classified as the clients classify their failures. The
// portal's "no data" (03) means the key and the application are fine.
std::optional<Failure> judge(const Probe &probe, const net::Result &result)
{
    std::optional<Classified> failure;
    if (!result.response)
        failure = exchangeFailure(result.error);
    else if (providerError(*result.response) || result.response->status >= 400)
        failure = decodingFailure(*result.response, {});
    if (!failure)
        return std::nullopt;
    bool numeric = false;
    const int code = failure->code.toInt(&numeric);
    if (failure->kind == Failure::Kind::Provider && numeric && (code == 3 || code == probe.fineCode))
        return std::nullopt;
    return failureOf(probe, failure->kind, failure->detail, failure->code);
}

QString fieldName(const QString ServiceConfig::*member)
{
    const ServiceConfig::Field *field = ServiceConfig::field(member);
    return field ? QString::fromLatin1(field->fileName) : QString();
}

} // namespace

QJsonObject Outcome::toJson() const
{
    QJsonObject json{{QStringLiteral("id"), id},
                     {QStringLiteral("title"), title},
                     {QStringLiteral("key"), keyName},
                     {QStringLiteral("works"), works},
                     {QStringLiteral("reason"), reason}};
    if (failure) {
        json.insert(QStringLiteral("kind"), Failure::kindName(failure->kind));
        json.insert(QStringLiteral("code"), shownCode(failure->code));
    }
    if (!note.isEmpty())
        json.insert(QStringLiteral("note"), note);
    return json;
}

void run(const ServiceConfig &config, std::function<void(QList<Outcome>)> done)
{
    struct State {
        QList<Outcome> outcomes;
        int open = 0;
        std::function<void(QList<Outcome>)> done;
    };
    auto state = std::make_shared<State>();
    state->done = std::move(done);
    const auto finishOne = [state] {
        if (--state->open == 0 && state->done)
            state->done(state->outcomes);
    };
    state->open = int(probes().size()) + 1; // held until every request is started
    for (const Probe &probe : probes()) {
        Outcome outcome;
        outcome.service = probe.service;
        outcome.id = serviceName(probe.service);
        outcome.title = serviceTitle(probe.service);
        outcome.keyName = fieldName(probe.key);
        state->outcomes << outcome;
    }
    for (qsizetype i = 0; i < probes().size(); ++i) {
        const Probe &probe = probes().at(i);
        Outcome &outcome = state->outcomes[i];
        const QString raw = config.*probe.key;
        // A key pasted from a browser may bring blanks or a line break along: trimmed once.
        const QString key = raw.trimmed();
        if (key != raw && !key.isEmpty())
            outcome.note = QCoreApplication::translate("KeyCheck", "앞뒤 공백을 지우고 확인했습니다");
        if (std::any_of(key.begin(), key.end(), [](QChar c) { return c.isSpace(); }))
            outcome.note = QCoreApplication::translate("KeyCheck", "키 안에 공백이나 줄바꿈이 있습니다: 복사할 때 함께 붙었는지 확인하세요");
        if (key.isEmpty()) {
            outcome.failure = failureOf(probe, Failure::Kind::MissingKey, outcome.keyName, {});
            outcome.reason = outcome.failure->reason;
            --state->open;
            continue;
        }
        net::Headers headers;
        if (probe.kakaoHeader)
            headers.append({"Authorization", QByteArray("KakaoAK ") + key.toUtf8()});
        quota::count(probe.service); // a probe counts against the day's requests as any other
        net::get(probe.url(config, key), headers, probe.body, [state, i, finishOne](net::Result result) {
            Outcome &outcome = state->outcomes[i];
            outcome.failure = judge(probes().at(i), result);
            outcome.works = !outcome.failure;
            outcome.reason = outcome.works ? QCoreApplication::translate("KeyCheck", "작동합니다") : outcome.failure->reason;
            finishOne();
        });
    }
    finishOne();
}

bool allWork(const QList<Outcome> &outcomes)
{
    return std::all_of(outcomes.begin(), outcomes.end(), [](const Outcome &o) { return o.works; });
}

QList<Service> checkedServices()
{
    QList<Service> out;
    for (const Probe &probe : probes())
        out << probe.service;
    return out;
}

QJsonObject toJson(const QList<Outcome> &outcomes)
{
    // Today's requests (Asia/Seoul day) of each service, the check's own included, and whether
    // the service said its daily limit is reached.
    const QMap<QString, int> counts = quota::today();
    QJsonArray services;
    for (const Outcome &o : outcomes) {
        QJsonObject json = o.toJson();
        json.insert(QStringLiteral("requestsToday"), counts.value(o.id));
        json.insert(QStringLiteral("pausedToday"), quota::isPaused(o.service));
        services.append(json);
    }
    return QJsonObject{{QStringLiteral("allWork"), allWork(outcomes)}, {QStringLiteral("services"), services}};
}

} // namespace sorvel::services::key_check
