// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

namespace sorvel {

// Percent-encodes every character outside the URL host-allowed set (ASCII letters, digits and
// !$&'()*+,-.:;=[]_~), each UTF-8 byte as %XX with upper-case digits. Nothing, and an error
// line, when the text cannot be encoded (it holds a lone UTF-16 surrogate).
std::optional<QString> encodeURLString(const QString &text);

// Percent-encodes a text for use as one query value: everything but the unreserved characters
// (ASCII letters, digits and -._~), so that '&', '=', '+' and '#' can never start another
// query piece. Same failure as encodeURLString().
std::optional<QString> encodeQueryValue(const QString &text);

} // namespace sorvel
