// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Coordinate.h"

#include <QString>

namespace sorvel {

class Dashboard;

namespace text_panel {

// The dashboard as a readable panel for `--once`: aligned columns (East Asian wide characters
// count two cells), the dots as coloured symbols when `colour` is set and as plain words
// otherwise. Text from providers and the cache reaches the terminal without its control
// characters.
// The heading names the place (`placeName`, with its address) where there is one, else the
// position; the weather warnings and advisories in force come right after it.
QString toText(const Dashboard &dashboard, const Coordinate &coordinate, bool colour, const QString &placeName = {});

} // namespace text_panel
} // namespace sorvel
