#pragma once

#include <QString>

namespace sorvel {

// Text for a terminal. Terminal cells a text takes: two for East Asian wide and full-width
// characters, none for combining marks and format characters, one otherwise (ambiguous ones
// included).
int displayWidth(const QString &text);

// The text without the characters a terminal acts on: C0 controls but tab and line feed (ESC
// among them, which starts colour, title and OSC sequences), DEL and C1 controls. Text from a
// provider or the cache goes through this before it is printed.
QString terminalSafe(const QString &text);

} // namespace sorvel
