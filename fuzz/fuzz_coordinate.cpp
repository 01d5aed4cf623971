// SPDX-License-Identifier: GPL-3.0-or-later
// The coordinate reader of the settings and of --at, and the query encoders.
#include "FuzzSupport.h"

#include "core/DateText.h"
#include "core/UrlText.h"
#include "core/Coordinate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace sorvel;
    const QString text = QString::fromUtf8(fuzz::bytes(data, size));
    readCoordinate(text);
    encodeQueryValue(text);
    encodeURLString(text);
    return 0;
}
