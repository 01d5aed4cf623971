// SPDX-License-Identifier: GPL-3.0-or-later
// The XML reader with the AirKorea row reader and the nearby-station list.
#include "FuzzSupport.h"

#include "services/MsrstnAcctoRltmMesureDnsty.h"
#include "services/MsrstnInfoInqireSvc.h"
#include "services/XmlReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace sorvel;
    const QByteArray body = fuzz::bytes(data, size);
    QString error;
    if (const auto document = xml::parse(body, &error)) {
        // Every element read as a real-time row, whatever its place.
        std::vector<const xml::Element *> pending{&*document};
        while (!pending.empty()) {
            const xml::Element *element = pending.back();
            pending.pop_back();
            MsrstnAcctoRltmMesureDnsty::deserialize(*element);
            for (const xml::Element &child : element->children)
                pending.push_back(&child);
        }
    }
    MsrstnAcctoRltmMesureDnsty::decodeReply(body, &error);
    MsrstnInfoInqireSvc::decodeReply(body, &error);
    return 0;
}
