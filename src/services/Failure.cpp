// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/Failure.h"

#include "core/Clock.h"
#include "core/ServiceConfig.h"

#include <QCoreApplication>
#include <QSet>
#include <QUrl>

#include <algorithm>

namespace sorvel::services {

QString Failure::kindName(Kind kind)
{
    switch (kind) {
    case Kind::MissingKey: return QStringLiteral("missingKey");
    case Kind::Transport: return QStringLiteral("transport");
    case Kind::HttpStatus: return QStringLiteral("httpStatus");
    case Kind::Decoding: return QStringLiteral("decoding");
    case Kind::Provider: return QStringLiteral("provider");
    }
    return {};
}

QJsonObject Failure::toJson() const
{
    return {
        {QStringLiteral("kind"), kindName(kind)},
        {QStringLiteral("service"), service},
        {QStringLiteral("operation"), operation},
        {QStringLiteral("detail"), detail},
        {QStringLiteral("code"), code.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(code)},
        {QStringLiteral("reason"), reason},
        {QStringLiteral("at"), at.toUTC().toString(Qt::ISODate)},
    };
}

FailureCenter::FailureCenter()
{
    qRegisterMetaType<sorvel::services::Failure>();
}

FailureCenter &FailureCenter::instance()
{
    static FailureCenter *center = new FailureCenter; // lives as long as the process
    return *center;
}

namespace {

// Any run of this many characters of a key is taken for the key.
constexpr qsizetype kKeyRun = 12;

// Every run of kKeyRun or more characters that also occurs in one of the secrets becomes
// "[key]".
QString maskRuns(const QString &text, const QStringList &secrets)
{
    if (text.size() < kKeyRun)
        return text;
    QSet<QStringView> grams;
    for (const QString &secret : secrets) {
        for (qsizetype i = 0; i + kKeyRun <= secret.size(); ++i)
            grams.insert(QStringView(secret).mid(i, kKeyRun));
    }
    QList<bool> covered(text.size(), false);
    bool any = false;
    for (qsizetype i = 0; i + kKeyRun <= text.size(); ++i) {
        if (grams.contains(QStringView(text).mid(i, kKeyRun))) {
            std::fill(covered.begin() + i, covered.begin() + i + kKeyRun, true);
            any = true;
        }
    }
    if (!any)
        return text;
    QString out;
    for (qsizetype i = 0; i < text.size();) {
        if (!covered[i]) {
            out += text[i++];
            continue;
        }
        out += QStringLiteral("[key]");
        while (i < text.size() && covered[i])
            ++i;
    }
    return out;
}

// The text as a reader of its escapes sees it: JSON escapes (a slash, quote, backslash or four
// hex digits after a backslash) and percent escapes in either case undone.
QString unescaped(const QString &text)
{
    QString json;
    json.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('\\') || i + 1 >= text.size()) {
            json += text[i];
            continue;
        }
        const QChar next = text[i + 1];
        if (next == QLatin1Char('u') && i + 5 < text.size()) {
            bool ok = false;
            const ushort code = QStringView(text).mid(i + 2, 4).toUShort(&ok, 16);
            if (ok) {
                json += QChar(code);
                i += 5;
                continue;
            }
        }
        if (next == QLatin1Char('/') || next == QLatin1Char('"') || next == QLatin1Char('\\')) {
            json += next;
            ++i;
            continue;
        }
        json += text[i];
    }
    return QUrl::fromPercentEncoding(json.toUtf8());
}

} // namespace

QString maskKeys(QString text)
{
    QStringList secrets;
    for (const QString &value : ServiceConfig::secretsInUse()) {
        secrets << value;
        // A key may be configured in either form of the portal's; a reply may echo either.
        const QString decoded = QUrl::fromPercentEncoding(value.toUtf8());
        if (decoded != value)
            secrets << decoded;
        const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(value));
        if (encoded != value)
            secrets << encoded;
    }
    // Longest first, so that a key containing another is masked whole.
    std::sort(secrets.begin(), secrets.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &secret : secrets)
        text.replace(secret, QStringLiteral("[key]"));
    // What is left of a key: a piece of it, or a form hidden by escapes (JSON's \/, percent
    // escapes in lower case). The text is kept as it came unless a key hides in its escapes.
    text = maskRuns(text, secrets);
    const QString plain = unescaped(text);
    if (plain != text) {
        const QString masked = maskRuns(plain, secrets);
        if (masked != plain)
            return masked;
    }
    return text;
}

QString bodyHead(const QByteArray &body, int count)
{
    // Keys are masked before the text is cut, so that no part of a key survives the cut; the
    // window read is wide enough to hold any key that starts within the kept characters.
    const qsizetype window = qsizetype(count) * 4 + 1024;
    QString text = maskKeys(QString::fromUtf8(body.left(window)));
    for (QChar &c : text) {
        if (c.category() == QChar::Other_Control || c == QChar::ReplacementCharacter)
            c = QLatin1Char(' ');
    }
    text = text.simplified();
    if (text.size() > count || body.size() > window) {
        text.truncate(count);
        text += QStringLiteral("…");
    }
    return text;
}

namespace {

// The public data portal's result codes (OpenAPI_ServiceResponse returnReasonCode, or an
// envelope's resultCode), as the portal documents them.
struct CodeReason {
    int code;
    const char *reason;
};
constexpr CodeReason kPortalReasons[] = {
    {1, QT_TRANSLATE_NOOP("Failure", "제공 기관의 애플리케이션 오류입니다")},
    {3, QT_TRANSLATE_NOOP("Failure", "해당 자료가 없습니다")},
    {4, QT_TRANSLATE_NOOP("Failure", "제공 기관의 HTTP 오류입니다")},
    {5, QT_TRANSLATE_NOOP("Failure", "제공 기관의 응답 시간이 초과되었습니다")},
    {10, QT_TRANSLATE_NOOP("Failure", "요청 값이 잘못되었습니다")},
    {11, QT_TRANSLATE_NOOP("Failure", "필수 요청 값이 없습니다")},
    {12, QT_TRANSLATE_NOOP("Failure", "제공이 끝난 서비스입니다")},
    {20, QT_TRANSLATE_NOOP("Failure", "활용 신청하지 않은 서비스입니다")},
    {21, QT_TRANSLATE_NOOP("Failure", "일시적으로 사용할 수 없는 서비스 키입니다")},
    {22, QT_TRANSLATE_NOOP("Failure", "오늘 호출 한도를 넘었습니다")},
    {23, QT_TRANSLATE_NOOP("Failure", "초당 호출 한도를 넘었습니다")},
    {30, QT_TRANSLATE_NOOP("Failure", "서비스 키가 등록되지 않았습니다")},
    {31, QT_TRANSLATE_NOOP("Failure", "기한이 끝난 서비스 키입니다")},
    {32, QT_TRANSLATE_NOOP("Failure", "등록되지 않은 IP입니다")},
    {99, QT_TRANSLATE_NOOP("Failure", "알 수 없는 오류입니다")},
};

} // namespace

QString reasonFor(const Failure &failure)
{
    using Kind = Failure::Kind;
    switch (failure.kind) {
    case Kind::MissingKey: return QCoreApplication::translate("Failure", "서비스 키가 설정되지 않았습니다");
    case Kind::Transport:
        return failure.detail.startsWith(QLatin1String("no whole reply")) || failure.detail == QLatin1String("timed out")
                   ? QCoreApplication::translate("Failure", "서비스가 응답하지 않습니다")
                   : QCoreApplication::translate("Failure", "서비스에 연결할 수 없습니다");
    case Kind::Decoding: return QCoreApplication::translate("Failure", "응답을 읽을 수 없습니다");
    case Kind::Provider: {
        // Kakao names its errors; the map service switched off in the app is the common one.
        if (failure.code == QLatin1String("NotAuthorizedError") && failure.detail.contains(QLatin1String("OPEN_MAP_AND_LOCAL")))
            return QCoreApplication::translate("Failure", "카카오 앱에서 지도/로컬 서비스를 켜세요");
        if (failure.code == QLatin1String("AccessDeniedError") || failure.code == QLatin1String("NotAuthorizedError"))
            return QCoreApplication::translate("Failure", "카카오 REST API 키를 확인하세요");
        bool numeric = false;
        const int code = failure.code.toInt(&numeric); // "03" and "3" alike
        if (numeric) {
            for (const CodeReason &row : kPortalReasons) {
                if (row.code == code)
                    return QCoreApplication::translate("Failure", row.reason);
            }
        }
        return QCoreApplication::translate("Failure", "제공 기관이 오류로 응답했습니다");
    }
    case Kind::HttpStatus:
        // The portal's gateway answers 403 for a key that is not encoded once, 429 for too
        // many requests; 401 is a key the provider does not know.
        if (failure.code == QLatin1String("401"))
            return QCoreApplication::translate("Failure", "서비스 키가 올바르지 않습니다");
        if (failure.code == QLatin1String("403"))
            return QCoreApplication::translate("Failure", "서비스 키가 거부되었습니다 (키 형식을 확인하세요)");
        if (failure.code == QLatin1String("429"))
            return QCoreApplication::translate("Failure", "요청이 너무 많습니다");
        if (failure.code == QLatin1String("404"))
            return QCoreApplication::translate("Failure", "서비스 주소를 찾을 수 없습니다");
        return QCoreApplication::translate("Failure", "서비스가 오류로 응답했습니다");
    }
    return {};
}

QString shownCode(const QString &code)
{
    constexpr qsizetype kLongest = 40;
    const bool printable = std::all_of(code.begin(), code.end(), [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7f; });
    return code.size() <= kLongest && printable ? code : QString();
}

bool isWithdrawn(const Failure &failure)
{
    if (failure.kind == Failure::Kind::Provider) {
        bool numeric = false;
        return failure.code.toInt(&numeric) == 12 && numeric;
    }
    return failure.kind == Failure::Kind::HttpStatus && failure.code == QLatin1String("404");
}

Failure report(Failure failure)
{
    failure.detail = maskKeys(failure.detail);
    failure.message = maskKeys(failure.message);
    failure.code = maskKeys(failure.code); // a provider may echo the key as its result code
    if (!failure.at.isValid())
        failure.at = Clock::nowUtc();
    if (failure.reason.isEmpty())
        failure.reason = reasonFor(failure);
    emit FailureCenter::instance().failed(failure);
    return failure;
}

} // namespace sorvel::services
