// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QString>

// The language of Sorvel's texts: Korean, the source language, or English from the built-in
// translation. It follows the desktop (English for an en_* locale, Korean for any other) unless
// the setting "언어 / Language" names one.
namespace sorvel::language {

enum class Language { Korean, English };

// The setting's values: "auto" (or empty), "ko", "en".
inline constexpr const char *kAutomatic = "auto";

// The desktop's language: English for an English locale, Korean for any other.
Language fromLocale(const QLocale &locale);
// The setting's choice, the desktop's for "auto".
Language chosen();
// "ko", "en".
QString code(Language language);
QLocale locale(Language language);

// Installs Sorvel's translation (none for Korean) and Qt's own texts for the language; a later
// call replaces what an earlier one installed. Returns the language installed.
Language install(Language language);
// The language installed last (Korean before any).
Language current();

} // namespace sorvel::language
