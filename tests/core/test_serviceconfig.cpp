// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ServiceConfig.h"

#include "support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace sorvel;

namespace {

// Sets or clears environment variables for one test, and restores them afterwards.
class ScopedEnvironment
{
public:
    ~ScopedEnvironment()
    {
        for (const auto &[name, value] : m_saved) {
            if (value)
                qputenv(name.constData(), *value);
            else
                qunsetenv(name.constData());
        }
    }
    void set(const char *name, const QByteArray &value)
    {
        save(name);
        qputenv(name, value);
    }
    void clearAll()
    {
        for (const auto &field : ServiceConfig::fields()) {
            save(field.environment);
            qunsetenv(field.environment);
        }
    }

private:
    void save(const char *name)
    {
        m_saved.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
    }
    std::vector<std::pair<QByteArray, std::optional<QByteArray>>> m_saved;
};

void writeFile(const QString &path, const QByteArray &text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

TEST(ServiceConfig, DefaultsAreThePublicHosts)
{
    ScopedEnvironment env;
    env.clearAll();
    const ServiceConfig config = ServiceConfig::load(QStringLiteral("/nonexistent/services.conf"));
    EXPECT_EQ(config.kakaoBaseUrl, QStringLiteral("https://dapi.kakao.com"));
    EXPECT_EQ(config.airKoreaBaseUrl, QStringLiteral("https://apis.data.go.kr/B552584"));
    EXPECT_EQ(config.portalBaseUrl, QStringLiteral("https://apis.data.go.kr"));
    EXPECT_EQ(config.openWeatherBaseUrl, QStringLiteral("https://api.openweathermap.org"));
    EXPECT_EQ(config.openWeatherIconBaseUrl, QStringLiteral("https://openweathermap.org"));
    EXPECT_TRUE(config.portalServiceKey.isEmpty());
    EXPECT_TRUE(config.donationUrl.isEmpty());
}

TEST(ServiceConfig, FileThenEnvironment)
{
    ScopedEnvironment env;
    env.clearAll();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("services.conf"));
    writeFile(path, "# comment\n[keys]\n"
                    "portal_service_key = abc%2Bdef%3D%3D   # made-up\n"
                    "kakao_rest_key=\"0123456789abcdef0123456789abcdef\"\n"
                    "kakao_base_url = http://127.0.0.1:8123/\n"
                    "airkorea_base_url = http://openapi.airkorea.or.kr/openapi/services/rest\n");
    env.set("SORVEL_KAKAO_BASE_URL", "http://127.0.0.1:9999");
    env.set("SORVEL_OPENWEATHER_APPID", "fedcba9876543210fedcba9876543210");

    test::LogCapture log;
    const ServiceConfig config = ServiceConfig::load(path);
    EXPECT_EQ(config.portalServiceKey, QStringLiteral("abc%2Bdef%3D%3D"));
    EXPECT_EQ(config.kakaoRestKey, QStringLiteral("0123456789abcdef0123456789abcdef"));
    EXPECT_EQ(config.kakaoBaseUrl, QStringLiteral("http://127.0.0.1:9999"));
    EXPECT_EQ(config.airKoreaBaseUrl, QStringLiteral("http://openapi.airkorea.or.kr/openapi/services/rest")); // the old home stays settable
    EXPECT_EQ(config.openWeatherAppId, QStringLiteral("fedcba9876543210fedcba9876543210"));
    EXPECT_TRUE(log.lines().empty());
}

// Bad lines are reported by file and line, never with their value; good lines still count.
TEST(ServiceConfig, MalformedLinesKeepTheRest)
{
    ScopedEnvironment env;
    env.clearAll();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("services.conf"));
    writeFile(path, "this line has no equals sign\n"
                    "unknown_setting = secret-value-1\n"
                    "portal_base_url = ftp://example.org\n"
                    "openweather_appid = made-up-appid\n");
    test::LogCapture log;
    const ServiceConfig config = ServiceConfig::load(path);
    EXPECT_EQ(config.openWeatherAppId, QStringLiteral("made-up-appid"));
    EXPECT_EQ(config.portalBaseUrl, QStringLiteral("https://apis.data.go.kr"));
    const QStringList errors = log.errors();
    ASSERT_EQ(errors.size(), 3);
    EXPECT_TRUE(errors[0].contains(path + QStringLiteral(" line 1")));
    EXPECT_TRUE(errors[1].contains(QStringLiteral(" line 2")));
    EXPECT_TRUE(errors[2].contains(QStringLiteral("portal_base_url")));
    for (const QString &line : errors) {
        EXPECT_FALSE(line.contains(QStringLiteral("secret-value-1")));
        EXPECT_FALSE(line.contains(QStringLiteral("ftp://")));
    }
}

TEST(ServiceConfig, TemplateIsPrivateAndLoadsAsDefaults)
{
    ScopedEnvironment env;
    env.clearAll();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sub/services.conf"));
    ASSERT_TRUE(ServiceConfig::writeTemplateIfMissing(path));
    const auto mode = QFile::permissions(path);
    EXPECT_EQ(mode & (QFileDevice::ReadOwner | QFileDevice::WriteOwner), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(mode & 0x0077, 0) << "readable by others";
    test::LogCapture log;
    const ServiceConfig config = ServiceConfig::load(path);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(config.kakaoBaseUrl, ServiceConfig().kakaoBaseUrl);
    // A second call leaves the user's file alone.
    writeFile(path, "kakao_rest_key = mine\n");
    ASSERT_TRUE(ServiceConfig::writeTemplateIfMissing(path));
    EXPECT_EQ(ServiceConfig::load(path).kakaoRestKey, QStringLiteral("mine"));
}

TEST(ServiceConfig, MissingKeyIsNamedNotShown)
{
    ServiceConfig config;
    config.kakaoRestKey = QStringLiteral("made-up-kakao-key");
    ServiceConfig::setCurrent(config);
    test::LogCapture log;
    EXPECT_EQ(ServiceConfig::current().requireKey(&ServiceConfig::kakaoRestKey), QStringLiteral("made-up-kakao-key"));
    EXPECT_EQ(ServiceConfig::current().requireKey(&ServiceConfig::portalServiceKey), std::nullopt);
    ASSERT_EQ(log.errors().size(), 1);
    EXPECT_TRUE(log.errors().front().contains(QStringLiteral("portal_service_key")));
    EXPECT_TRUE(log.errors().front().contains(QStringLiteral("SORVEL_PORTAL_SERVICE_KEY")));
    ServiceConfig::setCurrent(ServiceConfig());
}

// A file of junk names its first bad lines and counts the rest; a file far larger than any
// configuration is not read at all.
TEST(ServiceConfig, JunkDoesNotFloodTheLog)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("services.conf"));
    QByteArray junk = "kakao_rest_key = made-up-kakao-key\n";
    for (int i = 0; i < 10000; ++i)
        junk += "garbage line " + QByteArray::number(i) + "\n";
    writeFile(path, junk);
    test::LogCapture log;
    EXPECT_EQ(ServiceConfig::load(path).kakaoRestKey, QStringLiteral("made-up-kakao-key"));
    ASSERT_EQ(log.errors().size(), 4);
    EXPECT_TRUE(log.errors().last().contains(QStringLiteral("9997 more lines")));

    log.clear();
    writeFile(path, "kakao_rest_key = made-up-kakao-key\n" + QByteArray(2 * 1024 * 1024, '#'));
    EXPECT_EQ(ServiceConfig::load(path).kakaoRestKey, QString());
    ASSERT_EQ(log.errors().size(), 1);
    EXPECT_TRUE(log.errors().front().contains(QStringLiteral("larger than")));
}
