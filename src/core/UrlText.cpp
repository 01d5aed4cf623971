// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/UrlText.h"

#include "core/Log.h"

#include <QUrl>

namespace sorvel {
namespace {

// Punctuation that the URL host-allowed set keeps besides the unreserved characters of RFC 3986
// (ASCII letters, digits and -._~, which QUrl::toPercentEncoding always keeps).
constexpr char kHostAllowedPunctuation[] = "!$&'()*+,:;=[]";

// QUrl encodes each UTF-8 byte of everything else as %XX with upper-case digits. A lone
// UTF-16 surrogate has no UTF-8 form and would silently become U+FFFD: refused instead.
std::optional<QString> percentEncode(const QString &text, const QByteArray &alsoAllowed)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate()) {
            SV_ERROR("[CommonData] Error, Could't Encode URL Parameters.");
            return std::nullopt;
        }
    }
    return QString::fromLatin1(QUrl::toPercentEncoding(text, alsoAllowed));
}

} // namespace

std::optional<QString> encodeURLString(const QString &text)
{
    return percentEncode(text, QByteArray(kHostAllowedPunctuation));
}

std::optional<QString> encodeQueryValue(const QString &text)
{
    return percentEncode(text, {});
}

} // namespace sorvel
