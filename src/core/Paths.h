#pragma once

#include <QString>

namespace sorvel {

// Folders of the XDG base-directory scheme, with Sorvel's own sub-folder appended.
// $XDG_CONFIG_HOME/sorvel (default ~/.config/sorvel) holds the settings and services.conf;
// $XDG_STATE_HOME/sorvel (default ~/.local/state/sorvel) holds the log files.
QString configDir();
QString stateDir();

} // namespace sorvel
