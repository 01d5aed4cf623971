// SPDX-License-Identifier: GPL-3.0-or-later
// The weather warnings a place has in force, read from sequences of announcements; the zone a
// place's address lies in; the notices of warnings and of rain on the way.
#include "dashboard/AlertPolicy.h"
#include "dashboard/Warnings.h"

#include "core/Clock.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace sorvel;

namespace {

struct A {
    const char *zone;
    int kind, level, command, cancel;
    const char *tmFc;
    int seq;
};

QList<warnings::Announcement> announcements(std::initializer_list<A> list)
{
    QList<warnings::Announcement> out;
    for (const A &a : list) {
        warnings::Announcement item;
        item.areaCode = QString::fromLatin1(a.zone);
        item.areaName = QStringLiteral("서울");
        item.warnVar = a.kind;
        item.warnStress = a.level;
        item.command = a.command;
        item.cancel = a.cancel;
        item.tmFc = QString::fromLatin1(a.tmFc);
        item.tmSeq = a.seq;
        out << item;
    }
    return out;
}

QString inForceText(const QList<warnings::Announcement> &list, const QStringList &zones = {QStringLiteral("L1100000")})
{
    QStringList out;
    for (const warnings::Warning &w : warnings::warningsInForce(list, zones))
        out << warnings::warningWhat(w.kind, w.level);
    return out.join(QLatin1Char(','));
}

QDateTime seoul(int day, int hour)
{
    return QDateTime(QDate(2026, 12, day), QTime(hour, 0), QTimeZone("Asia/Seoul"));
}

weather::HourForecast hour(const QDateTime &at, int rainType, std::optional<int> probability)
{
    weather::HourForecast h;
    h.at = at;
    h.rainType = rainType;
    h.probability = probability;
    return h;
}

} // namespace

// What is in force after each sequence: the newest announcement of a zone and kind decides (by
// tmFc, then tmSeq, whatever the order listed); a called-off announcement does not count.
TEST(WarningsInForce, TheNewestAnnouncementOfEachKindDecides)
{
    const char *s = "L1100000";
    const struct {
        const char *name;
        QList<warnings::Announcement> list;
        const char *expected;
    } cases[] = {
        {"issued", announcements({{s, 3, 0, 1, 0, "202612141630", 10}}), "한파주의보"},
        {"issued then lifted", announcements({{s, 3, 0, 1, 0, "202612141630", 10}, {s, 3, 0, 3, 0, "202612150900", 2}}), ""},
        {"lifted listed first", announcements({{s, 3, 0, 3, 0, "202612150900", 2}, {s, 3, 0, 1, 0, "202612141630", 10}}), ""},
        {"same time, later sequence", announcements({{s, 3, 0, 3, 0, "202612141630", 11}, {s, 3, 0, 1, 0, "202612141630", 10}}), ""},
        {"issue called off", announcements({{s, 1, 0, 1, 1, "202612140500", 5}}), ""},
        {"lift called off", announcements({{s, 1, 0, 1, 0, "202612140500", 5}, {s, 1, 0, 3, 1, "202612141000", 7}}), "강풍주의보"},
        {"replaced by a warning", announcements({{s, 8, 0, 1, 0, "202612140300", 4}, {s, 8, 0, 4, 0, "202612141100", 9}, {s, 8, 1, 2, 0, "202612141100", 9}}), "대설경보"},
        {"replaced back", announcements({{s, 8, 1, 1, 0, "202612140300", 4}, {s, 8, 0, 2, 0, "202612141500", 9}, {s, 8, 1, 4, 0, "202612141500", 9}}), "대설주의보"},
        {"extended", announcements({{s, 9, 0, 1, 0, "202612140800", 6}, {s, 9, 0, 5, 0, "202612141400", 11}}), "황사주의보"},
        {"changed then change lifted", announcements({{s, 12, 0, 1, 0, "202607140800", 6}, {s, 12, 0, 6, 0, "202607141400", 7}, {s, 12, 0, 7, 0, "202607150800", 8}}), ""},
        {"another zone", announcements({{"L1010000", 3, 1, 1, 0, "202612141630", 10}}), ""},
        {"worst first", announcements({{s, 4, 0, 1, 0, "202612140100", 1}, {s, 3, 1, 1, 0, "202612140200", 2}, {s, 8, 0, 1, 0, "202612140300", 3}}), "한파경보,대설주의보,건조주의보"},
        {"no announcement time", announcements({{s, 3, 0, 1, 0, "", 1}}), ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(inForceText(c.list), QString::fromUtf8(c.expected)) << c.name;

    // A city's place sees its own zone and its province's; one kind in both counts once, at
    // the higher level.
    const auto both = announcements({{"L1011900", 3, 0, 1, 0, "202612141630", 10}, {"L1010000", 3, 1, 1, 0, "202612141700", 11}});
    EXPECT_EQ(inForceText(both, {QStringLiteral("L1011900"), QStringLiteral("L1010000")}), QStringLiteral("한파경보"));
}

// The zone of an address: a city the table lists, else its province; a part of Seoul by its
// district; nothing outside Korea's provinces.
TEST(WarningsInForce, AnAddressLiesInItsZone)
{
    const struct {
        const char *province, *city, *code;
        QStringList codes;
    } cases[] = {
        {"서울특별시", "중구", "L1100000", {QStringLiteral("L1100000")}},
        {"서울특별시", "강남구", "L1100100", {QStringLiteral("L1100100"), QStringLiteral("L1100000")}},
        {"경기도", "수원시 영통구", "L1011900", {QStringLiteral("L1011900"), QStringLiteral("L1010000")}},
        {"경기도", "광주시", "L1013400", {QStringLiteral("L1013400"), QStringLiteral("L1010000")}},
        {"광주광역시", "북구", "L1130100", {QStringLiteral("L1130100")}},
        {"강원특별자치도", "고성군", "L1022200", {QStringLiteral("L1022200"), QStringLiteral("L1020000")}},
        {"경상남도", "고성군", "L1082300", {QStringLiteral("L1082300"), QStringLiteral("L1080000")}},
        {"제주특별자치도", "서귀포시", "L1091400", {QStringLiteral("L1091400"), QStringLiteral("L1090000")}},
    };
    for (const auto &c : cases) {
        const auto zone = warnings::warningZone(QString::fromUtf8(c.province), QString::fromUtf8(c.city));
        ASSERT_TRUE(zone) << c.province << " " << c.city;
        EXPECT_EQ(zone->code, QString::fromLatin1(c.code)) << c.province << " " << c.city;
        EXPECT_EQ(zone->codes, c.codes) << c.province << " " << c.city;
    }
    EXPECT_FALSE(warnings::warningZone(QStringLiteral("Tokyo"), QString()));
    EXPECT_FALSE(warnings::isWarningZone(QStringLiteral("../../etc")));
}

// A warning is told once per announcement, across starts: an issue and a raise to 경보 are told,
// an extension is not told again; a lift is quieter; another place in the shown place's zone is
// not told the same announcement again.
TEST(WarningNotices, OncePerAnnouncementAndLiftsQuietly)
{
    const char *s = "L1100000";
    const QDateTime now = seoul(14, 17);
    const auto issued = announcements({{s, 3, 0, 1, 0, "202612141630", 10}, {s, 4, 0, 1, 0, "202612130530", 3}, {s, 4, 0, 3, 0, "202612141500", 8}});
    const QStringList zones{QStringLiteral("L1100000")};
    const auto placeWarnings = [&](const QList<warnings::Announcement> &list, const QString &name = {}) {
        return AlertPolicy::PlaceWarnings{name, warnings::warningsInForce(list, zones), warnings::warningsLifted(list, zones)};
    };
    AlertPolicy policy;
    QList<AlertPolicy::Alert> alerts = policy.warningAlerts({placeWarnings(issued)}, now, false);
    ASSERT_EQ(alerts.size(), 2);
    EXPECT_EQ(alerts.at(0).key, QStringLiteral("warning"));
    EXPECT_EQ(alerts.at(0).title, QStringLiteral("한파주의보 · 서울 · 12-14 16:30부터"));
    EXPECT_EQ(alerts.at(0).level, 3);
    // The advice fits the kind: a cold wave is about pipes and warmth.
    EXPECT_EQ(alerts.at(0).body, QStringLiteral("수도관 동파에 대비하고, 바깥에서는 몸을 따뜻하게 하세요."));
    EXPECT_EQ(alerts.at(1).key, QStringLiteral("warning-lifted"));
    EXPECT_EQ(alerts.at(1).title, QStringLiteral("건조주의보 해제 · 서울"));
    EXPECT_TRUE(alerts.at(1).body.isEmpty()) << alerts.at(1).body.toStdString(); // not the title again
    EXPECT_LT(alerts.at(1).level, 3);
    EXPECT_TRUE(policy.warningAlerts({placeWarnings(issued)}, now, false).isEmpty());

    // After a restart, what was told is remembered; the raise to 경보 is new, the extension is not told.
    AlertPolicy restarted;
    restarted.remember(policy.memory());
    auto raised = issued + announcements({{s, 3, 0, 4, 0, "202612142000", 12}, {s, 3, 1, 2, 0, "202612142000", 12}});
    // Another saved place in the same zone (the place just left, after a switch) is not told what
    // the shown place's banner says: neither the raise nor the lift, then or later.
    alerts = restarted.warningAlerts({placeWarnings(raised), placeWarnings(raised, QStringLiteral("부모님 댁"))}, now, false);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.front().title, QStringLiteral("한파경보 · 서울 · 12-14 20:00부터"));
    EXPECT_EQ(alerts.front().level, 4);
    EXPECT_TRUE(restarted.warningAlerts({placeWarnings(raised, QStringLiteral("부모님 댁"))}, now, false).isEmpty());
    const auto extended = raised + announcements({{s, 3, 1, 5, 0, "202612150500", 13}});
    EXPECT_TRUE(restarted.warningAlerts({placeWarnings(extended)}, now, false).isEmpty());
}

// A warning, an advisory and bad air at one refresh are one notice: the gravest's title with
// "외 N건", the others' titles under it, the advice once each (the advisory's and the air's are
// the same words); rain and a lift stay notices of their own, as does any one of them alone.
TEST(WarningNotices, AWarningAnAdvisoryAndBadAirAreOneNotice)
{
    const QString mask = QStringLiteral("바깥 활동을 줄이고, 나갈 때는 보건용 마스크를 쓰세요.");
    const AlertPolicy::Alert warning{QStringLiteral("warning"), 4, QStringLiteral("한파경보 · 서울 · 12-17 11:00부터"),
                                     QStringLiteral("수도관 동파에 대비하고, 바깥에서는 몸을 따뜻하게 하세요.")};
    const AlertPolicy::Alert advisory{QStringLiteral("advisory"), 3, QStringLiteral("초미세먼지 주의보 발령 중 · 서울 · 10:00부터"), mask};
    const AlertPolicy::Alert air{QStringLiteral("air"), 3, QStringLiteral("미세먼지 나쁨 91 ㎍/㎥"), mask + QStringLiteral("\n중구 측정소 · 0.6 km")};
    const AlertPolicy::Alert rain{QStringLiteral("rain"), 2, QStringLiteral("15시부터 비"), {}};
    const auto one = AlertPolicy::together({air, rain, advisory, warning});
    ASSERT_EQ(one.size(), 2);
    EXPECT_EQ(one.at(0).key, QStringLiteral("together"));
    EXPECT_EQ(one.at(0).level, 4);
    EXPECT_EQ(one.at(0).title, QStringLiteral("한파경보 · 서울 · 12-17 11:00부터 외 2건"));
    EXPECT_EQ(one.at(0).body.split(QLatin1Char('\n')),
              (QStringList{warning.body, advisory.title, mask, air.title, QStringLiteral("중구 측정소 · 0.6 km")}));
    EXPECT_EQ(one.at(1).key, QStringLiteral("rain"));
    const auto alone = AlertPolicy::together({advisory, rain});
    ASSERT_EQ(alone.size(), 2);
    EXPECT_EQ(alone.at(0).title, advisory.title);
}

// Rain on the way: dry, then rain in two hours: one notice; the rain going on: none; a new spell
// after a dry day: one; raining already at the first look: none.
TEST(RainNotice, OncePerSpell)
{
    AlertPolicy policy;
    const QDateTime t0 = seoul(14, 13);
    QList<weather::HourForecast> hours;
    for (int h = 13; h < 24; ++h)
        hours << hour(seoul(14, h), h >= 15 && h <= 19 ? 1 : 0, h >= 15 && h <= 19 ? 70 : 20);
    auto alert = policy.rainAlert(hours, t0);
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, QStringLiteral("15시부터 비 · 강수확률 70% · 우산을 챙기세요"));
    // An hour later, and while it rains.
    EXPECT_FALSE(policy.rainAlert(hours.mid(1), t0.addSecs(3600)));
    EXPECT_FALSE(policy.rainAlert(hours.mid(3), t0.addSecs(3 * 3600)));
    // The forecast moves the start an hour: the same spell.
    QList<weather::HourForecast> moved = hours.mid(1);
    moved[1] = hour(seoul(14, 15), 0, 30);
    EXPECT_FALSE(policy.rainAlert(moved, t0.addSecs(3600)));
    // Beyond three hours, nothing yet.
    QList<weather::HourForecast> dayAfter;
    for (int h = 8; h < 20; ++h)
        dayAfter << hour(seoul(16, h), h == 13 ? 3 : 0, h == 13 ? 80 : (h == 14 ? 60 : 10));
    EXPECT_FALSE(policy.rainAlert(dayAfter, seoul(16, 8)));
    // A new spell after a dry day, also across a restart; snow by its word, the probability alone
    // enough for the hour after.
    AlertPolicy restarted;
    restarted.remember(policy.memory());
    alert = restarted.rainAlert(dayAfter.mid(3), seoul(16, 11));
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, QStringLiteral("13시부터 눈 · 강수확률 80% · 우산을 챙기세요"));
    // Raining at the first look: nothing, and the spell is the one under way.
    AlertPolicy wet;
    EXPECT_FALSE(wet.rainAlert(hours.mid(3), t0.addSecs(2 * 3600)));
    EXPECT_FALSE(wet.rainAlert(hours.mid(4), t0.addSecs(3 * 3600)));

    // The evening's notice says tomorrow's rain.
    EXPECT_EQ(AlertPolicy::tomorrowRainText(dayAfter, QDate(2026, 12, 15)), QStringLiteral("내일 13시부터 눈 · 강수확률 80%"));
    EXPECT_TRUE(AlertPolicy::tomorrowRainText(hours, QDate(2026, 12, 14)).isEmpty());
}
