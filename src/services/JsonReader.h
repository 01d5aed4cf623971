// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <algorithm>
#include <limits>
#include <optional>

namespace sorvel::json {

// Strict, typed reading of a JSON object into a record.
//
// Keys are matched exactly, unknown keys are ignored, and nothing is converted between texts
// and numbers. A required field must be present, not null and of its type; an optional field
// may be absent or null. The first failure is remembered with its path (error()), after which
// every read returns a default, so a decoder reads all its fields and checks ok() once.
//
// Records decode through a free function found by argument-dependent lookup:
//     void decode(sorvel::json::Reader &reader, MyRecord &out);
// The longest text a reader keeps of one field; see Reader::text.
inline constexpr qsizetype kLongText = 4000;
inline constexpr qsizetype kShortText = 64;

class Reader
{
public:
    explicit Reader(const QJsonObject &object);

    bool ok() const { return m_error.isEmpty(); }
    const QString &error() const { return m_error; }

    // Texts are bounded: at most kLongText characters (a forecaster's paragraph), or kShortText
    // for the fields that hold a word, an amount or a name. What lies beyond is dropped, so that
    // a hostile value can neither fill the memory nor the cache.
    QString text(const char *key, qsizetype longest = kLongText);
    std::optional<QString> optionalText(const char *key, qsizetype longest = kLongText);
    QString shortText(const char *key) { return text(key, kShortText); }
    std::optional<QString> optionalShortText(const char *key) { return optionalText(key, kShortText); }
    qint64 integer(const char *key);
    std::optional<qint64> optionalInteger(const char *key);
    double decimal(const char *key);
    std::optional<double> optionalDecimal(const char *key);

    template<class T> T record(const char *key);
    template<class T> std::optional<T> optionalRecord(const char *key);
    // A list's first `most` elements: those beyond are neither decoded nor kept, so that a
    // reply longer than was asked for costs no more than the rows asked.
    template<class T> QList<T> list(const char *key, qsizetype most = std::numeric_limits<qsizetype>::max());
    // A list that a provider writes as a lone object when it holds one element.
    template<class T> QList<T> listOrOne(const char *key, qsizetype most = std::numeric_limits<qsizetype>::max());
    // An integer that a provider writes as a number or as a text of digits ("333").
    qint64 integerOrText(const char *key);
    // A number the provider writes as a JSON number or as a text ("4.1", " 36.88 "); absent, null
    // or an empty text: none; anything else (or not finite) a failure.
    std::optional<double> optionalNumberOrText(const char *key);

    // The value itself, for fields with rules of their own. Absent when the key is missing.
    std::optional<QJsonValue> raw(const char *key) const;

    // Records a failure at this reader's path (the first one wins).
    void fail(const QString &what);

private:
    // The value of a field that must be present and not null, or nothing (and a failure).
    std::optional<QJsonValue> required(const char *key);
    // The value of a field that may be absent or null: nothing when it is.
    std::optional<QJsonValue> optional(const char *key) const;
    // The path of this reader's object, built only when a failure is reported.
    QString path() const;
    QString pathOf(const char *key) const;

    template<class T> bool decodeValue(const QJsonValue &value, const char *key, qsizetype index, T &out);

    QJsonObject m_object;
    const Reader *m_parent = nullptr; // the reader of the enclosing object
    const char *m_key = nullptr;      // this object's key in it
    qsizetype m_index = -1;           // and its index, when it is a list element
    QString m_error;
};

// A JSON number that is integral and fits in 64 bits (3.0 is 3; 10000.5 and 1e20 are not).
std::optional<qint64> toInteger(const QJsonValue &value);

// Decodes a whole reply: the top level must be an object. Returns the record, or nothing with
// the reason in *error.
template<class T> std::optional<T> decodeDocument(const QJsonValue &value, QString *error = nullptr);

// --- template implementations ---------------------------------------------------------------

template<class T> bool Reader::decodeValue(const QJsonValue &value, const char *key, qsizetype index, T &out)
{
    if (!value.isObject()) {
        fail(pathOf(key) + (index >= 0 ? QStringLiteral("[%1]").arg(index) : QString()) + QStringLiteral(": not an object"));
        return false;
    }
    Reader nested(value.toObject());
    nested.m_parent = this;
    nested.m_key = key;
    nested.m_index = index;
    decode(nested, out);
    if (!nested.ok()) {
        if (ok())
            m_error = nested.error();
        return false;
    }
    return true;
}

template<class T> T Reader::record(const char *key)
{
    T out{};
    if (auto value = required(key))
        decodeValue(*value, key, -1, out);
    return out;
}

template<class T> std::optional<T> Reader::optionalRecord(const char *key)
{
    auto value = optional(key);
    if (!value)
        return std::nullopt;
    T out{};
    if (!decodeValue(*value, key, -1, out))
        return std::nullopt;
    return out;
}

template<class T> QList<T> Reader::list(const char *key, qsizetype most)
{
    QList<T> out;
    auto value = required(key);
    if (!value)
        return out;
    if (!value->isArray()) {
        fail(pathOf(key) + QStringLiteral(": not an array"));
        return out;
    }
    const QJsonArray array = value->toArray();
    const qsizetype kept = std::min(array.size(), most);
    out.reserve(kept);
    for (qsizetype i = 0; i < kept; ++i) {
        T element{};
        if (!decodeValue(array.at(i), key, i, element))
            return {};
        out.append(std::move(element));
    }
    return out;
}

template<class T> QList<T> Reader::listOrOne(const char *key, qsizetype most)
{
    const auto value = raw(key);
    if (value && value->isObject()) {
        if (most <= 0)
            return {};
        T element{};
        if (!decodeValue(*value, key, 0, element))
            return {};
        return {std::move(element)};
    }
    return list<T>(key, most);
}

template<class T> std::optional<T> decodeDocument(const QJsonValue &value, QString *error)
{
    if (!value.isObject()) {
        if (error)
            *error = QStringLiteral("the reply is not a JSON object");
        return std::nullopt;
    }
    Reader reader(value.toObject());
    T out{};
    decode(reader, out);
    if (!reader.ok()) {
        if (error)
            *error = reader.error();
        return std::nullopt;
    }
    return out;
}

} // namespace sorvel::json
