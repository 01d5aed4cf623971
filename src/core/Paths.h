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

} // namespace sorvel
