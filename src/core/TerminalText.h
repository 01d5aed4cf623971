// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace sorvel {

// Text for a terminal. Terminal cells a text takes: two for East Asian wide and full-width
// characters, none for combining marks and format characters, one otherwise (ambiguous ones
// included).
int displayWidth(const QString &text);

// The text without the characters a terminal acts on: C0 controls but tab and line feed (ESC
// among them, which starts colour, title and OSC sequences), DEL and C1 controls, and the
// bidirectional embeddings, overrides and isolates (U+202A-202E, U+2066-2069), which reorder
// what follows them on the line. Text from a provider or the cache goes through this before it
// is printed.
QString terminalSafe(const QString &text);

// One field of a line of tab-separated output: terminalSafe, with its tabs, carriage returns and
// line feeds made blanks, so that a provider's text never adds a field or a line.
QString fieldSafe(const QString &text);

} // namespace sorvel
