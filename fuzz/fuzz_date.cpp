// SPDX-License-Identifier: GPL-3.0-or-later
// The date reader and re-formatter with the three patterns the replies use.
#include "FuzzSupport.h"

#include "core/DateText.h"
#include "core/UrlText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace sorvel;
    const QString text = QString::fromUtf8(fuzz::bytes(data, size));
    transformDateStringToDateString(text, QStringLiteral("kk:mm"));
    transformDateStringToDate(text);
    for (const char *pattern : kDatePatterns)
        readDate(text, QString::fromLatin1(pattern));
    return 0;
}
