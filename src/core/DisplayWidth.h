#pragma once

#include <QString>

namespace sorvel {

// Terminal cells a text takes: two for East Asian wide and full-width characters, none for
// combining marks and format characters, one otherwise (ambiguous ones included).
int displayWidth(const QString &text);

} // namespace sorvel
