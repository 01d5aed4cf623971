// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TestSupport.h"

#include "services/Quota.h"

#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

#include "core/Log.h"
#include "core/SettingsStore.h"

namespace sorvel::test {

TemporarySettings::TemporarySettings()
    : m_previous(SettingsStore::shared().filePath())
{
    SettingsStore::shared().setFilePath(filePath());
}

TemporarySettings::~TemporarySettings()
{
    SettingsStore::shared().setFilePath(m_previous);
}

QString TemporarySettings::filePath() const
{
    return m_dir.filePath(QStringLiteral("sorvel.conf"));
}

class LogCapture::Sink final : public spdlog::sinks::base_sink<std::mutex>
{
public:
    Sink() { set_formatter(log::makeFormatter(QStringLiteral("00000000-0000-4000-8000-000000000000"))); }

    std::vector<CapturedLine> snapshot()
    {
        std::lock_guard lock(mutex_);
        return m_lines;
    }
    void clear()
    {
        std::lock_guard lock(mutex_);
        m_lines.clear();
    }

protected:
    void sink_it_(const spdlog::details::log_msg &msg) override
    {
        spdlog::memory_buf_t buf;
        formatter_->format(msg, buf);
        std::string formatted(buf.data(), buf.size());
        if (!formatted.empty() && formatted.back() == '\n')
            formatted.pop_back();
        m_lines.push_back({msg.level >= spdlog::level::err,
                           QString::fromUtf8(msg.payload.data(), static_cast<qsizetype>(msg.payload.size())),
                           QString::fromStdString(formatted)});
    }
    void flush_() override {}

private:
    std::vector<CapturedLine> m_lines;
};

LogCapture::LogCapture()
    : m_sink(std::make_shared<Sink>())
{
    log::addSink(m_sink);
}

LogCapture::~LogCapture()
{
    log::removeSink(m_sink);
}

std::vector<CapturedLine> LogCapture::lines() const
{
    return m_sink->snapshot();
}

QStringList LogCapture::messages() const
{
    QStringList out;
    for (const auto &line : m_sink->snapshot())
        out << line.message;
    return out;
}

QStringList LogCapture::errors() const
{
    QStringList out;
    for (const auto &line : m_sink->snapshot()) {
        if (line.error)
            out << line.message;
    }
    return out;
}

void LogCapture::clear()
{
    m_sink->clear();
}

} // namespace sorvel::test

#include "services/HttpClient.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

namespace sorvel::test {

QByteArray fixture(const QString &relativePath)
{
    QFile file(QStringLiteral(SORVEL_FIXTURES_DIR "/") + relativePath);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "missing fixture " << relativePath.toStdString();
        return {};
    }
    return file.readAll();
}

namespace {

QJsonValue mutateValue(const QJsonValue &node, QStringList steps, const std::optional<QJsonValue> &value)
{
    static const QRegularExpression indexStep(QStringLiteral("^\\[(\\d+)\\]$"));
    const QString step = steps.takeFirst();
    const auto index = indexStep.match(step);
    if (index.hasMatch()) {
        QJsonArray array = node.toArray();
        const int i = index.captured(1).toInt();
        if (steps.isEmpty()) {
            if (value)
                array[i] = *value;
            else
                array.removeAt(i);
        } else {
            array[i] = mutateValue(array.at(i), steps, value);
        }
        return array;
    }
    QJsonObject object = node.toObject();
    if (steps.isEmpty()) {
        if (value)
            object[step] = *value;
        else
            object.remove(step);
    } else {
        object[step] = mutateValue(object.value(step), steps, value);
    }
    return object;
}

} // namespace

QByteArray mutateJson(const QByteArray &json, const QString &path, std::optional<QJsonValue> value)
{
    // "a.b[0].c" -> a, b, [0], c
    QStringList steps;
    static const QRegularExpression token(QStringLiteral("[^.\\[\\]]+|\\[\\d+\\]"));
    for (auto it = token.globalMatch(path); it.hasNext();)
        steps << it.next().captured(0);
    const QJsonDocument document = QJsonDocument::fromJson(json);
    const QJsonValue root = document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
    const QJsonValue mutated = mutateValue(root, steps, value);
    return mutated.isArray() ? QJsonDocument(mutated.toArray()).toJson() : QJsonDocument(mutated.toObject()).toJson();
}

QByteArray captureStandardOutput(const std::function<void()> &work)
{
    QTemporaryFile file;
    if (!file.open())
        return {};
    std::fflush(stdout);
    const int saved = ::dup(STDOUT_FILENO);
    ::dup2(file.handle(), STDOUT_FILENO);
    work();
    std::fflush(stdout);
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    file.seek(0);
    return file.readAll();
}

bool waitUntil(const std::function<bool()> &predicate, int timeoutMs)
{
    return QTest::qWaitFor(predicate, timeoutMs);
}

bool settle(int timeoutMs)
{
    return net::waitForPendingRequests(timeoutMs);
}

void ProviderTest::SetUp()
{
    ASSERT_TRUE(server.start());
    previousConfig = ServiceConfig::current();
    previousTimeout = net::transferTimeout();
    ServiceConfig config;
    config.kakaoRestKey = QString::fromLatin1(kKakaoKey);
    config.openWeatherAppId = QString::fromLatin1(kOpenWeatherAppId);
    config.portalServiceKey = QString::fromLatin1(kPortalKey);
    config.kakaoBaseUrl = server.baseUrl();
    config.airKoreaBaseUrl = server.baseUrl() + QStringLiteral("/openapi/services/rest");
    config.portalBaseUrl = server.baseUrl();
    config.openWeatherBaseUrl = server.baseUrl();
    config.openWeatherIconBaseUrl = server.baseUrl();
    ServiceConfig::setCurrent(config);
    net::setTransferTimeout(1500);
    log = std::make_unique<LogCapture>();
    failures.clear();
    failureConnection = QObject::connect(&services::FailureCenter::instance(), &services::FailureCenter::failed,
                                         [this](const services::Failure &failure) { failures.append(failure); });
}

ProviderTest::Outcome ProviderTest::exchange(const QString &path, const fake::FakeProviderServer::Reply &reply,
                                             const std::function<void(std::function<void()>)> &call)
{
    server.setReply(path, reply);
    log->clear();
    failures.clear();
    services::quota::reset(); // one exchange is not paused by another's daily limit
    services::quota::setRetryPauseMs(50);
    Outcome outcome;
    call([&outcome] { ++outcome.calls; });
    EXPECT_TRUE(settle());
    outcome.lines = log->messages();
    outcome.errors = log->errors();
    outcome.failures = failures;
    return outcome;
}

void ProviderTest::TearDown()
{
    settle(3000);
    QObject::disconnect(failureConnection);
    log.reset();
    net::setTransferTimeout(previousTimeout);
    ServiceConfig::setCurrent(previousConfig);
}

void serveRefresh(fake::FakeProviderServer &server, const QHash<QString, fake::FakeProviderServer::Reply> &overrides,
                  const std::function<QByteArray(const QByteArray &, bool)> &reshape)
{
    using Reply = fake::FakeProviderServer::Reply;
    static const std::tuple<const char *, const char *, bool> routes[] = { // path, fixture, JSON
        {"/v2/local/geo/transcoord.json", "kakao/transcoord.json", true},
        {"/v2/local/geo/coord2regioncode.json", "kakao/coord2regioncode.json", true},
        {"/v2/local/geo/coord2address.json", "kakao/coord2address.json", true},
        {"/data/2.5/weather", "openweather/seoul.json", true},
        {"/openapi/services/rest/MsrstnInfoInqireSvc/getNearbyMsrstnList", "airkorea/nearby.xml", false},
        {"/openapi/services/rest/ArpltnInforInqireSvc/getMsrstnAcctoRltmMesureDnsty", "airkorea/realtime.xml", false},
        {"/1480523/MetalMeasuringResultService/MetalService", "portal/metal.json", true},
        {"/1360000/HealthWthrIdxService/getFoodPoisoningIdx", "portal/foodpoisoning.json", true},
        {"/1360000/HealthWthrIdxService/getColdIdx", "portal/foodpoisoning.json", true},
        {"/B500001/rwis/waterQuality/list", "portal/waterquality.json", true},
        {"/1360000/LivingWthrIdxServiceV5/getUVIdxV5", "portal/uv.json", true},
        {"/1360000/HealthWthrIdxServiceV3/getOakPollenRiskIdxV3", "portal/pollen-oak.json", true},
        {"/1360000/HealthWthrIdxServiceV3/getPinePollenRiskIdxV3", "portal/pollen-oak.json", true},
        {"/1360000/HealthWthrIdxServiceV3/getWeedsPollenRiskndxV3", "portal/pollen-oak.json", true},
        {"/openapi/services/rest/ArpltnInforInqireSvc/getMinuDustFrcstDspth", "airkorea/forecast-daily.json", true},
        {"/openapi/services/rest/ArpltnInforInqireSvc/getMinuDustWeekFrcstDspth", "airkorea/forecast-weekly.json", true},
        {"/openapi/services/rest/UlfptcaAlarmInqireSvc/getUlfptcaAlarmInfo", "airkorea/advisories.json", true},
        // No weather warning announced (code 03): the tests that need one set it.
        {"/1360000/WthrWrnInfoService/getPwnCd", "kma/no-data.json", true},
        {"/1360000/VilageFcstInfoService_2.0/getUltraSrtNcst", "kma/ultra-srt-ncst.json", true},
        {"/1360000/VilageFcstInfoService_2.0/getUltraSrtFcst", "kma/ultra-srt-fcst.json", true},
        {"/1360000/VilageFcstInfoService_2.0/getVilageFcst", "kma/vilage-fcst.json", true},
        {"/1360000/MidFcstInfoService/getMidLandFcst", "kma/mid-land-0600.json", true},
        {"/1360000/MidFcstInfoService/getMidTa", "kma/mid-ta-0600.json", true},
        // No quake and no typhoon in the days asked (code 03): the tests that need one set it.
        {"/1360000/EqkInfoService/getEqkMsg", "kma/no-data.json", true},
        {"/1360000/TyphoonInfoService/getTyphoonInfo", "kma/no-data.json", true},
    };
    for (const auto &[path, file, json] : routes) {
        const QString route = QString::fromLatin1(path);
        if (const auto it = overrides.constFind(route); it != overrides.constEnd()) {
            server.setReply(route, *it);
            continue;
        }
        QByteArray body = fixture(QString::fromLatin1(file));
        if (reshape)
            body = reshape(body, json);
        server.setReply(route, json ? Reply::json(body) : Reply::xml(body));
    }
}

} // namespace sorvel::test
