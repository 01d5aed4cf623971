// SPDX-License-Identifier: GPL-3.0-or-later
// Requests counted per service and day, the pause after a daily limit, the one retry after a
// per-second limit: over real HTTP against the fake provider.
#include "core/Clock.h"
#include "services/Quota.h"

#include "support/ClientCalls.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace sorvel {
namespace {

using Reply = fake::FakeProviderServer::Reply;

class QuotaTest : public test::ClientCallTest
{
protected:
    void SetUp() override
    {
        ClientCallTest::SetUp();
        Clock::setFixed(QDateTime(QDate(2026, 12, 14), QTime(14, 7), Clock::seoulZone()));
    }
    void TearDown() override
    {
        Clock::release();
        services::quota::reset();
        ClientCallTest::TearDown();
    }
    const QByteArray nearbyOk = test::fixture(QStringLiteral("airkorea/nearby.xml"));
};

TEST_F(QuotaTest, TooManyRequestsIsAskedOnceMore)
{
    const struct {
        const char *name;
        Reply first;
        Reply second;
        bool works;
        const char *code;
    } cases[] = {
        {"429, then the reply", Reply::empty(429), Reply::xml(nearbyOk), true, ""},
        {"23, then the reply", Reply::xml(test::fixture(QStringLiteral("portal/error-23.xml"))), Reply::xml(nearbyOk), true, ""},
        {"429 twice", Reply::empty(429), Reply::empty(429), false, "429"},
        // A daily limit is not asked again within the day, let alone within the second.
        {"22", Reply::xml(test::fixture(QStringLiteral("portal/error-22.xml"))), Reply::xml(nearbyOk), false, "22"},
    };
    for (const auto &c : cases) {
        server.clearRequests();
        server.enqueueReply(kNearbyPath, c.first);
        const Outcome outcome = nearby(c.second);
        const bool once = std::string_view(c.code) == "22";
        EXPECT_EQ(server.requestsTo(kNearbyPath).size(), once ? 1 : 2) << c.name;
        EXPECT_EQ(outcome.calls, c.works ? 1 : 0) << c.name;
        if (!c.works) {
            ASSERT_EQ(outcome.failures.size(), 1) << c.name;
            EXPECT_EQ(outcome.failures.front().code, QString::fromLatin1(c.code)) << c.name;
        }
        EXPECT_EQ(outcome.lines.filter(QStringLiteral("Retry, Too Many Requests")).size(), once ? 0 : 1) << c.name;
        EXPECT_EQ(services::quota::today().value(QStringLiteral("airkorea")), once ? 1 : 2) << c.name;
    }
}

TEST_F(QuotaTest, DailyLimitPausesTheServiceUntilMidnightInSeoul)
{
    nearby(Reply::xml(test::fixture(QStringLiteral("portal/error-22.xml"))));
    ASSERT_TRUE(services::quota::isPaused(services::Service::AirKorea));
    EXPECT_FALSE(services::quota::isPaused(services::Service::Metal));

    // The rest of the day nothing is sent, and the outcome says when it is asked again.
    const auto ask = [this] {
        std::optional<services::Failure> failure;
        bool done = false;
        MsrstnInfoInqireSvc::getNearbyMsrstnList(ServiceConfig::current(), 198056.3, 451430.1, [&](auto reply) {
            done = true;
            if (!reply)
                failure = reply.failure();
        });
        test::waitUntil([&] { return done; });
        return failure;
    };
    server.clearRequests();
    Clock::setFixed(QDateTime(QDate(2026, 12, 14), QTime(23, 59), Clock::seoulZone()));
    const auto paused = ask();
    ASSERT_TRUE(paused);
    EXPECT_EQ(paused->reason, QStringLiteral("오늘 호출 한도를 넘었습니다 · 자정 이후 다시 요청합니다"));
    EXPECT_EQ(paused->code, QStringLiteral("22"));
    EXPECT_TRUE(server.requestsTo(kNearbyPath).isEmpty());
    // Other services are asked as usual.
    EXPECT_EQ(metal(Reply::json(test::fixture(QStringLiteral("portal/metal.json")))).calls, 1);

    // Midnight in Seoul, whatever the machine's zone: asked again.
    services::quota::reset();
    nearby(Reply::xml(test::fixture(QStringLiteral("portal/error-22.xml"))));
    Clock::setFixed(QDateTime(QDate(2026, 12, 15), QTime(0, 0, 30), Clock::seoulZone()));
    server.setReply(kNearbyPath, Reply::xml(nearbyOk));
    server.clearRequests();
    EXPECT_FALSE(ask());
    EXPECT_EQ(server.requestsTo(kNearbyPath).size(), 1);
}

TEST_F(QuotaTest, CountsAddUpAcrossProcessesAndStartAgainEachDay)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("state/requests.json"));
    const auto process = [&file] {
        services::quota::reset();
        services::quota::setStateFile(file);
    };
    // One process (the tray) sends three requests and saves; another (`--waybar`) two more.
    process();
    for (int i = 0; i < 3; ++i)
        services::quota::count(services::Service::AirKoreaRealtime);
    services::quota::save();
    process();
    EXPECT_EQ(services::quota::today().value(QStringLiteral("airkorea-realtime")), 3);
    services::quota::count(services::Service::AirKoreaRealtime);
    services::quota::count(services::Service::Kakao);
    services::quota::pauseUntilMidnight(services::Service::Metal); // saved at once
    services::quota::save();
    process();
    EXPECT_EQ(services::quota::today(), (QMap<QString, int>{{QStringLiteral("airkorea-realtime"), 4}, {QStringLiteral("kakao"), 1}}));
    EXPECT_TRUE(services::quota::isPaused(services::Service::Metal));
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    EXPECT_EQ(QJsonDocument::fromJson(saved.readAll()).object().value(QLatin1String("day")).toString(), QStringLiteral("2026-12-14"));

    // The next day in Seoul starts from nothing, and the pause is over.
    Clock::setFixed(QDateTime(QDate(2026, 12, 15), QTime(0, 1), Clock::seoulZone()));
    process();
    EXPECT_TRUE(services::quota::today().isEmpty());
    EXPECT_FALSE(services::quota::isPaused(services::Service::Metal));

    // A file that is not ours to read is ignored, not trusted.
    QFile::remove(file);
    QFile bad(file);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write(R"({"day":"2026-12-15","counts":{"kakao":"many","airkorea":-4},"paused":[7]})");
    bad.close();
    process();
    EXPECT_TRUE(services::quota::today().isEmpty());

    // Counts at the edge of an int neither wrap when read, added to nor saved back: one past
    // the bound counts as the bound, a fraction is not a count.
    QFile::remove(file);
    QFile huge(file);
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    huge.write(R"({"day":"2026-12-15","counts":{"kakao":2147483647,"airkorea-realtime":1e300,"metal":2.5,"uv":7}})");
    huge.close();
    process();
    const int most = services::quota::today().value(QStringLiteral("kakao"));
    EXPECT_GT(most, 100000);
    EXPECT_EQ(services::quota::today().value(QStringLiteral("airkorea-realtime")), most);
    EXPECT_FALSE(services::quota::today().contains(QStringLiteral("metal")));
    EXPECT_EQ(services::quota::today().value(QStringLiteral("uv")), 7);
    for (int i = 0; i < 3; ++i)
        services::quota::count(services::Service::Kakao);
    EXPECT_EQ(services::quota::today().value(QStringLiteral("kakao")), most);
    services::quota::save();
    process();
    EXPECT_EQ(services::quota::today().value(QStringLiteral("kakao")), most);
    EXPECT_EQ(services::quota::today().value(QStringLiteral("uv")), 7);
}

} // namespace
} // namespace sorvel
