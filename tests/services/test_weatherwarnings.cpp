// SPDX-License-Identifier: GPL-3.0-or-later
// The weather service's warnings over real HTTP: the request for a zone and its days, a reply
// of the portal's shape read into what is in force, no data, and the portal's errors.
#include "services/WeatherWarnings.h"

#include "core/Clock.h"
#include "dashboard/Warnings.h"
#include "support/TestSupport.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace sorvel;
using Reply = fake::FakeProviderServer::Reply;

namespace {

const QString kPath = QStringLiteral("/1360000/WthrWrnInfoService/getPwnCd");
const QStringList kSeoul{QStringLiteral("L1100000")};

class WeatherWarningsTest : public test::ProviderTest
{
protected:
    std::optional<warnings::Reply> call(const Reply &reply, Outcome *outcome = nullptr)
    {
        std::optional<warnings::Reply> got;
        const Outcome o = exchange(kPath, reply, [&](auto handled) {
            warnings::request(ServiceConfig::current(), QStringLiteral("L1100000"), QDate(2026, 12, 14), test::onRecord([&got, handled](warnings::Reply r) {
                got = std::move(r);
                handled();
            }));
        });
        if (outcome)
            *outcome = o;
        return got;
    }
};

} // namespace

// One reply of the portal's shape (codes as numbers, some as texts): what is in force in Seoul is
// the cold wave issued and still in force, the heavy snow replaced by a warning, the yellow dust
// extended and a kind the service added later by its code; not the dry air lifted, not the strong
// wind whose issue was called off, not Gyeonggi's warning. Worst first.
TEST_F(WeatherWarningsTest, AReplyReadsIntoTheWarningsInForce)
{
    Outcome outcome;
    const auto reply = call(Reply::json(test::fixture(QStringLiteral("kma/warnings.json"))), &outcome);
    ASSERT_TRUE(reply);
    EXPECT_FALSE(reply->noData);
    EXPECT_EQ(reply->items.size(), 11);
    EXPECT_TRUE(outcome.errors.isEmpty()) << outcome.errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(outcome.lines.contains(QStringLiteral("[WthrWrnInfo] Success, Receive [11 Count] is Weather Warning API.")));
    // The zone and the days asked, the key first as every portal request.
    const QByteArray query = server.requestsTo(kPath).front().query;
    EXPECT_TRUE(query.startsWith("serviceKey=")) << query.constData();
    EXPECT_TRUE(query.contains("&dataType=JSON&fromTmFc=20261212&toTmFc=20261214&areaCode=L1100000")) << query.constData();

    // The unknown kind is said in the log once, when a reply has it, however often it is shown.
    test::LogCapture capture;
    warnings::sayUnknownKinds(reply->items);
    const QList<warnings::Warning> inForce = warnings::warningsInForce(reply->items, kSeoul);
    QStringList what;
    for (const warnings::Warning &w : inForce)
        what << warnings::warningWhat(w.kind, w.level);
    EXPECT_EQ(what, (QStringList{QStringLiteral("대설경보"), QStringLiteral("한파주의보"), QStringLiteral("황사주의보"), QStringLiteral("특보 13 주의보")}));
    EXPECT_TRUE(inForce.at(0).raised);
    EXPECT_EQ(warnings::warningText(inForce.at(1)), QStringLiteral("한파주의보 · 서울 · 12-14 21:00부터"));
    // The extension keeps the start and says its end.
    EXPECT_EQ(inForce.at(2).since, QDateTime(QDate(2026, 12, 14), QTime(9, 0), QTimeZone("Asia/Seoul")));
    EXPECT_EQ(inForce.at(2).until, QDateTime(QDate(2026, 12, 15), QTime(18, 0), QTimeZone("Asia/Seoul")));
    EXPECT_FALSE(inForce.at(1).until.isValid());

    const QList<warnings::Lifted> lifted = warnings::warningsLifted(reply->items, kSeoul);
    ASSERT_EQ(lifted.size(), 1);
    EXPECT_EQ(warnings::warningWhat(lifted.front().kind, lifted.front().level), QStringLiteral("건조주의보"));

    warnings::warningText(inForce.at(3));
    warnings::sayUnknownKinds(reply->items);
    int said = 0;
    for (const auto &line : capture.lines())
        said += line.message.contains(QStringLiteral("Unknown Warning Kind 13")) ? 1 : 0;
    EXPECT_EQ(said, 1);
}

// A reply of 800 kinds the table has no word for: one line that counts them, not one each.
TEST(WarningKinds, UnknownKindsOfAReplyAreOneLine)
{
    QList<warnings::Announcement> announcements;
    for (int kind = 200; kind < 1000; ++kind) {
        warnings::Announcement a;
        a.areaCode = QStringLiteral("L1100000");
        a.warnVar = kind;
        announcements << a << a;
    }
    test::LogCapture capture;
    warnings::sayUnknownKinds(announcements);
    warnings::sayUnknownKinds(announcements);
    ASSERT_EQ(capture.lines().size(), std::size_t(1));
    EXPECT_EQ(capture.lines().front().message,
              QStringLiteral("[WthrWrnInfo] Warning, 800 Unknown Warning Kinds (200, 201, 202, 203, 204, …) Are Shown By Their Codes."));
}

// Code 03 (nothing announced for the zone in those days) is no warning, not a failure; the
// portal's errors are failures with their code; a row without its announcement time does not fit.
TEST_F(WeatherWarningsTest, NoDataIsNoWarningAndErrorsAreFailures)
{
    Outcome outcome;
    const auto none = call(Reply::json(test::fixture(QStringLiteral("kma/no-data.json"))), &outcome);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->noData);
    EXPECT_TRUE(none->items.isEmpty());
    EXPECT_TRUE(outcome.failures.isEmpty());

    const struct {
        Reply reply;
        const char *line;
        const char *code;
    } cases[] = {
        {Reply::xml(test::fixture(QStringLiteral("kma/error-30.xml"))), "[WthrWrnInfo] Error, Couldn't Receive Weather Warning API.", "30"},
        {Reply::json(test::fixture(QStringLiteral("kma/error-10.json"))), "[WthrWrnInfo] Error, Couldn't Decode Weather Warning JSON.", "10"},
        {Reply::json(test::mutateJson(test::fixture(QStringLiteral("kma/warnings-one.json")), QStringLiteral("response.body.items.item.tmFc"), QJsonValue(QStringLiteral("soon")))),
         "[WthrWrnInfo] Error, Couldn't Decode Weather Warning JSON.", ""},
    };
    for (const auto &c : cases) {
        EXPECT_FALSE(call(c.reply, &outcome)) << c.line;
        EXPECT_EQ(outcome.errors, QStringList{QString::fromLatin1(c.line)});
        ASSERT_EQ(outcome.failures.size(), 1);
        EXPECT_EQ(outcome.failures.front().service, QStringLiteral("WthrWrnInfo"));
        EXPECT_EQ(outcome.failures.front().code, QString::fromLatin1(c.code)) << c.line;
    }
}
