// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/JsonReader.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace sorvel;

namespace {

struct Inner {
    QString name;
};
struct Outer {
    qint64 count = 0;
    double value = 0;
    std::optional<QString> note;
    std::optional<Inner> extra;
    QList<Inner> items;
};

void decode(json::Reader &r, Inner &out)
{
    out.name = r.text("name");
}

void decode(json::Reader &r, Outer &out)
{
    out.count = r.integer("count");
    out.value = r.decimal("value");
    out.note = r.optionalText("note");
    out.extra = r.optionalRecord<Inner>("extra");
    out.items = r.list<Inner>("items");
}

QJsonValue parse(const char *text)
{
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray("[") + text + "]");
    return document.array().first();
}

} // namespace

TEST(JsonReader, IntegersAreIntegralNumbersWithin64Bits)
{
    struct Case {
        const char *json;
        std::optional<qint64> value;
    } cases[] = {
        {"3", 3},
        {"3.0", 3},
        {"-7", -7},
        {"9007199254740993", 9007199254740993LL},
        {"10000.5", std::nullopt},
        {"1e20", std::nullopt},
        {"\"3\"", std::nullopt},
        {"true", std::nullopt},
        {"null", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(json::toInteger(parse(c.json)), c.value) << c.json;
}

TEST(JsonReader, StrictRecordDecoding)
{
    struct Case {
        const char *json;
        bool ok;
    } cases[] = {
        {R"({"count":1,"value":2,"items":[]})", true},
        {R"({"count":1,"value":2.5,"items":[{"name":"a"}],"note":null,"extra":null,"unknown":[1]})", true},
        {R"({"count":1,"value":2,"items":[{"name":"a"}],"note":"n","extra":{"name":"b"}})", true},
        {R"({"value":2,"items":[]})", false},                          // required missing
        {R"({"count":null,"value":2,"items":[]})", false},             // required null
        {R"({"count":"1","value":2,"items":[]})", false},              // no text-to-number conversion
        {R"({"count":1,"value":"2","items":[]})", false},
        {R"({"count":1,"value":2,"items":[{"name":"a"},{"name":3}]})", false}, // one bad element
        {R"({"count":1,"value":2,"items":{}})", false},
        {R"({"count":1,"value":2,"items":[],"note":5})", false},       // optional present must decode
        {R"({"count":1,"value":2,"items":[],"extra":{}})", false},
        {R"({"Count":1,"value":2,"items":[]})", false},                // keys are case-sensitive
        {"42", false},
        {"null", false},
        {"[]", false},
    };
    for (const auto &c : cases) {
        QString error;
        const auto decoded = json::decodeDocument<Outer>(parse(c.json), &error);
        EXPECT_EQ(decoded.has_value(), c.ok) << c.json << " " << error.toStdString();
        if (!c.ok) {
            EXPECT_FALSE(error.isEmpty()) << c.json;
        }
    }
}

TEST(JsonReader, FailureNamesThePath)
{
    QString error;
    json::decodeDocument<Outer>(parse(R"({"count":1,"value":2,"items":[{"name":"a"},{}]})"), &error);
    EXPECT_EQ(error, QStringLiteral("items[1].name: missing"));
}
