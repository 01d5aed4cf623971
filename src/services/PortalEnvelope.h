// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "services/JsonReader.h"
#include "services/XmlReader.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <algorithm>
#include <functional>
#include <optional>

// The envelope in which the public data portal wraps its rows:
//     response / header / resultCode, resultMsg
//     response / body / items / item (repeated), numOfRows, pageNo, totalCount
// read from XML (AirKorea) or from its JSON form (K-water). The result code is handed on
// without being examined.
namespace sorvel::portal {

// The most rows a reply is read for when its request names none: the largest any request asks.
// A reply with more rows than its request asked (numOfRows) has the rest left out where it is
// decoded, so that no provider can grow a list past what the screen, the cache and the notices
// are made for.
inline constexpr qsizetype kMostRows = 1000;

struct Header {
    QString resultCode;
    QString resultMsg;
};

template<class Item> struct Body {
    QList<Item> items;
    qint64 numOfRows = 0;
    qint64 pageNo = 0;
    qint64 totalCount = 0;
};

template<class Item> struct Response {
    Header header;
    Body<Item> body;
};

// The first `rows` rows of the reply, the rest left out.
template<class Item> void keepRows(Response<Item> &response, qsizetype rows)
{
    if (response.body.items.size() > rows)
        response.body.items.resize(std::max<qsizetype>(0, rows));
}

// --- XML ------------------------------------------------------------------------------------

// Reads `response` (the root element), its header and body; every item under items goes
// through `decodeItem`. No items element gives an empty list.
template<class Item>
std::optional<Response<Item>> decodeXml(const QByteArray &bytes,
                                        const std::function<bool(const xml::Element &, Item &)> &decodeItem,
                                        QString *error = nullptr, qsizetype rows = kMostRows)
{
    const auto fail = [error](const QString &why) -> std::optional<Response<Item>> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    QString parseError;
    const auto document = xml::parse(bytes, &parseError);
    if (!document)
        return fail(parseError);
    if (document->name != QLatin1String("response"))
        return fail(QStringLiteral("the root element is %1, not response").arg(document->name));
    xml::Reader root(*document);
    const xml::Element *header = root.required("header");
    const xml::Element *body = root.required("body");
    if (!root.ok())
        return fail(root.error());

    Response<Item> out;
    xml::Reader h(*header, QStringLiteral("response/header"));
    out.header.resultCode = h.text("resultCode");
    out.header.resultMsg = h.text("resultMsg");
    xml::Reader b(*body, QStringLiteral("response/body"));
    out.body.items = b.list<Item>("items", "item", decodeItem, rows);
    out.body.numOfRows = b.integer("numOfRows");
    out.body.pageNo = b.integer("pageNo");
    out.body.totalCount = b.integer("totalCount");
    if (!h.ok())
        return fail(h.error());
    if (!b.ok())
        return fail(b.error());
    return out;
}

// --- JSON -----------------------------------------------------------------------------------

template<class Item> struct ItemHolder {
    QList<Item> item;
};

inline void decode(json::Reader &r, Header &out)
{
    out.resultCode = r.text("resultCode");
    out.resultMsg = r.text("resultMsg");
}

// The portal's JSON is converted from its XML: one row comes as an object, not an array.
template<class Item> void decode(json::Reader &r, ItemHolder<Item> &out)
{
    out.item = r.template listOrOne<Item>("item");
}

template<class Item> void decode(json::Reader &r, Body<Item> &out)
{
    // No rows at all come as an empty text in place of the items object.
    const auto items = r.raw("items");
    if (items && items->isString() && items->toString().trimmed().isEmpty())
        out.items = {};
    else if (items && items->isArray())
        out.items = r.template list<Item>("items"); // AirKorea's JSON: the rows themselves
    else
        out.items = r.template record<ItemHolder<Item>>("items").item;
    out.numOfRows = r.integer("numOfRows");
    out.pageNo = r.integer("pageNo");
    out.totalCount = r.integer("totalCount");
}

template<class Item> void decode(json::Reader &r, Response<Item> &out)
{
    out.header = r.template record<Header>("header");
    out.body = r.template record<Body<Item>>("body");
}

template<class Item> struct Document {
    Response<Item> response;
};

template<class Item> void decode(json::Reader &r, Document<Item> &out)
{
    out.response = r.template record<Response<Item>>("response");
}

// The JSON form: {"response": {"header": {...}, "body": {"items": {"item": [...]}, ...}}}, at
// most `rows` of its rows.
template<class Item> std::optional<Response<Item>> decodeJson(const QJsonValue &value, QString *error = nullptr, qsizetype rows = kMostRows)
{
    auto document = json::decodeDocument<Document<Item>>(value, error);
    if (!document)
        return std::nullopt;
    keepRows(document->response, rows);
    return std::move(document->response);
}

// The JSON form of the weather service's operations, which answer "no data" (code 03) with a
// header alone: a response without rows, and *noData set (also for a page without rows). Any
// other code but 00 does not decode; the failure is then the provider's code and message.
template<class Item>
std::optional<Response<Item>> decodeJsonOrNoData(const QJsonValue &value, bool *noData, QString *error = nullptr, qsizetype rows = kMostRows)
{
    const QJsonObject header = value.toObject().value(QLatin1String("response")).toObject().value(QLatin1String("header")).toObject();
    if (header.value(QLatin1String("resultCode")).toString() == QLatin1String("03")) {
        Response<Item> none;
        none.header = {QStringLiteral("03"), header.value(QLatin1String("resultMsg")).toString().left(json::kShortText)};
        *noData = true;
        return none;
    }
    auto response = decodeJson<Item>(value, error, rows);
    if (!response)
        return std::nullopt;
    if (response->header.resultCode != QLatin1String("00")) {
        if (error)
            *error = QStringLiteral("response/header/resultCode is %1").arg(response->header.resultCode);
        return std::nullopt;
    }
    *noData = response->body.items.isEmpty();
    return response;
}

} // namespace sorvel::portal
