// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace sorvel::words {

// A word the services write in place of a value or as a kind, in the reader's language: the
// known reasons with the Korean in parentheses ("Under maintenance (점검중)"), the facility kinds
// ("Water treatment plant"); any other word as given.
QString providerWordText(const QString &word);

} // namespace sorvel::words
