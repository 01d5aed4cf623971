// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace sorvel {

// Folders of the XDG base-directory scheme, with Sorvel's own sub-folder appended.
// $XDG_CONFIG_HOME/sorvel (default ~/.config/sorvel) holds the settings and services.conf;
// $XDG_STATE_HOME/sorvel (default ~/.local/state/sorvel) holds the log files.
// $XDG_CACHE_HOME/sorvel (default ~/.cache/sorvel) holds the last known dashboard.
QString configDir();
QString stateDir();
QString cacheDir();

// What stands at a path: nothing, a regular file (a link to one counts, for reading), or
// anything else (a FIFO, a device, a directory, a dangling link), which is never opened.
enum class PathKind { Missing, RegularFile, Other };
PathKind pathKind(const QString &path);

// The files that hold the position or the keys are the user's alone: the folder is made when
// missing and set to 0700, a file to 0600. False when that could not be done.
bool makePrivateFolder(const QString &path);
bool makePrivateFile(const QString &path);
// A directory (not a link) owned by this user that nobody else may enter.
bool isPrivateFolder(const QString &path);
// A private folder in a place others can write to (the temporary folder): made with mode 0700,
// or, when something already stands there, taken only if it is a private folder of this user's
// (isPrivateFolder). Nothing that stands there is followed or has its mode changed: another
// user's link would otherwise lend its target.
bool claimPrivateFolder(const QString &path);

} // namespace sorvel
