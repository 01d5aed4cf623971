// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QList>
#include <QStringList>

#include <optional>
#include <span>

namespace sorvel {

// Configuration that is not a user setting: service keys, provider base addresses, the
// application id and the donation addresses. Read from $XDG_CONFIG_HOME/sorvel/services.conf
// ("name = value" lines, '#' comments) and overridden by SORVEL_* environment variables.
//
// Keys are secrets: they are never logged or printed, and the file is created with mode 0600.
struct ServiceConfig {
    QString portalServiceKey;   // public data portal key, already percent-encoded, used verbatim
    QString kakaoRestKey;       // sent as "Authorization: KakaoAK <key>"
    QString openWeatherAppId;   // the appid query value

    // Base addresses: scheme, host, optional port and optional path prefix, no trailing slash.
    QString kakaoBaseUrl = QStringLiteral("https://dapi.kakao.com");
    // AirKorea's two operations moved under the data portal (the old host no longer answers).
    QString airKoreaBaseUrl = QStringLiteral("https://apis.data.go.kr/B552584");
    QString portalBaseUrl = QStringLiteral("https://apis.data.go.kr");
    QString openWeatherBaseUrl = QStringLiteral("https://api.openweathermap.org");
    QString openWeatherIconBaseUrl = QStringLiteral("https://openweathermap.org");
    // The UV index operation below the portal's base address (the living-weather index service's
    // V5; its V4 is the earlier version).
    QString uvIndexPath = QStringLiteral("/1360000/LivingWthrIdxServiceV5/getUVIdxV5");
    // The weather service's short-term forecast below the portal's base address: its three
    // operations (getUltraSrtNcst, getUltraSrtFcst, getVilageFcst) follow it.
    QString kmaForecastPath = QStringLiteral("/1360000/VilageFcstInfoService_2.0");
    // The weather service's warnings by warning zone (getPwnCd) below the portal's base address.
    QString kmaWarningPath = QStringLiteral("/1360000/WthrWrnInfoService/getPwnCd");
    // The weather service's mid-term forecast below the portal's base address: its two
    // operations (getMidLandFcst, getMidTa) follow it.
    QString kmaMidtermPath = QStringLiteral("/1360000/MidFcstInfoService");
    // The weather service's earthquake notices (getEqkMsg), and its typhoon bulletins (their two
    // operations, getTyphoonInfo and getTyphoonFcst, follow the path), below the portal's base.
    QString kmaEarthquakePath = QStringLiteral("/1360000/EqkInfoService/getEqkMsg");
    QString kmaTyphoonPath = QStringLiteral("/1360000/TyphoonInfoService");

    QString applicationId = QStringLiteral("kr.sorvel.Sorvel");
    // The remote log collector: "tls://host:port" (or "tcp://host:port" to this machine); empty:
    // off. Its CA file (empty: the system's trust store), and the client certificate and key
    // with which the collector may authenticate this application.
    QString logCollector;
    QString logCollectorCa;
    QString logCollectorCert;
    QString logCollectorKey;
    QString donationUrl;
    QString donationImageUrl;

    // Set by the embedded demo provider: the keys and addresses above are its made-up ones.
    bool demo = false;

    // One row per setting: the name in the file, the environment variable, the field, and
    // whether the value is a secret, a base address or a plain text.
    enum class Kind { Secret, BaseUrl, Path, Text };
    struct Field {
        const char *fileName;
        const char *environment;
        QString ServiceConfig::*member;
        Kind kind;
    };
    static std::span<const Field> fields();

    // The file, then the environment. Problems (unreadable file, malformed line, bad base
    // address) are logged by file name and line, never with a value, and leave the default.
    static ServiceConfig load(const QString &filePath);
    static QString defaultFilePath();

    // Creates the file with commented placeholders and mode 0600 when there is none.
    static bool writeTemplateIfMissing(const QString &filePath);

    // Writes settings into the file (by their file names), keeping its other lines and comments:
    // an existing line or commented placeholder of the name is replaced, others are appended.
    // The file stays owner-only. Values must be one word (no blanks, '#' or line breaks).
    static bool saveValues(const QString &filePath, const QList<std::pair<QString, QString>> &values);

    // The configuration of this process (thread-safe copy); initially the defaults. It is read
    // where the process starts and its providers change (the start, the demo, saved keys);
    // everything else is given the providers it asks.
    static ServiceConfig current();
    // The configuration's secrets (its non-empty Secret fields), and the current one's, which no
    // text that leaves the process may carry, whoever was given them.
    QStringList secrets() const;
    static QStringList secretsInUse() { return current().secrets(); }
    static void setCurrent(const ServiceConfig &config);

    // The key's value, or nothing and one error line naming the setting (not the value). Within
    // a round (one dashboard refresh) the line for a key is written once, however many requests
    // need that key; outside a round, once per call.
    std::optional<QString> requireKey(const QString ServiceConfig::*member) const;
    static void beginKeyLineRound();
    static void endKeyLineRound();
    // That line.
    static QString missingKeyLine(const QString ServiceConfig::*member);
    // The row of a setting, or nullptr.
    static const Field *field(const QString ServiceConfig::*member);
};

// A base address as the configuration accepts it: http or https, a host, an optional port and
// path, no query or fragment. The text is returned without trailing slashes.
std::optional<QString> normalizeBaseUrl(const QString &text);

} // namespace sorvel
