// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/ServiceCall.h"

#include "core/DateText.h"
#include "core/UrlText.h"
#include "core/ServiceConfig.h"
#include "services/XmlReader.h"

#include <QJsonObject>

namespace sorvel::services {
namespace {

const QString kSuccess = QStringLiteral("00");

// The portal's JSON envelopes: {"response": {"header": {"resultCode", "resultMsg"}}} and the
// heavy-metal service's {"MetalService": {"header": {"code", "message"}}}; and Kakao's
// {"errorType": ..., "message": ...}.
std::optional<ProviderError> jsonProviderError(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject root = value.toObject();
    const QJsonValue errorType = root.value(QLatin1String("errorType"));
    if (errorType.isString())
        return ProviderError{errorType.toString(), root.value(QLatin1String("message")).toString()};
    for (auto it = root.begin(); it != root.end(); ++it) {
        const QJsonObject header = it.value().toObject().value(QLatin1String("header")).toObject();
        for (const auto &[codeKey, messageKey] : {std::pair{"resultCode", "resultMsg"}, std::pair{"code", "message"}}) {
            const QJsonValue code = header.value(QLatin1String(codeKey));
            if (code.isString() && code.toString() != kSuccess)
                return ProviderError{code.toString(), header.value(QLatin1String(messageKey)).toString()};
        }
    }
    return std::nullopt;
}

// OpenAPI_ServiceResponse / cmmMsgHeader (returnReasonCode, returnAuthMsg, errMsg), which the
// portal sends for key and quota problems whatever format was asked for, and the XML envelope.
std::optional<ProviderError> xmlProviderError(const QByteArray &bytes)
{
    if (!bytes.trimmed().startsWith('<'))
        return std::nullopt;
    const auto document = xml::parse(bytes);
    if (!document)
        return std::nullopt;
    const auto text = [](const xml::Element *parent, const char *name) {
        const xml::Element *child = parent ? parent->child(QLatin1String(name)) : nullptr;
        return child ? child->text.trimmed() : QString();
    };
    if (document->name == QLatin1String("OpenAPI_ServiceResponse")) {
        const xml::Element *header = document->child(QLatin1String("cmmMsgHeader"));
        QString message = text(header, "returnAuthMsg");
        if (message.isEmpty())
            message = text(header, "errMsg");
        return ProviderError{text(header, "returnReasonCode"), message};
    }
    if (document->name == QLatin1String("response")) {
        const xml::Element *header = document->child(QLatin1String("header"));
        const QString code = text(header, "resultCode");
        if (!code.isEmpty() && code != kSuccess)
            return ProviderError{code, text(header, "resultMsg")};
    }
    return std::nullopt;
}

std::optional<ProviderError> providerErrorIn(const QJsonValue &json, const QByteArray &bytes)
{
    if (auto error = jsonProviderError(json))
        return error;
    return xmlProviderError(bytes);
}

} // namespace

std::optional<ProviderError> providerError(const net::Response &response)
{
    return providerErrorIn(response.json, response.bytes);
}

Classified decodingFailure(const net::Response &response, const QString &readerError)
{
    if (auto error = providerError(response))
        return {Failure::Kind::Provider, error->text(), error->code};
    if (response.status >= 400)
        return {Failure::Kind::HttpStatus, QStringLiteral("HTTP %1: %2").arg(response.status).arg(bodyHead(response.bytes)),
                QString::number(response.status)};
    return {Failure::Kind::Decoding, readerError, {}};
}

Failure writeFailure(const CallSite &site, spdlog::level::level_enum level, const char *message, Failure::Kind kind,
                     const QString &detail, const QString &code)
{
    writeLine(site, level, message);
    Failure failure{kind, QString::fromLatin1(site.service), QString::fromLatin1(site.operation), detail,
                    QString::fromUtf8(message), {}, code, {}};
    return report(std::move(failure));
}

Classified exchangeFailure(const net::ExchangeError &error)
{
    // The portal answers key and quota problems with an XML document, also to JSON requests.
    if (!error.body.isEmpty()) {
        if (auto provider = providerErrorIn({}, error.body))
            return {Failure::Kind::Provider, provider->text(), provider->code};
    }
    return {error.kind, error.detail, error.kind == Failure::Kind::HttpStatus ? QString::number(error.status) : QString()};
}

Failure pausedFailure(const CallSite &site)
{
    const QString line = QStringLiteral("[%1] Error, Daily Limit Reached, Not Asked Before Midnight.").arg(QLatin1String(site.service));
    SV_LOG_SITE(spdlog::level::warn, site.file, site.line, site.operation, line);
    return report(Failure{Failure::Kind::Provider, QString::fromLatin1(site.service), QString::fromLatin1(site.operation),
                          QStringLiteral("daily request limit reached earlier today; asked again after midnight (Asia/Seoul)"),
                          line, {}, QStringLiteral("22"), quota::pausedReason()});
}

void writeRetryLine(const CallSite &site)
{
    SV_LOG_SITE(spdlog::level::warn, site.file, site.line, site.operation,
                QStringLiteral("[%1] Retry, Too Many Requests, Asking Once More.").arg(QLatin1String(site.service)));
}

Outcome<QString> requireKey(const CallSite &site, const ServiceConfig &providers, const QString ServiceConfig::*member)
{
    auto key = providers.requireKey(member);
    if (key)
        return *key;
    const ServiceConfig::Field *field = ServiceConfig::field(member);
    return report(Failure{Failure::Kind::MissingKey, QString::fromLatin1(site.service), QString::fromLatin1(site.operation),
                   field ? QString::fromLatin1(field->fileName) : QString(), ServiceConfig::missingKeyLine(member), {}, {}, {}});
}

QString portalKeyForUrl(const QString &key)
{
    if (key.contains(QLatin1Char('%')))
        return key;
    return encodeQueryValue(key).value_or(QString());
}

Outcome<QString> requirePortalKey(const CallSite &site, const ServiceConfig &providers)
{
    const auto key = requireKey(site, providers, &ServiceConfig::portalServiceKey);
    if (!key)
        return key;
    return portalKeyForUrl(*key);
}

Outcome<QByteArray> kakaoAuthorization(const CallSite &site, const ServiceConfig &providers)
{
    const auto key = requireKey(site, providers, &ServiceConfig::kakaoRestKey);
    if (!key)
        return key.failedAs<QByteArray>();
    return QByteArray("KakaoAK ") + key->toUtf8();
}

} // namespace sorvel::services
