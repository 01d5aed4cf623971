// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/KmaTimes.h"

#include "core/Clock.h"

namespace sorvel::kma_times {

QString digits(json::Reader &r, const char *key)
{
    const auto value = r.raw(key);
    if (!value || value->isNull())
        return {};
    QString text;
    if (value->isString()) {
        text = value->toString().trimmed().left(json::kShortText);
    } else if (const auto number = json::toInteger(*value)) {
        text = QString::number(*number);
    } else {
        r.fail(QStringLiteral("%1: not a number").arg(QLatin1String(key)));
        return {};
    }
    for (const QChar c : text) {
        if (!c.isDigit()) {
            r.fail(QStringLiteral("%1: not a number").arg(QLatin1String(key)));
            return {};
        }
    }
    return text == QLatin1String("0") ? QString() : text;
}

QDateTime timeOf(const QString &text)
{
    if (text.size() != 12 && text.size() != 14)
        return {};
    const QString format = text.size() == 14 ? QStringLiteral("yyyyMMddHHmmss") : QStringLiteral("yyyyMMddHHmm");
    QDateTime at = QDateTime::fromString(text, format);
    if (!at.isValid())
        return {};
    return QDateTime(at.date(), at.time(), Clock::seoulZone());
}

QDateTime readTime(json::Reader &r, const char *key, bool seconds)
{
    const QString text = digits(r, key);
    if (text.isEmpty())
        return {};
    const QDateTime at = timeOf(text);
    if (!at.isValid() || (text.size() == 14) != seconds)
        r.fail(QStringLiteral("%1: not %2").arg(QLatin1String(key), seconds ? QStringLiteral("yyyyMMddHHmmss") : QStringLiteral("yyyyMMddHHmm")));
    return at;
}

} // namespace sorvel::kma_times
