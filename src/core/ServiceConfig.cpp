// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ServiceConfig.h"

#include "core/Log.h"
#include "core/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>

namespace sorvel {

namespace {
const ServiceConfig::Field kFields[] = {
    {"portal_service_key", "SORVEL_PORTAL_SERVICE_KEY", &ServiceConfig::portalServiceKey, ServiceConfig::Kind::Secret},
    {"kakao_rest_key", "SORVEL_KAKAO_REST_KEY", &ServiceConfig::kakaoRestKey, ServiceConfig::Kind::Secret},
    {"openweather_appid", "SORVEL_OPENWEATHER_APPID", &ServiceConfig::openWeatherAppId, ServiceConfig::Kind::Secret},
    {"kakao_base_url", "SORVEL_KAKAO_BASE_URL", &ServiceConfig::kakaoBaseUrl, ServiceConfig::Kind::BaseUrl},
    {"airkorea_base_url", "SORVEL_AIRKOREA_BASE_URL", &ServiceConfig::airKoreaBaseUrl, ServiceConfig::Kind::BaseUrl},
    {"portal_base_url", "SORVEL_PORTAL_BASE_URL", &ServiceConfig::portalBaseUrl, ServiceConfig::Kind::BaseUrl},
    {"openweather_base_url", "SORVEL_OPENWEATHER_BASE_URL", &ServiceConfig::openWeatherBaseUrl, ServiceConfig::Kind::BaseUrl},
    {"openweather_icon_base_url", "SORVEL_OPENWEATHER_ICON_BASE_URL", &ServiceConfig::openWeatherIconBaseUrl,
     ServiceConfig::Kind::BaseUrl},
    {"uv_index_path", "SORVEL_UV_INDEX_PATH", &ServiceConfig::uvIndexPath, ServiceConfig::Kind::Path},
    {"kma_forecast_path", "SORVEL_KMA_FORECAST_PATH", &ServiceConfig::kmaForecastPath, ServiceConfig::Kind::Path},
    {"kma_warning_path", "SORVEL_KMA_WARNING_PATH", &ServiceConfig::kmaWarningPath, ServiceConfig::Kind::Path},
    {"kma_midterm_path", "SORVEL_KMA_MIDTERM_PATH", &ServiceConfig::kmaMidtermPath, ServiceConfig::Kind::Path},
    {"kma_earthquake_path", "SORVEL_KMA_EARTHQUAKE_PATH", &ServiceConfig::kmaEarthquakePath, ServiceConfig::Kind::Path},
    {"kma_typhoon_path", "SORVEL_KMA_TYPHOON_PATH", &ServiceConfig::kmaTyphoonPath, ServiceConfig::Kind::Path},
    {"application_id", "SORVEL_APPLICATION_ID", &ServiceConfig::applicationId, ServiceConfig::Kind::Text},
    {"log_collector", "SORVEL_LOG_COLLECTOR", &ServiceConfig::logCollector, ServiceConfig::Kind::Text},
    {"log_collector_ca", "SORVEL_LOG_COLLECTOR_CA", &ServiceConfig::logCollectorCa, ServiceConfig::Kind::Text},
    {"log_collector_cert", "SORVEL_LOG_COLLECTOR_CERT", &ServiceConfig::logCollectorCert, ServiceConfig::Kind::Text},
    {"log_collector_key", "SORVEL_LOG_COLLECTOR_KEY", &ServiceConfig::logCollectorKey, ServiceConfig::Kind::Text},
    {"donation_url", "SORVEL_DONATION_URL", &ServiceConfig::donationUrl, ServiceConfig::Kind::BaseUrl},
    {"donation_image_url", "SORVEL_DONATION_IMAGE_URL", &ServiceConfig::donationImageUrl, ServiceConfig::Kind::BaseUrl},
};
} // namespace

std::span<const ServiceConfig::Field> ServiceConfig::fields()
{
    return kFields;
}

namespace {

// The file holds a dozen short lines; one this large is not the user's configuration.
constexpr qint64 kLargestFile = 1024 * 1024;
// How many unknown lines of one file are named in the log before they are only counted.
constexpr int kNamedUnknownLines = 3;

QMutex g_currentMutex;
ServiceConfig &currentStorage()
{
    static ServiceConfig config;
    return config;
}

const ServiceConfig::Field *fieldByFileName(QStringView name)
{
    for (const auto &field : kFields) {
        if (name == QLatin1String(field.fileName))
            return &field;
    }
    return nullptr;
}

// Applies one value; a bad base address keeps the default. "where" names the source.
// An operation path appended to a base address: it may only name a path on that host (no query,
// no "..", no other host).
bool isOperationPath(const QString &path)
{
    static const QRegularExpression shape(QStringLiteral("^(/[A-Za-z0-9_.-]+)+$"));
    return shape.match(path).hasMatch() && !path.contains(QLatin1String("/../")) && !path.endsWith(QLatin1String("/.."));
}

void apply(ServiceConfig &config, const ServiceConfig::Field &field, const QString &value, const QString &where)
{
    if (field.kind == ServiceConfig::Kind::BaseUrl && !value.isEmpty()) {
        const auto url = normalizeBaseUrl(value);
        if (!url) {
            SV_ERROR(QStringLiteral("[ServiceConfig] Error, %1: %2 is not an http or https address; the default is used.")
                         .arg(where, QLatin1String(field.fileName)));
            return;
        }
        config.*field.member = *url;
        return;
    }
    if (field.kind == ServiceConfig::Kind::Path && !isOperationPath(value)) {
        SV_ERROR(QStringLiteral("[ServiceConfig] Error, %1: %2 is not a path of letters, digits and /._-; the default is used.")
                     .arg(where, QLatin1String(field.fileName)));
        return;
    }
    config.*field.member = value;
}

// "value   # comment" -> "value"; quotes keep a value's blanks.
QString cleanValue(QString value)
{
    static const QRegularExpression inlineComment(QStringLiteral("\\s+#.*$"));
    value.remove(inlineComment);
    value = value.trimmed();
    if (value.size() >= 2 && ((value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
                              || (value.startsWith(QLatin1Char('\'')) && value.endsWith(QLatin1Char('\''))))) {
        value = value.mid(1, value.size() - 2);
    }
    return value;
}

} // namespace

std::optional<QString> normalizeBaseUrl(const QString &text)
{
    QString trimmed = text.trimmed();
    while (trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    const QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))
        || url.host().isEmpty() || url.hasQuery() || url.hasFragment() || !url.userInfo().isEmpty()) {
        return std::nullopt;
    }
    return trimmed;
}

QString ServiceConfig::defaultFilePath()
{
    return configDir() + QStringLiteral("/services.conf");
}

ServiceConfig ServiceConfig::load(const QString &filePath)
{
    ServiceConfig config;
    QFile file(filePath);
    if (const PathKind kind = pathKind(filePath); kind != PathKind::Missing) {
        if (kind == PathKind::Other) {
            // A FIFO would block the start in open(), a device would never end.
            SV_ERROR(QStringLiteral("[ServiceConfig] Error, %1 is not a regular file; it is not read and the defaults are used.")
                         .arg(filePath));
        } else if (file.size() > kLargestFile) {
            SV_ERROR(QStringLiteral("[ServiceConfig] Error, %1 is larger than %2 bytes; it is not read and the defaults are used.")
                         .arg(filePath)
                         .arg(kLargestFile));
        } else if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            SV_ERROR(QStringLiteral("[ServiceConfig] Error, Could not read %1; using the defaults.").arg(filePath));
        } else {
            int lineNumber = 0;
            int unknown = 0;
            while (!file.atEnd()) {
                ++lineNumber;
                const QString line = QString::fromUtf8(file.readLine()).trimmed();
                if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';'))
                    || (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']')))) {
                    continue;
                }
                const auto eq = line.indexOf(QLatin1Char('='));
                const QString where = QStringLiteral("%1 line %2").arg(filePath).arg(lineNumber);
                const Field *field = eq > 0 ? fieldByFileName(QStringView(line).left(eq).trimmed()) : nullptr;
                if (!field) {
                    // The first few are named; a file of junk must not flood the log.
                    if (++unknown <= kNamedUnknownLines)
                        SV_ERROR(QStringLiteral("[ServiceConfig] Error, %1 is not a known \"name = value\" setting; it is ignored.")
                                     .arg(where));
                    continue;
                }
                apply(config, *field, cleanValue(line.mid(eq + 1)), where);
            }
            if (unknown > kNamedUnknownLines)
                SV_ERROR(QStringLiteral("[ServiceConfig] Error, %1 has %2 more lines that are not known settings; they are ignored.")
                             .arg(filePath)
                             .arg(unknown - kNamedUnknownLines));
        }
    }
    for (const auto &field : kFields) {
        if (qEnvironmentVariableIsSet(field.environment))
            apply(config, field, qEnvironmentVariable(field.environment).trimmed(),
                  QString::fromLatin1(field.environment));
    }
    return config;
}

bool ServiceConfig::writeTemplateIfMissing(const QString &filePath)
{
    if (QFileInfo::exists(filePath))
        return true;
    if (!QDir().mkpath(QFileInfo(filePath).absolutePath()))
        return false;
    QFile file(filePath);
    // Created owner-only from the start: the file is meant to hold the service keys.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Text,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        return false;
    }
    const ServiceConfig defaults;
    QByteArray text =
        "# Sorvel service configuration. Lines are \"name = value\"; '#' starts a comment.\n"
        "# Each setting can be overridden by the environment variable named beside it.\n"
        "# Keep this file private (mode 0600): it holds your service keys.\n\n"
        "# Public data portal (data.go.kr) service key, in the encoded form the portal shows.\n"
        "# portal_service_key =              # SORVEL_PORTAL_SERVICE_KEY\n"
        "# Kakao Developers REST API key.\n"
        "# kakao_rest_key =                  # SORVEL_KAKAO_REST_KEY\n"
        "# OpenWeatherMap API key (app id).\n"
        "# openweather_appid =               # SORVEL_OPENWEATHER_APPID\n\n"
        "# Provider base addresses (scheme, host, optional port and path prefix, no trailing slash).\n";
    for (const auto &field : kFields) {
        if (field.kind == Kind::Secret)
            continue;
        text += "# " + QByteArray(field.fileName) + " = " + (defaults.*field.member).toUtf8() + "    # "
                + field.environment + "\n";
    }
    return file.write(text) == text.size();
}

bool ServiceConfig::saveValues(const QString &filePath, const QList<std::pair<QString, QString>> &values)
{
    for (const auto &[name, value] : values) {
        if (!fieldByFileName(name) || value.contains(QRegularExpression(QStringLiteral("[\\s#]"))))
            return false;
    }
    if (!writeTemplateIfMissing(filePath))
        return false;
    QFile in(filePath);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QStringList lines = QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'));
    in.close();
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (const auto &[name, value] : values) {
        const QRegularExpression setting(QStringLiteral("^\\s*#?\\s*%1\\s*=").arg(QRegularExpression::escape(name)));
        const QString line = name + QStringLiteral(" = ") + value;
        // An active line wins over a commented placeholder.
        qsizetype at = -1;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (!setting.match(lines[i]).hasMatch())
                continue;
            if (!lines[i].trimmed().startsWith(QLatin1Char('#'))) {
                at = i;
                break;
            }
            if (at < 0)
                at = i;
        }
        if (at >= 0)
            lines[at] = line;
        else
            lines << line;
    }
    QSaveFile out(filePath);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    out.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    return out.commit() && QFile::setPermissions(filePath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QStringList ServiceConfig::secrets() const
{
    QStringList out;
    for (const Field &field : fields()) {
        if (field.kind == Kind::Secret && !(this->*field.member).isEmpty())
            out << this->*field.member;
    }
    return out;
}

ServiceConfig ServiceConfig::current()
{
    QMutexLocker lock(&g_currentMutex);
    return currentStorage();
}

void ServiceConfig::setCurrent(const ServiceConfig &config)
{
    // No line of the log carries a key, whatever formats it.
    log::setSecrets(config.secrets());
    QMutexLocker lock(&g_currentMutex);
    currentStorage() = config;
}

const ServiceConfig::Field *ServiceConfig::field(const QString ServiceConfig::*member)
{
    for (const auto &row : kFields) {
        if (row.member == member)
            return &row;
    }
    return nullptr;
}

QString ServiceConfig::missingKeyLine(const QString ServiceConfig::*member)
{
    const Field *row = field(member);
    if (!row)
        return {};
    return QStringLiteral("[ServiceConfig] Error, The service key %1 is not set; set it in %2 or in %3.")
        .arg(QLatin1String(row->fileName), defaultFilePath(), QLatin1String(row->environment));
}

namespace {
QMutex g_roundMutex;
bool g_roundOpen = false;
QSet<const void *> g_keyLinesThisRound; // the fields whose line this round has written
} // namespace

void ServiceConfig::beginKeyLineRound()
{
    QMutexLocker lock(&g_roundMutex);
    g_roundOpen = true;
    g_keyLinesThisRound.clear();
}

void ServiceConfig::endKeyLineRound()
{
    QMutexLocker lock(&g_roundMutex);
    g_roundOpen = false;
    g_keyLinesThisRound.clear();
}

std::optional<QString> ServiceConfig::requireKey(const QString ServiceConfig::*member) const
{
    const QString value = this->*member;
    if (!value.isEmpty())
        return value;
    const Field *row = field(member);
    if (!row)
        return std::nullopt;
    {
        QMutexLocker lock(&g_roundMutex);
        if (g_roundOpen && g_keyLinesThisRound.contains(row))
            return std::nullopt;
        if (g_roundOpen)
            g_keyLinesThisRound.insert(row);
    }
    SV_ERROR(missingKeyLine(member));
    return std::nullopt;
}

} // namespace sorvel
