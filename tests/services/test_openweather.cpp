// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/OpenWeather.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace sorvel;
using Reply = fake::FakeProviderServer::Reply;

namespace {

class OpenWeatherClient : public test::ProviderTest
{
protected:
    std::optional<OpenWeather::OpenWeatherResponse> receive(const QByteArray &body)
    {
        server.setReply(QStringLiteral("/data/2.5/weather"), Reply::json(body));
        log->clear();
        std::optional<OpenWeather::OpenWeatherResponse> got;
        OpenWeather::getOpenWeather(ServiceConfig::current(), 37.5665, 126.978, test::onRecord([&](OpenWeather::OpenWeatherResponse r) { got = std::move(r); }));
        EXPECT_TRUE(test::settle());
        return got;
    }
};

const QJsonValue kNull(QJsonValue::Null);

} // namespace

TEST_F(OpenWeatherClient, DecodesTheWholeReply)
{
    const auto w = receive(test::fixture(QStringLiteral("openweather/seoul.json")));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->coord.lat, 37.5665);
    ASSERT_EQ(w->weather.size(), 2);
    EXPECT_EQ(w->weather[0].description, QStringLiteral("실 비"));
    EXPECT_EQ(w->weather[1].icon, QStringLiteral("50d"));
    EXPECT_EQ(w->main.temp, 21.0);
    EXPECT_EQ(w->main.pressure, 1012.0);
    EXPECT_EQ(w->visibility, 10000);
    EXPECT_EQ(w->wind.deg, 180);
    ASSERT_TRUE(w->rain);
    EXPECT_EQ(w->rain->oneHour, 0.25);
    EXPECT_EQ(w->rain->threeHour, std::nullopt);
    EXPECT_FALSE(w->snow);
    EXPECT_EQ(w->sys.message, std::nullopt);
    EXPECT_EQ(w->sys.sunrise, 1623701215);
    EXPECT_EQ(w->timezone, 32400);
    EXPECT_EQ(w->name, QStringLiteral("Seoul"));
}

TEST_F(OpenWeatherClient, StrictFields)
{
    const QByteArray good = test::fixture(QStringLiteral("openweather/seoul.json"));
    const struct {
        const char *path;
        std::optional<QJsonValue> value;
        bool decodes;
    } mutations[] = {
        {"rain", std::nullopt, true},
        {"snow", QJsonValue(QJsonObject{{QStringLiteral("3h"), 1.5}}), true},
        {"sys.message", QJsonValue(0.0123), true},
        {"sys.message", kNull, true},
        {"weather", QJsonValue(QJsonArray()), true},
        {"main.humidity", QJsonValue(78), true},
        {"visibility", std::nullopt, false},
        {"visibility", QJsonValue(10000.5), false},
        {"wind.deg", QJsonValue(180.5), false},
        {"sys.type", std::nullopt, false},
        {"sys.id", std::nullopt, false},
        {"weather[0].icon", kNull, false},
        {"rain.1h", QJsonValue(QStringLiteral("0.25")), false},
        {"cod", QJsonValue(QStringLiteral("200")), false},
        {"coord", std::nullopt, false},
    };
    for (const auto &m : mutations) {
        const auto reply = receive(test::mutateJson(good, QString::fromLatin1(m.path), m.value));
        EXPECT_EQ(reply.has_value(), m.decodes) << m.path;
        const QString expected = m.decodes ? QStringLiteral("[OpenWeather] Success, Receive is Oepn Weather API.")
                                           : QStringLiteral("[OpenWeather] Error, Could't Serialization JSON.");
        EXPECT_EQ(log->messages(), QStringList{expected}) << m.path;
    }
    const auto rejected = receive(test::fixture(QStringLiteral("openweather/error-401.json")));
    EXPECT_FALSE(rejected);
}
