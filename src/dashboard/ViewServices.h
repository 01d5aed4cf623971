#pragma once

#include "services/MetalMeasuring.h"

#include <QString>

namespace sorvel {

// The heavy-metal station chosen in the settings; GyeonggiDoProvince (7), with an error line,
// when none or an invalid one is stored.
MetalMeasuring::MeasuringStation getMeasureMetalStationCode();

// The time of day ("HH:mm", user's time zone) of a moment given in seconds since 1970.
QString transformTimeInterval(double value);

} // namespace sorvel
