// SPDX-License-Identifier: GPL-3.0-or-later
// The portal envelope: its JSON and XML forms, and how a reply that does not decode is told
// apart (the provider's error document, an error status, the reader's path).
#include "FuzzSupport.h"

#include "services/PortalEnvelope.h"
#include "services/ServiceCall.h"

namespace {
struct Row {
    QString name;
};
void decode(sorvel::json::Reader &r, Row &out)
{
    out.name = r.text("name");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace sorvel;
    const QByteArray body = fuzz::bytes(data, size);
    net::Response response;
    response.status = size > 0 && data[0] % 2 ? 500 : 200;
    response.bytes = body;
    response.json = fuzz::json(body);
    QString error;
    portal::decodeJson<Row>(response.json, &error);
    portal::decodeXml<Row>(body, [](const xml::Element &element, Row &row) {
        xml::Reader r(element);
        row.name = r.text("name");
        return r.ok();
    }, &error);
    services::providerError(response);
    services::decodingFailure(response, error);
    services::bodyHead(body);
    return 0;
}
