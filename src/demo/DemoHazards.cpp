// SPDX-License-Identifier: GPL-3.0-or-later
// The demo's earthquakes and typhoons: a small domestic quake on some days (now and then one of
// magnitude 4 or more, which every place hears of), and in the typhoon season a typhoon every
// ten days that crosses the south coast over four days.
#include "demo/DemoData.h"

#include "core/Clock.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sorvel::demo::detail {
namespace {

struct Epicentre {
    double latitude, longitude;
    const char *location;
    const char *province;
};

constexpr Epicentre kEpicentres[] = {
    {35.77, 129.19, "경북 경주시 남남서쪽 9km 지역", "경북"}, {36.88, 127.88, "충북 괴산군 북동쪽 11km 지역", "충북"},
    {35.70, 127.52, "전북 장수군 북북동쪽 17km 지역", "전북"}, {33.10, 126.10, "제주 서귀포시 서남서쪽 38km 해역", "제주"},
    {35.50, 128.10, "경남 합천군 북쪽 7km 지역", "경남"},      {37.70, 128.90, "강원 강릉시 북동쪽 20km 해역", "강원"},
};

Reply noData()
{
    return Reply::json(jsonBytes({{QStringLiteral("response"),
                                   QJsonObject{{QStringLiteral("header"), QJsonObject{{QStringLiteral("resultCode"), QStringLiteral("03")},
                                                                                      {QStringLiteral("resultMsg"), QStringLiteral("NO_DATA")}}}}}}));
}

qint64 stamp(const QDateTime &at, bool seconds)
{
    return at.toTimeZone(Clock::seoulZone()).toString(seconds ? QStringLiteral("yyyyMMddHHmmss") : QStringLiteral("yyyyMMddHHmm")).toLongLong();
}

QDate dayOf(const QUrlQuery &query, const char *name)
{
    return QDate::fromString(query.queryItemValue(QLatin1String(name)), QStringLiteral("yyyyMMdd"));
}

// The typhoon season's typhoons: one every ten days from July to mid-October, four days each.
constexpr int kTyphoonDays = 4;
constexpr const char *kNames[][2] = {{"민들레", "MINDULLE"}, {"개미", "KAEMI"}, {"나비", "NABI"}, {"메아리", "MEARI"}, {"노루", "NORU"},
                                     {"제비", "JEBI"},       {"너구리", "NEOGURI"}, {"장미", "JANGMI"}, {"미리내", "MIRINAE"}, {"독수리", "DOKSURI"}};

struct Typhoon {
    int number = 0;
    QDateTime born; // the first bulletin's position time
};

std::optional<Typhoon> typhoonAt(const QDateTime &now)
{
    const QDate today = now.toTimeZone(Clock::seoulZone()).date();
    const QDate first(today.year(), 7, 1);
    const qint64 index = first.daysTo(today);
    if (index < 0 || today > QDate(today.year(), 10, 15) || index % 10 >= kTyphoonDays)
        return std::nullopt;
    return Typhoon{5 + int(index / 10), QDateTime(first.addDays(index - index % 10), QTime(3, 0), Clock::seoulZone())};
}

// Where the typhoon is `hours` after it was first named: from south of Okinawa north to the
// south coast and out over the East Sea, weakening as it goes.
QJsonObject position(const Typhoon &t, double hours, bool bulletin)
{
    const double f = std::clamp(hours / (kTyphoonDays * 24.0), 0.0, 1.0);
    const double lat = 22.0 + 16.0 * f;
    const double lon = 127.5 + 3.5 * std::sin(f * std::numbers::pi / 2.0);
    const int pressure = int(std::lround(940 + 45 * f));
    const int wind = int(std::lround(47 - 22 * f));
    const int radius15 = int(std::lround(420 - 150 * f));
    const QDateTime at = t.born.addSecs(qint64(hours * 3600));
    if (!bulletin)
        return {{QStringLiteral("tm"), stamp(at, false)}, {QStringLiteral("lat"), lat}, {QStringLiteral("lon"), lon}, {QStringLiteral("ps"), pressure},
                {QStringLiteral("ws"), wind}, {QStringLiteral("rad15"), radius15}, {QStringLiteral("radPr"), int(std::lround(40 + hours * 1.5))}};
    const auto &name = kNames[t.number % int(std::size(kNames))];
    return {{QStringLiteral("typSeq"), t.number}, {QStringLiteral("tmFc"), stamp(at.addSecs(3600), false)}, {QStringLiteral("tmSeq"), int(hours / 6) + 1},
            {QStringLiteral("typTm"), stamp(at, false)}, {QStringLiteral("typLat"), lat}, {QStringLiteral("typLon"), lon},
            {QStringLiteral("typLoc"), lat < 33.0 ? QStringLiteral("서귀포 남쪽 약 %1 km 부근 해상").arg(int(std::lround((33.2 - lat) * 111 / 10)) * 10)
                                   : lat < 35.1 ? QStringLiteral("부산 남서쪽 약 %1 km 부근 해상").arg(std::max(10, int(std::lround((35.1 - lat) * 111 / 10)) * 10))
                                                : QStringLiteral("부산 북동쪽 약 %1 km 부근 해상").arg(std::max(10, int(std::lround((lat - 35.1) * 111 / 10)) * 10))},
            {QStringLiteral("typDir"), QStringLiteral("북북동")}, {QStringLiteral("typSp"), int(std::lround(18 + 12 * f))},
            {QStringLiteral("typPs"), pressure}, {QStringLiteral("typWs"), wind}, {QStringLiteral("typ15"), radius15},
            {QStringLiteral("typ25"), int(std::lround(radius15 * 0.45))}, {QStringLiteral("typName"), QString::fromUtf8(name[0])},
            {QStringLiteral("typEn"), QString::fromLatin1(name[1])}, {QStringLiteral("rem"), QString()}, {QStringLiteral("img"), QString()}};
}

// The bulletins out by `now`: every six hours, an hour after the position they give.
double latestBulletinHours(const Typhoon &t, const QDateTime &now)
{
    return std::floor((t.born.secsTo(now) - 3600) / (6.0 * 3600)) * 6.0;
}

} // namespace

Reply earthquakes(const QUrlQuery &query)
{
    const QDateTime now = Clock::now();
    QJsonArray items;
    for (QDate day = dayOf(query, "fromTmFc"); day.isValid() && day <= dayOf(query, "toTmFc"); day = day.addDays(1)) {
        Dice dice(dayKey(day) + "quake");
        if (dice.range(0, 2) != 0) // one day in three
            continue;
        const Epicentre &where = kEpicentres[dice.range(0, int(std::size(kEpicentres)) - 1)];
        const double magnitude = dice.range(0, 3) == 0 ? dice.rounded(4.0, 4.6, 1) : dice.rounded(2.0, 3.4, 1);
        const QDateTime at(day, QTime(dice.range(0, 23), dice.range(0, 59), dice.range(0, 59)), Clock::seoulZone());
        // The quick report two minutes on, the analysed one six.
        for (const auto &[kind, minutes, shift] : {std::tuple{14, 2, 0.2}, std::tuple{3, 6, 0.0}}) {
            if (at.addSecs(minutes * 60) > now)
                continue;
            const QString felt = magnitude >= 4.0 ? QStringLiteral("최대진도 Ⅳ(%1),Ⅲ(대구,경북,경남)").arg(QString::fromUtf8(where.province))
                                                  : QStringLiteral("최대진도 Ⅱ(%1)").arg(QString::fromUtf8(where.province));
            items.append(QJsonObject{{QStringLiteral("fcTp"), kind}, {QStringLiteral("tmEqk"), stamp(at, true)},
                                     {QStringLiteral("tmFc"), stamp(at.addSecs(minutes * 60), false)}, {QStringLiteral("tmSeq"), 1000 + day.dayOfYear()},
                                     {QStringLiteral("lat"), where.latitude}, {QStringLiteral("lon"), where.longitude},
                                     {QStringLiteral("loc"), QString::fromUtf8(where.location)}, {QStringLiteral("mt"), magnitude + shift},
                                     {QStringLiteral("dep"), dice.range(5, 20)}, {QStringLiteral("inT"), felt},
                                     {QStringLiteral("rem"), QStringLiteral("지진 발생 인근 지역은 지진동을 느낄 수 있음.")},
                                     {QStringLiteral("stnId"), QStringLiteral("108")}, {QStringLiteral("cnt"), 1}});
        }
    }
    return items.isEmpty() ? noData() : Reply::json(jsonBytes(portalEnvelope(items, 100)));
}

Reply typhoonInfo(const QUrlQuery &)
{
    const QDateTime now = Clock::now();
    const auto typhoon = typhoonAt(now);
    if (!typhoon || latestBulletinHours(*typhoon, now) < 0)
        return noData();
    QJsonArray items;
    const double latest = latestBulletinHours(*typhoon, now);
    for (double hours = std::max(0.0, latest - 12.0); hours <= latest; hours += 6.0)
        items.append(position(*typhoon, hours, true));
    return Reply::json(jsonBytes(portalEnvelope(items, 100)));
}

Reply typhoonTrack(const QUrlQuery &query)
{
    const auto typhoon = typhoonAt(Clock::now());
    const QDateTime issued = QDateTime::fromString(query.queryItemValue(QStringLiteral("tmFc")), QStringLiteral("yyyyMMddHHmm"));
    if (!typhoon || !issued.isValid() || query.queryItemValue(QStringLiteral("typSeq")).toInt() != typhoon->number)
        return noData();
    const double from = typhoon->born.secsTo(QDateTime(issued.date(), issued.time(), Clock::seoulZone())) / 3600.0 - 1.0;
    QJsonArray points;
    for (double hours = from; hours <= from + 72.0 && hours <= kTyphoonDays * 24.0; hours += 12.0)
        points.append(position(*typhoon, hours, false));
    return points.isEmpty() ? noData() : Reply::json(jsonBytes(portalEnvelope(points, 100)));
}

} // namespace sorvel::demo::detail
