// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

// Starting Sorvel when the user logs in: the desktop entry in $XDG_CONFIG_HOME/autostart
// (the XDG autostart scheme every Linux desktop follows), with this binary's path.
namespace sorvel::autostart {

// $XDG_CONFIG_HOME/autostart/kr.sorvel.Sorvel.desktop
QString filePath();
// Whether the entry is there.
bool isEnabled();
// Writes the entry (the installed desktop entry, run as `binary`) or removes it. False, with a
// message for people in `error`, when the folder or the file cannot be written, or the path
// cannot be written into an entry.
bool setEnabled(bool enabled, const QString &binary, QString *error = nullptr);
// The entry's text for a binary: its path quoted as the desktop entry format asks. Nothing for
// a path with a control character (a line break would add keys to the entry).
std::optional<QString> entryText(const QString &binary);

} // namespace sorvel::autostart
