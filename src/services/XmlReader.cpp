// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/XmlReader.h"

#include <QXmlStreamReader>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <limits>

#include <locale.h>

namespace sorvel::xml {

const Element *Element::child(QLatin1String childName) const
{
    for (const Element &c : children) {
        if (c.name == childName)
            return &c;
    }
    return nullptr;
}

std::optional<Element> parse(const QByteArray &bytes, QString *error)
{
    QXmlStreamReader reader(bytes);
    reader.setNamespaceProcessing(false);
    // The open elements. Reading keeps its own stack; and since the tree can never be deeper
    // than kMaxDepth, destroying it (which recurses through the children) stays shallow too.
    std::vector<Element> stack;
    std::optional<Element> root;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (stack.size() >= kMaxDepth) {
                if (error)
                    *error = QStringLiteral("nested deeper than %1 elements").arg(kMaxDepth);
                // Unwound from the innermost element out, one level at a time.
                while (!stack.empty())
                    stack.pop_back();
                return std::nullopt;
            }
            stack.emplace_back();
            stack.back().name = reader.qualifiedName().toString();
            break;
        case QXmlStreamReader::Characters:
            if (!stack.empty())
                // Bounded as the JSON reader bounds a text: no real element holds more.
                if (QString &text = stack.back().text; text.size() < kMaxText)
                    text += reader.text().left(kMaxText - text.size());
            break;
        case QXmlStreamReader::EndElement: {
            Element done = std::move(stack.back());
            stack.pop_back();
            if (stack.empty())
                root = std::move(done);
            else
                stack.back().children.push_back(std::move(done));
            break;
        }
        default:
            break;
        }
    }
    if (reader.hasError() || !root) {
        if (error)
            *error = reader.hasError() ? QStringLiteral("not XML: %1").arg(reader.errorString()) : QStringLiteral("not XML");
        return std::nullopt;
    }
    return root;
}

std::optional<qint64> readInteger(QStringView text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i == text.size())
        return std::nullopt;
    // Accumulate as a negative number, whose range is the larger one.
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c - u'0';
        if (value < (std::numeric_limits<qint64>::min() + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        if (value == std::numeric_limits<qint64>::min())
            return std::nullopt;
        value = -value;
    }
    return value;
}

std::optional<double> readDecimal(QStringView text)
{
    if (text.isEmpty() || text.front().isSpace())
        return std::nullopt;
    // The text is ASCII or not a number at all.
    for (QChar c : text) {
        if (c.unicode() > 0x7F || c.unicode() == 0)
            return std::nullopt;
    }
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    const QByteArray ascii = text.toLatin1();
    char *end = nullptr;
    const double value = strtod_l(ascii.constData(), &end, cLocale);
    if (end != ascii.constData() + ascii.size())
        return std::nullopt;
    return value;
}

Reader::Reader(const Element &element, QString path)
    : m_element(element)
    , m_path(path.isEmpty() ? element.name : std::move(path))
{
}

QString Reader::pathOf(const char *name) const
{
    return m_path + QLatin1Char('/') + QLatin1String(name);
}

void Reader::fail(const QString &what)
{
    if (m_error.isEmpty())
        m_error = what;
}

const Element *Reader::required(const char *name)
{
    const Element *e = m_element.child(QLatin1String(name));
    if (!e)
        fail(pathOf(name) + QStringLiteral(": missing"));
    return e;
}

QString Reader::text(const char *name)
{
    const Element *e = required(name);
    return e ? e->text : QString();
}

qint64 Reader::integer(const char *name)
{
    const Element *e = required(name);
    if (!e)
        return 0;
    if (auto value = readInteger(e->text))
        return *value;
    fail(pathOf(name) + QStringLiteral(": not an integer"));
    return 0;
}

double Reader::decimal(const char *name)
{
    const Element *e = required(name);
    if (!e)
        return 0.0;
    if (auto value = readDecimal(e->text))
        return *value;
    fail(pathOf(name) + QStringLiteral(": not a decimal number"));
    return 0.0;
}

} // namespace sorvel::xml
