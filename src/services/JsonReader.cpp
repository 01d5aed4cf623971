// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/JsonReader.h"

#include <cmath>

namespace sorvel::json {

std::optional<qint64> toInteger(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    // Integral values that fit are kept as 64-bit integers by the parser, exactly.
    const qint64 a = value.toInteger(0);
    const qint64 b = value.toInteger(1);
    if (a == b)
        return a;
    // Otherwise the number is a double: integral and inside the 64-bit range, or nothing.
    const double d = value.toDouble();
    if (std::isfinite(d) && std::trunc(d) == d && d >= -9223372036854775808.0 && d < 9223372036854775808.0)
        return static_cast<qint64>(d);
    return std::nullopt;
}

Reader::Reader(const QJsonObject &object)
    : m_object(object)
{
}

QString Reader::path() const
{
    if (!m_parent)
        return {};
    QString out = m_parent->pathOf(m_key);
    if (m_index >= 0)
        out += QStringLiteral("[%1]").arg(m_index);
    return out;
}

QString Reader::pathOf(const char *key) const
{
    const QString own = path();
    return own.isEmpty() ? QString::fromUtf8(key) : own + QLatin1Char('.') + QString::fromUtf8(key);
}

void Reader::fail(const QString &what)
{
    if (m_error.isEmpty())
        m_error = what.isEmpty() ? path() : what;
}

std::optional<QJsonValue> Reader::raw(const char *key) const
{
    const auto it = m_object.constFind(QLatin1String(key));
    if (it == m_object.constEnd())
        return std::nullopt;
    return it.value();
}

std::optional<QJsonValue> Reader::required(const char *key)
{
    auto value = raw(key);
    if (!value) {
        fail(pathOf(key) + QStringLiteral(": missing"));
        return std::nullopt;
    }
    if (value->isNull()) {
        fail(pathOf(key) + QStringLiteral(": null"));
        return std::nullopt;
    }
    return value;
}

std::optional<QJsonValue> Reader::optional(const char *key) const
{
    auto value = raw(key);
    if (!value || value->isNull() || value->isUndefined())
        return std::nullopt;
    return value;
}

QString Reader::text(const char *key, qsizetype longest)
{
    if (auto value = required(key)) {
        if (value->isString())
            return value->toString().left(longest);
        fail(pathOf(key) + QStringLiteral(": not a string"));
    }
    return {};
}

std::optional<QString> Reader::optionalText(const char *key, qsizetype longest)
{
    auto value = optional(key);
    if (!value)
        return std::nullopt;
    if (!value->isString()) {
        fail(pathOf(key) + QStringLiteral(": not a string"));
        return std::nullopt;
    }
    return value->toString().left(longest);
}

qint64 Reader::integer(const char *key)
{
    if (auto value = required(key)) {
        if (auto i = toInteger(*value))
            return *i;
        fail(pathOf(key) + QStringLiteral(": not an integer"));
    }
    return 0;
}

std::optional<qint64> Reader::optionalInteger(const char *key)
{
    auto value = optional(key);
    if (!value)
        return std::nullopt;
    auto i = toInteger(*value);
    if (!i)
        fail(pathOf(key) + QStringLiteral(": not an integer"));
    return i;
}

qint64 Reader::integerOrText(const char *key)
{
    if (auto value = required(key)) {
        if (value->isString()) {
            bool ok = false;
            const qint64 i = value->toString().toLongLong(&ok);
            if (ok)
                return i;
            fail(pathOf(key) + QStringLiteral(": not an integer"));
            return 0;
        }
        if (auto i = toInteger(*value))
            return *i;
        fail(pathOf(key) + QStringLiteral(": not an integer"));
    }
    return 0;
}

std::optional<double> Reader::optionalNumberOrText(const char *key)
{
    const auto value = optional(key);
    if (!value || value->isNull())
        return std::nullopt;
    if (value->isDouble() && std::isfinite(value->toDouble()))
        return value->toDouble();
    if (value->isString()) {
        const QString text = value->toString().trimmed().left(kShortText);
        if (text.isEmpty())
            return std::nullopt;
        bool ok = false;
        const double number = text.toDouble(&ok);
        if (ok && std::isfinite(number))
            return number;
    }
    fail(pathOf(key) + QStringLiteral(": not a number"));
    return std::nullopt;
}

double Reader::decimal(const char *key)
{
    if (auto value = required(key)) {
        if (value->isDouble())
            return value->toDouble();
        fail(pathOf(key) + QStringLiteral(": not a number"));
    }
    return 0.0;
}

std::optional<double> Reader::optionalDecimal(const char *key)
{
    auto value = optional(key);
    if (!value)
        return std::nullopt;
    if (!value->isDouble()) {
        fail(pathOf(key) + QStringLiteral(": not a number"));
        return std::nullopt;
    }
    return value->toDouble();
}

} // namespace sorvel::json
