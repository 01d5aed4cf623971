// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace sorvel::xml {

// One element of a parsed document: its name, its direct text content (concatenated, verbatim)
// and its child elements in document order.
struct Element {
    QString name;
    QString text;
    std::vector<Element> children;

    // The first child of that name, or nullptr.
    const Element *child(QLatin1String childName) const;
};

// The longest text kept of one element; what lies beyond is dropped.
inline constexpr qsizetype kMaxText = 4000;

// How deep a document may nest. Real replies nest five levels; a deeper one is refused.
inline constexpr std::size_t kMaxDepth = 256;

// Parses a whole document (UTF-8 unless it declares otherwise, names case-sensitive, no
// namespace processing). Nothing, and the reason in *error, when the bytes are not well-formed
// XML or nest deeper than kMaxDepth.
std::optional<Element> parse(const QByteArray &bytes, QString *error = nullptr);

// The number rules of the service replies.
// Integer: an optional sign and one or more decimal digits, the whole text, within 64 bits.
std::optional<qint64> readInteger(QStringView text);
// Decimal: a non-empty text, without leading white space, that the C-locale strtod consumes
// completely.
std::optional<double> readDecimal(QStringView text);

// Strict reading of an element's children into a record: a scalar is the text of the child of
// that name, which must exist; the first failure is remembered with its path.
class Reader
{
public:
    explicit Reader(const Element &element, QString path = {});

    bool ok() const { return m_error.isEmpty(); }
    const QString &error() const { return m_error; }
    const Element &element() const { return m_element; }

    QString text(const char *name);
    qint64 integer(const char *name);
    double decimal(const char *name);
    // The child element, which must exist.
    const Element *required(const char *name);

    // Every `itemName` element under the `listName` child, in order, each decoded by `decode`
    // (which returns false when the item does not fit), the first `most` of them (the rest are
    // neither decoded nor kept). No list element, or no items: empty.
    template<class T>
    QList<T> list(const char *listName, const char *itemName, const std::function<bool(const Element &, T &)> &decode,
                  qsizetype most = std::numeric_limits<qsizetype>::max());

    void fail(const QString &what);

private:
    QString pathOf(const char *name) const;

    const Element &m_element;
    QString m_path;
    QString m_error;
};

template<class T>
QList<T> Reader::list(const char *listName, const char *itemName, const std::function<bool(const Element &, T &)> &decode,
                      qsizetype most)
{
    QList<T> out;
    const Element *list = m_element.child(QLatin1String(listName));
    if (!list)
        return out;
    const QLatin1String wanted(itemName);
    for (const Element &item : list->children) {
        if (item.name != wanted)
            continue;
        if (out.size() >= most)
            break;
        T value{};
        if (!decode(item, value)) {
            fail(pathOf(listName) + QLatin1Char('/') + wanted + QStringLiteral(": does not fit"));
            return {};
        }
        out.append(std::move(value));
    }
    return out;
}

} // namespace sorvel::xml
