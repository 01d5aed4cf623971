// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace sorvel {

// The shortest decimal text that reads back as the same double, always with a fractional
// part: 21 -> "21.0", 126.9 -> "126.9", -0.5 -> "-0.5", 100000 -> "100000.0", 0.0001 -> "0.0001".
// Magnitudes from 1e-4 up to below 1e16 are written positionally; beyond that an exponent is
// used ("1e+16", "1e-05"). Independent of the process locale.
QString decimalText(double value);

// A fixed number of fractional digits, as printf's "%.Nf" in the C locale (3 -> "12.346"),
// whatever locale the process runs in.
QString fixedText(double value, int precision);

// A measurement: at most `precision` fractional digits, without the zeros that say nothing,
// one kept: 7.2 -> "7.2" (not "7.200"), 0.54 -> "0.54", 0.1234 -> "0.123", 3 -> "3.0".
QString measuredText(double value, int precision = 3);

} // namespace sorvel
