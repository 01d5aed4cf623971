// SPDX-License-Identifier: GPL-3.0-or-later
// Earthquakes and typhoons as they concern a place: distance, relevance, the closest approach on
// the forecast track, the lines and lists said of them, and the cache's copy.
#include "DashboardTest.h"
#include "dashboard/AlertPolicy.h"
#include "dashboard/Hazards.h"

#include <QSignalSpy>

namespace {

QDateTime seoulAt(int y, int m, int d, int h, int min, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s), Clock::seoulZone());
}

quakes::Report quake(int kind, double lat, double lon, double magnitude, const char *intensity, const char *remark = "")
{
    quakes::Report r;
    r.kind = kind;
    r.at = seoulAt(2022, 10, 29, 8, 27, 49);
    r.reported = seoulAt(2022, 10, 29, 8, 35);
    r.latitude = lat;
    r.longitude = lon;
    r.magnitude = magnitude;
    r.location = QStringLiteral("충북 괴산군 북동쪽 11km 지역");
    r.intensity = QString::fromUtf8(intensity);
    r.remark = QString::fromUtf8(remark);
    return r;
}

// 힌남노's bulletin of 2022-09-05 04:00 and its track (the fixture's).
typhoons::Bulletin hinnamnor()
{
    typhoons::Bulletin b;
    b.number = 11;
    b.issued = seoulAt(2022, 9, 5, 4, 0);
    b.at = seoulAt(2022, 9, 5, 3, 0);
    b.latitude = 31.0;
    b.longitude = 126.2;
    b.location = QStringLiteral("서귀포 남남서쪽 약 300 km 부근 해상");
    b.direction = QStringLiteral("북북동");
    b.speedKmh = 23;
    b.pressure = 935;
    b.radius15Km = 430;
    b.name = QStringLiteral("힌남노");
    return b;
}

QList<typhoons::TrackPoint> hinnamnorTrack()
{
    return {{seoulAt(2022, 9, 5, 15, 0), 33.3, 127.9, 945, 45, 400, 90},
            {seoulAt(2022, 9, 6, 3, 0), 35.6, 129.6, 955, 40, 380, 140},
            {seoulAt(2022, 9, 6, 15, 0), 38.9, 133.7, 975, 31, 300, 200}};
}

} // namespace

// Which quakes matter to a place: a domestic one near, felt in its province, or strong; a
// foreign one unless the service says it has no effect here.
TEST(Hazards, AQuakeMattersNearFeltOrStrong)
{
    const hazards::Where daejeon{Coordinate{36.35, 127.38}, QStringLiteral("대전광역시"), QStringLiteral("집")};
    const hazards::Where ulleung{Coordinate{37.48, 130.90}, QStringLiteral("경상북도"), QString()};
    const hazards::Where seoul{Coordinate{37.5665, 126.978}, QStringLiteral("서울특별시"), QString()};
    const hazards::Where nowhere{std::nullopt, QStringLiteral("경상북도"), QString()};
    const struct {
        const char *what;
        quakes::Report report;
        hazards::Where where;
        std::optional<int> distanceKm;
        std::optional<int> intensityHere;
        bool relevant;
    } cases[] = {
        {"괴산 4.1, 73 km from 대전, felt there at Ⅲ", quake(3, 36.88, 127.88, 4.1, "최대진도 Ⅴ(충북),Ⅳ(경북),Ⅲ(강원,경기,대전)"), daejeon, 73, 3, true},
        {"a small one off 제주, far", quake(3, 33.12, 125.89, 2.3, "최대진도 Ⅰ(제주)"), daejeon, 383, std::nullopt, false},
        {"포항 2.9, far from 울릉 but felt in 경북", quake(3, 36.11, 129.37, 2.9, "최대진도 Ⅲ(경북),Ⅱ(대구,울산)"), ulleung, 203, 3, true},
        {"the same from 서울: far, not felt", quake(3, 36.11, 129.37, 2.9, "최대진도 Ⅲ(경북),Ⅱ(대구,울산)"), seoul, 267, std::nullopt, false},
        {"4.0 off 제주: strong", quake(3, 33.12, 125.89, 4.0, ""), seoul, 502, std::nullopt, true},
        {"a quick report near", quake(14, 37.40, 127.10, 2.1, ""), seoul, 21, std::nullopt, true},
        {"Indonesia, no effect here", quake(2, -4.95, 106.81, 6.6, "", "국내영향없음. 추후 수정될 수 있음."), seoul, 5168, std::nullopt, false},
        {"Kyushu, felt here", quake(2, 31.9, 131.8, 6.9, "", "국내 일부 지역에서 약한 진동을 느낄 수 있음."), seoul, 769, std::nullopt, true},
        {"no position: by the province", quake(3, 36.11, 129.37, 2.9, "최대진도 Ⅲ(경북)"), nowhere, std::nullopt, 3, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const hazards::QuakeSeen seen = hazards::seen(c.report, c.where);
        if (c.distanceKm) {
            ASSERT_TRUE(seen.distanceKm);
            EXPECT_NEAR(*seen.distanceKm, *c.distanceKm, 2);
        } else {
            EXPECT_FALSE(seen.distanceKm);
        }
        EXPECT_EQ(seen.intensityHere, c.intensityHere);
        EXPECT_EQ(seen.relevant, c.relevant);
    }
    // The line the banner and the text panel say.
    const hazards::QuakeSeen goesan = hazards::seen(cases[0].report, daejeon);
    EXPECT_EQ(hazards::quakeText(goesan, daejeon, QDate(2022, 10, 29)),
              QStringLiteral("⚠ 지진 규모 4.1 · 충북 괴산군 북동쪽 11km · 08:27 · 집에서 %1 km · 최대진도 Ⅴ(충북)").arg(*goesan.distanceKm));
    EXPECT_EQ(hazards::intensities(QStringLiteral("최대진도 V(충북),IV(경북)")).value(QStringLiteral("경북")), 4);
}

// 힌남노 heading for 부산: 560 km away now, its 15 m/s winds reaching the city on the track, the
// closest approach in the night of the 5th to the 6th; the typhoon by Guam concerns no one here.
TEST(Hazards, ATyphoonsClosestApproachOnItsTrack)
{
    const hazards::Where busan{Coordinate{35.18, 129.08}, QStringLiteral("부산광역시"), QStringLiteral("집")};
    const hazards::TyphoonSeen seen = hazards::seen(hinnamnor(), hinnamnorTrack(), busan);
    ASSERT_TRUE(seen.distanceKm && seen.closest);
    EXPECT_NEAR(*seen.distanceKm, 550, 20);
    EXPECT_FALSE(seen.windsNow);
    EXPECT_TRUE(seen.windsOnTrack);
    EXPECT_TRUE(seen.relevant);
    EXPECT_LT(seen.closest->distanceKm, 40);
    EXPECT_GE(seen.closest->at, seoulAt(2022, 9, 5, 21, 0));
    EXPECT_LE(seen.closest->at, seoulAt(2022, 9, 6, 3, 0));
    EXPECT_EQ(hazards::typhoonText(seen, busan),
              QStringLiteral("🌀 태풍 제11호 힌남노 · 서귀포 남남서쪽 약 300 km · 935 hPa · 북북동 23 km/h · 집에 가장 가까이: %1일 %2시 %3 km")
                  .arg(seen.closest->at.date().day())
                  .arg(seen.closest->at.time().hour(), 2, 10, QLatin1Char('0'))
                  .arg(seen.closest->distanceKm));
    // Without a track the closest is where it is now.
    const hazards::TyphoonSeen alone = hazards::seen(hinnamnor(), {}, busan);
    EXPECT_EQ(alone.closest->distanceKm, *alone.distanceKm);
    EXPECT_FALSE(alone.windsOnTrack);

    typhoons::Bulletin guam = hinnamnor();
    guam.number = 12;
    guam.latitude = 18.5;
    guam.longitude = 140.1;
    guam.radius15Km = 150;
    EXPECT_FALSE(hazards::seen(guam, {}, busan).relevant);
    // A bulletin a day old no longer says where it is.
    EXPECT_TRUE(hazards::isInForce(hinnamnor(), seoulAt(2022, 9, 5, 20, 0)));
    EXPECT_FALSE(hazards::isInForce(hinnamnor(), seoulAt(2022, 9, 6, 5, 0)));
}

// What is in force, as lines, and the cache's copy read back by the clients' readers.
TEST(Hazards, InForceLinesAndTheCachesCopy)
{
    const hazards::Where busan{Coordinate{35.18, 129.08}, QStringLiteral("부산광역시"), QString()};
    hazards::Kept kept;
    kept.quakes = {quake(3, 35.20, 129.20, 3.1, "최대진도 Ⅳ(부산)")};
    kept.typhoons = {hinnamnor()};
    kept.tracks.insert(11, hinnamnorTrack());
    const QStringList lines = hazards::alertLines(kept, busan, seoulAt(2022, 10, 29, 9, 0));
    ASSERT_EQ(lines.size(), 1); // the typhoon's bulletin is old by then
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("⚠ 지진 규모 3.1 · "))) << lines.first().toStdString();
    EXPECT_TRUE(lines.first().contains(QStringLiteral(" · 여기서 11 km · "))) << lines.first().toStdString();
    EXPECT_TRUE(hazards::alertLines(kept, busan, seoulAt(2022, 10, 29, 21, 0)).isEmpty()); // twelve hours on

    const hazards::Kept back = hazards::Kept::fromJson(QJsonDocument::fromJson(QJsonDocument(kept.toJson()).toJson()).object());
    EXPECT_EQ(hazards::quakesJson(back, busan, QDate(2022, 10, 29)), hazards::quakesJson(kept, busan, QDate(2022, 10, 29)));
    EXPECT_EQ(hazards::typhoonsJson(back, busan), hazards::typhoonsJson(kept, busan));
    const QJsonObject first = hazards::typhoonsJson(back, busan).first().toObject();
    EXPECT_EQ(first.value(QStringLiteral("name")).toString(), QStringLiteral("힌남노"));
    EXPECT_TRUE(first.value(QStringLiteral("closest")).isObject());
    const QJsonObject q = hazards::quakesJson(back, busan, QDate(2022, 10, 29)).first().toObject();
    EXPECT_EQ(q.value(QStringLiteral("time")).toString(), QStringLiteral("2022-10-29T08:27:49+09:00"));
    EXPECT_TRUE(q.value(QStringLiteral("relevant")).toBool());
    EXPECT_EQ(q.value(QStringLiteral("distanceKm")).toInt(), 11);
}

// The notices as a data set: asked with the refresh, a quake's reports as one quake in the
// snapshot (for the place of the run), the waybar's class and the text panel's line; asked again
// after ten minutes, not before; the typhoon's track asked for its bulletin, the bulletins every
// 30 minutes while it is in force; all kept in the cache.
TEST_F(DashboardTest, QuakesAndTyphoonsAreAskedAtTheirRhythmAndTold)
{
    const QString quakesPath = QStringLiteral("/1360000/EqkInfoService/getEqkMsg");
    const QString info = QStringLiteral("/1360000/TyphoonInfoService/getTyphoonInfo");
    const QString track = QStringLiteral("/1360000/TyphoonInfoService/getTyphoonFcst");
    server.setReply(quakesPath, Reply::json(test::fixture(QStringLiteral("kma/eqk-reports.json"))));
    Clock::setFixed(seoulAt(2022, 10, 29, 9, 0));
    const Coordinate daejeon{36.35, 127.38};
    dashboard.refresh(daejeon);
    ASSERT_TRUE(test::settle());
    const QJsonArray quakes = snapshot::toJson(dashboard, daejeon, {}).value(QStringLiteral("earthquakes")).toArray();
    ASSERT_EQ(quakes.size(), 5);
    const QJsonObject goesan = quakes.first().toObject();
    EXPECT_EQ(goesan.value(QStringLiteral("magnitude")).toDouble(), 4.1);
    EXPECT_EQ(goesan.value(QStringLiteral("distanceKm")).toInt(), 74);
    EXPECT_TRUE(goesan.value(QStringLiteral("relevant")).toBool());
    EXPECT_TRUE(goesan.value(QStringLiteral("domestic")).toBool());
    EXPECT_EQ(waybar::toWaybar(dashboard).value(QStringLiteral("class")).toString(), QStringLiteral("earthquake"));
    const QString panel = text_panel::toText(dashboard, daejeon, false);
    EXPECT_TRUE(panel.contains(QStringLiteral("⚠ 지진 규모 4.1 · 충북 괴산군 북동쪽 11km · 08:27 · 여기서 74 km · 최대진도 Ⅴ(충북)"))) << panel.toStdString();
    EXPECT_TRUE(snapshot::toJson(dashboard, daejeon, {}).value(QStringLiteral("typhoons")).toArray().isEmpty());

    Clock::setFixed(seoulAt(2022, 10, 29, 9, 9));
    dashboard.refresh(daejeon);
    ASSERT_TRUE(test::settle());
    EXPECT_EQ(server.requestsTo(quakesPath).size(), 1);
    Clock::setFixed(seoulAt(2022, 10, 29, 9, 10));
    dashboard.refresh(daejeon);
    ASSERT_TRUE(test::settle());
    EXPECT_EQ(server.requestsTo(quakesPath).size(), 2);
    EXPECT_EQ(server.requestsTo(info).size(), 1); // hourly without a typhoon

    // 힌남노 in force: its track asked once for its bulletin, the bulletins again after 30 minutes.
    server.setReply(info, Reply::json(test::fixture(QStringLiteral("kma/typhoon-info.json"))));
    server.setReply(track, Reply::json(test::fixture(QStringLiteral("kma/typhoon-track.json"))));
    const Coordinate busan{35.18, 129.08};
    Clock::setFixed(seoulAt(2022, 9, 5, 6, 0));
    dashboard.refresh(busan, Dashboard::Ask::Everything);
    ASSERT_TRUE(test::settle());
    EXPECT_EQ(server.requestsTo(track).size(), 2); // 힌남노's and 무이파's
    const QJsonArray typhoons = snapshot::toJson(dashboard, busan, {}).value(QStringLiteral("typhoons")).toArray();
    ASSERT_EQ(typhoons.size(), 2);
    EXPECT_EQ(typhoons.first().toObject().value(QStringLiteral("closest")).toObject().value(QStringLiteral("distanceKm")).toInt(),
              hazards::seen(hinnamnor(), hinnamnorTrack(), {busan, {}, {}}).closest->distanceKm);
    for (const auto &[minutes, asked] : {std::pair{29, 2}, std::pair{31, 3}}) {
        Clock::setFixed(seoulAt(2022, 9, 5, 6, 0).addSecs(minutes * 60));
        dashboard.refresh(busan);
        ASSERT_TRUE(test::settle());
        EXPECT_EQ(server.requestsTo(info).size(), asked) << minutes;
    }
    EXPECT_EQ(server.requestsTo(track).size(), 2); // the same bulletins: their tracks are known

    QTemporaryDir dir;
    ASSERT_EQ(dashboard_cache::save(dashboard, dir.filePath(QStringLiteral("dashboard.json"))), dashboard_cache::SaveResult::Saved);
    Dashboard next{ServiceConfig::current()};
    ASSERT_TRUE(dashboard_cache::restore(next, dir.filePath(QStringLiteral("dashboard.json"))));
    EXPECT_EQ(snapshot::toJson(next, busan, {}).value(QStringLiteral("typhoons")), QJsonValue(typhoons));
    // Read back, the place learns its position at the next refresh, though nothing is due: the
    // banner is told, and says the distances again.
    QSignalSpy outlook(&next, &Dashboard::outlookChanged);
    Clock::setFixed(seoulAt(2022, 9, 5, 6, 40));
    next.refresh(busan);
    ASSERT_TRUE(test::settle());
    EXPECT_GE(outlook.count(), 1);
    EXPECT_TRUE(reads::alertLines(next.place()).first().contains(QStringLiteral("여기에 가장 가까이: "))) << reads::alertLines(next.place()).first().toStdString();
}

// A typhoon is told once per place whose way it comes (its winds reach 부산 and 서울 on the
// track), not for a place it passes far from, and not again for the next bulletin.
TEST(Hazards, ATyphoonIsToldOncePerPlaceOnItsWay)
{
    hazards::Kept kept;
    kept.typhoons = {hinnamnor()};
    kept.tracks.insert(11, hinnamnorTrack());
    const QList<hazards::Where> places{{Coordinate{37.5665, 126.978}, QStringLiteral("서울특별시"), QString()},
                                       {Coordinate{35.18, 129.08}, QStringLiteral("부산광역시"), QStringLiteral("부모님 댁")}};
    AlertPolicy policy;
    const QDateTime now = seoulAt(2022, 9, 5, 5, 0);
    const auto told = policy.typhoonAlerts(kept, places, now);
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told.first().key, QStringLiteral("typhoon-11"));
    EXPECT_EQ(told.first().level, 4);
    EXPECT_EQ(told.first().title, QStringLiteral("🌀 태풍 제11호 힌남노"));
    // Both: its winds (over 300 km wide) reach 서울 too as it passes 320 km away.
    const QStringList lines = told.first().body.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3) << told.first().body.toStdString();
    EXPECT_TRUE(lines.at(0).startsWith(QStringLiteral("여기에 가장 가까이: "))) << lines.at(0).toStdString();
    EXPECT_TRUE(lines.at(1).startsWith(QStringLiteral("부모님 댁에 가장 가까이: "))) << lines.at(1).toStdString();
    EXPECT_TRUE(lines.at(1).endsWith(QStringLiteral(" · 강풍 반경이 닿을 예정"))) << lines.at(1).toStdString();
    EXPECT_EQ(lines.at(2), QStringLiteral("기상청 태풍정보"));
    // A place it passes far from is not told.
    const QList<hazards::Where> far{{Coordinate{40.0, 124.0}, QString(), QStringLiteral("신의주")}};
    EXPECT_TRUE(AlertPolicy().typhoonAlerts(kept, far, now).isEmpty());
    kept.typhoons.first().issued = seoulAt(2022, 9, 5, 10, 0);
    EXPECT_TRUE(policy.typhoonAlerts(kept, places, now.addSecs(6 * 3600)).isEmpty());
}
