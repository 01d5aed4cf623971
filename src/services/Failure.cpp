#include "services/Failure.h"

#include "core/Clock.h"
#include "core/ServiceConfig.h"

#include <QUrl>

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

QString maskKeys(QString text)
{
    const ServiceConfig config = ServiceConfig::current();
    QStringList secrets;
    for (const auto &field : ServiceConfig::fields()) {
        if (field.kind != ServiceConfig::Kind::Secret)
            continue;
        const QString value = config.*field.member;
        if (value.isEmpty())
            continue;
        secrets << value;
        // The portal key is configured percent-encoded; a reply may echo either form.
        const QString decoded = QUrl::fromPercentEncoding(value.toUtf8());
        if (decoded != value)
            secrets << decoded;
    }
    // Longest first, so that a key containing another is masked whole.
    std::sort(secrets.begin(), secrets.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &secret : secrets)
        text.replace(secret, QStringLiteral("[key]"));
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

void report(Failure failure)
{
    failure.detail = maskKeys(failure.detail);
    failure.message = maskKeys(failure.message);
    if (!failure.at.isValid())
        failure.at = Clock::nowUtc();
    emit FailureCenter::instance().failed(failure);
}

} // namespace sorvel::services
