// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/NumberText.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace sorvel {
namespace {

// Both bounds are far outside any coordinate or measurement the system handles.
constexpr double kPositionalMin = 1e-4;
constexpr double kPositionalLimit = 1e16;

QString nonFiniteText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    return value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
}

} // namespace

QString decimalText(double value)
{
    if (!std::isfinite(value))
        return nonFiniteText(value);

    char buf[64];
    const double magnitude = std::fabs(value);
    const bool positional = magnitude == 0.0 || (magnitude >= kPositionalMin && magnitude < kPositionalLimit);
    // Without a precision, to_chars writes the shortest text that round-trips, in the form asked for.
    const auto result = std::to_chars(buf, buf + sizeof buf, value,
                                      positional ? std::chars_format::fixed : std::chars_format::scientific);
    std::string_view text(buf, static_cast<std::size_t>(result.ptr - buf));
    QString out = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    if (positional && text.find('.') == std::string_view::npos)
        out += QStringLiteral(".0");
    return out;
}

QString fixedText(double value, int precision)
{
    if (!std::isfinite(value))
        return nonFiniteText(value);

    // 330 digits cover the widest fixed form of a double plus the requested fraction.
    char buf[400];
    const auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, precision);
    if (result.ec != std::errc())
        return {};
    return QString::fromLatin1(buf, static_cast<qsizetype>(result.ptr - buf));
}

QString measuredText(double value, int precision)
{
    QString text = fixedText(value, precision);
    if (precision <= 0 || !text.contains(QLatin1Char('.')))
        return text;
    while (text.endsWith(QLatin1Char('0')) && text.at(text.size() - 2) != QLatin1Char('.'))
        text.chop(1);
    // "-0.0" for a tiny negative rounded away says a sign that means nothing.
    return text == QLatin1String("-0.0") ? QStringLiteral("0.0") : text;
}

} // namespace sorvel
