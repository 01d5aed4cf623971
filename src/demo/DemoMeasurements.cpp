// SPDX-License-Identifier: GPL-3.0-or-later
#include "demo/DemoData.h"

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/UrlText.h"
#include "core/NumberText.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

namespace sorvel::demo::detail {

// The measurements: Kakao's conversions and address, OpenWeatherMap, AirKorea's stations and
// real-time values, and the public data portal's lead, health and living indices and water.

// --- Kakao ----------------------------------------------------------------------------------

Reply transcoord(const QUrlQuery &q)
{
    const double lon = queryDouble(q, "x"), lat = queryDouble(q, "y");
    const double x = std::round((kTmOriginX + (lon - 127.0) * kMetresPerDegree * std::cos(38.0 * std::numbers::pi / 180.0)) * 100) / 100;
    const double y = std::round((kTmOriginY + (lat - 38.0) * kMetresPerDegree) * 100) / 100;
    return Reply::json(jsonBytes({{QStringLiteral("meta"), QJsonObject{{QStringLiteral("total_count"), 1}}},
                                  {QStringLiteral("documents"), QJsonArray{QJsonObject{{QStringLiteral("x"), x}, {QStringLiteral("y"), y}}}}}));
}

Reply regionCode(const QUrlQuery &q)
{
    const double lon = queryDouble(q, "x"), lat = queryDouble(q, "y");
    const Place &p = nearestPlace(lat, lon);
    const auto region = [&](const char *type, const QString &code, const QString &dong) {
        return QJsonObject{{QStringLiteral("region_type"), QString::fromLatin1(type)},
                           {QStringLiteral("code"), code},
                           {QStringLiteral("address_name"), QString::fromUtf8(p.sido) + QLatin1Char(' ') + QString::fromUtf8(p.sigungu) + QLatin1Char(' ') + dong},
                           {QStringLiteral("region_1depth_name"), QString::fromUtf8(p.sido)},
                           {QStringLiteral("region_2depth_name"), QString::fromUtf8(p.sigungu)},
                           {QStringLiteral("region_3depth_name"), dong},
                           {QStringLiteral("region_4depth_name"), QString()},
                           {QStringLiteral("x"), lon},
                           {QStringLiteral("y"), lat}};
    };
    const QString legal = QString::fromLatin1(p.regionCode);
    const QString admin = legal.left(5) + QStringLiteral("51000");
    return Reply::json(jsonBytes({{QStringLiteral("meta"), QJsonObject{{QStringLiteral("total_count"), 2}}},
                                  {QStringLiteral("documents"), QJsonArray{region("B", legal, QString::fromUtf8(p.dong)),
                                                                          region("H", admin, QString::fromUtf8(p.dong) + QStringLiteral("동"))}}}));
}

Reply address(const QUrlQuery &q)
{
    const Place &p = nearestPlace(queryDouble(q, "y"), queryDouble(q, "x"));
    const QString road = QString::fromUtf8(p.road);
    const QStringList roadParts = road.split(QLatin1Char(' '));
    const QJsonObject roadAddress{{QStringLiteral("address_name"), road},
                                  {QStringLiteral("region_1depth_name"), QString::fromUtf8(p.sido)},
                                  {QStringLiteral("region_2depth_name"), QString::fromUtf8(p.sigungu)},
                                  {QStringLiteral("region_3depth_name"), QString()},
                                  {QStringLiteral("road_name"), roadParts.value(roadParts.size() - 2)},
                                  {QStringLiteral("underground_yn"), QStringLiteral("N")},
                                  {QStringLiteral("main_building_no"), roadParts.last()},
                                  {QStringLiteral("sub_building_no"), QString()},
                                  {QStringLiteral("building_name"), QString()},
                                  {QStringLiteral("zone_no"), QString()}};
    const QJsonObject lotAddress{{QStringLiteral("address_name"), QString::fromUtf8(p.lot)},
                                 {QStringLiteral("region_1depth_name"), QString::fromUtf8(p.sido)},
                                 {QStringLiteral("region_2depth_name"), QString::fromUtf8(p.sigungu)},
                                 {QStringLiteral("region_3depth_name"), QString::fromUtf8(p.dong)},
                                 {QStringLiteral("mountain_yn"), QStringLiteral("N")},
                                 {QStringLiteral("main_address_no"), QString::fromUtf8(p.lot).split(QLatin1Char(' ')).last()},
                                 {QStringLiteral("sub_address_no"), QString()},
                                 {QStringLiteral("zip_code"), QString()}};
    return Reply::json(jsonBytes({{QStringLiteral("meta"), QJsonObject{{QStringLiteral("total_count"), 1}}},
                                  {QStringLiteral("documents"), QJsonArray{QJsonObject{{QStringLiteral("road_address"), roadAddress},
                                                                                       {QStringLiteral("address"), lotAddress}}}}}));
}

// --- OpenWeatherMap -------------------------------------------------------------------------

Reply weather(const QUrlQuery &q)
{
    const double lat = queryDouble(q, "lat"), lon = queryDouble(q, "lon");
    const QDateTime now = Clock::now();
    const QDate today = now.date();
    Dice dice(seedOf(lat, lon, today, "weather"));
    static const double monthly[] = {-2.5, 0.5, 6.0, 12.5, 18.0, 22.5, 25.5, 26.0, 21.5, 15.0, 7.5, 0.5};
    const double base = monthly[today.month() - 1] + (37.5 - lat) * 1.2 + dice.uniform(-3.0, 3.0);
    const double temp = std::round(base * 100) / 100;
    const double tempMin = std::round((base - dice.uniform(1.0, 4.0)) * 100) / 100;
    const double tempMax = std::round((base + dice.uniform(1.0, 4.0)) * 100) / 100;
    struct State {
        int id;
        const char *main;
        const char *description;
        const char *english; // with lang=en
        const char *icon;
    };
    static const State states[] = {{800, "Clear", "맑음", "clear sky", "01"}, {801, "Clouds", "구름 조금", "few clouds", "02"},
                                   {803, "Clouds", "튼구름", "broken clouds", "04"}, {701, "Mist", "박무", "mist", "50"},
                                   {500, "Rain", "실 비", "light rain", "10"}};
    const State &state = states[dice.range(0, 4)];
    // Day length at about 37 degrees north, solar noon near 12:30 in Korea.
    const int dayOfYear = today.dayOfYear();
    const double dayLength = 12.0 + 2.4 * std::sin(2.0 * std::numbers::pi * (dayOfYear - 80) / 365.0);
    const double noon = 12.0 + 0.5 + (127.0 - lon) / 15.0;
    // Seoul's midnight, whatever the machine's zone: the sun's times are Seoul's.
    const QDateTime midnight(today, QTime(0, 0), Clock::seoulZone());
    const qint64 sunrise = midnight.toSecsSinceEpoch() + qint64((noon - dayLength / 2.0) * 3600.0);
    const qint64 sunset = midnight.toSecsSinceEpoch() + qint64((noon + dayLength / 2.0) * 3600.0);
    const bool day = now.toSecsSinceEpoch() >= sunrise && now.toSecsSinceEpoch() < sunset;
    QJsonObject reply{
        {QStringLiteral("coord"), QJsonObject{{QStringLiteral("lon"), lon}, {QStringLiteral("lat"), lat}}},
        {QStringLiteral("weather"), QJsonArray{QJsonObject{{QStringLiteral("id"), state.id},
                                                           {QStringLiteral("main"), QString::fromLatin1(state.main)},
                                                           {QStringLiteral("description"), q.queryItemValue(QStringLiteral("lang")) == QLatin1String("en") ? QString::fromUtf8(state.english) : QString::fromUtf8(state.description)},
                                                           {QStringLiteral("icon"), QString::fromLatin1(state.icon) + (day ? QLatin1Char('d') : QLatin1Char('n'))}}}},
        {QStringLiteral("base"), QStringLiteral("stations")},
        {QStringLiteral("main"), QJsonObject{{QStringLiteral("temp"), temp}, {QStringLiteral("feels_like"), temp - 1.5},
                                            {QStringLiteral("temp_min"), tempMin}, {QStringLiteral("temp_max"), tempMax},
                                            {QStringLiteral("pressure"), dice.range(1005, 1030)}, {QStringLiteral("humidity"), dice.range(35, 85)}}},
        {QStringLiteral("visibility"), 10000},
        {QStringLiteral("wind"), QJsonObject{{QStringLiteral("speed"), dice.rounded(0.5, 6.0, 1)}, {QStringLiteral("deg"), dice.range(0, 359)}}},
        {QStringLiteral("clouds"), QJsonObject{{QStringLiteral("all"), dice.range(0, 100)}}},
        {QStringLiteral("dt"), now.toSecsSinceEpoch()},
        {QStringLiteral("sys"), QJsonObject{{QStringLiteral("type"), 1}, {QStringLiteral("id"), 8105}, {QStringLiteral("country"), QStringLiteral("KR")},
                                           {QStringLiteral("sunrise"), sunrise}, {QStringLiteral("sunset"), sunset}}},
        {QStringLiteral("timezone"), 32400},
        {QStringLiteral("id"), 1835848},
        {QStringLiteral("name"), QStringLiteral("Seoul")},
        {QStringLiteral("cod"), 200},
    };
    if (state.id == 500)
        reply[QStringLiteral("rain")] = QJsonObject{{QStringLiteral("1h"), dice.rounded(0.1, 2.0, 2)}};
    return Reply::json(jsonBytes(reply));
}

// A small weather glyph for the icon address: a sun, a cloud, or both.
Reply weatherIcon(const QString &path)
{
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const bool sun = path.contains(QStringLiteral("/01")) || path.contains(QStringLiteral("/02"));
    const bool cloud = !path.contains(QStringLiteral("/01"));
    const bool night = path.contains(QStringLiteral("n@"));
    if (sun) {
        painter.setBrush(night ? QColor(0xd8, 0xd8, 0xe8) : QColor(0xff, 0xb3, 0x00));
        painter.drawEllipse(QPointF(cloud ? 38 : 50, cloud ? 38 : 50), 22, 22);
    }
    if (cloud) {
        painter.setBrush(path.contains(QStringLiteral("/10")) ? QColor(0x80, 0x8a, 0x99) : QColor(0xc9, 0xd1, 0xdb));
        painter.drawEllipse(QPointF(40, 62), 20, 16);
        painter.drawEllipse(QPointF(60, 55), 22, 20);
        painter.drawRoundedRect(QRectF(22, 58, 62, 20), 10, 10);
    }
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return Reply::text(png, "image/png");
}

// --- AirKorea -------------------------------------------------------------------------------

QByteArray xmlEnvelope(const QByteArray &items, int rows, int total)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<response>\n  <header>\n    <resultCode>00</resultCode>\n"
           "    <resultMsg>NORMAL SERVICE.</resultMsg>\n  </header>\n  <body>\n    <items>\n"
           + items + "    </items>\n    <numOfRows>" + QByteArray::number(rows) + "</numOfRows>\n    <pageNo>1</pageNo>\n"
           "    <totalCount>" + QByteArray::number(total) + "</totalCount>\n  </body>\n</response>\n";
}

QByteArray element(const char *name, const QByteArray &text)
{
    return QByteArray("        <") + name + '>' + text + "</" + name + ">\n";
}

const Place &placeOfTm(const QUrlQuery &q)
{
    const double x = queryDouble(q, "tmX"), y = queryDouble(q, "tmY");
    const double lat = 38.0 + (y - kTmOriginY) / kMetresPerDegree;
    const double lon = 127.0 + (x - kTmOriginX) / (kMetresPerDegree * std::cos(38.0 * std::numbers::pi / 180.0));
    return nearestPlace(lat, lon);
}

Reply nearbyStations(const QUrlQuery &q)
{
    const Place &p = placeOfTm(q);
    QByteArray items;
    for (int i = 0; i < 3; ++i) {
        items += "      <item>\n" + element("stationName", p.stations[i])
                 + element("addr", QByteArray(p.sido) + ' ' + p.sigungu + ' ' + p.stations[i])
                 + element("tm", QByteArray::number(0.6 + 1.3 * i, 'f', 1)) + "      </item>\n";
    }
    return Reply::xml(xmlEnvelope(items, 10, 3));
}

int gradeOf(double value, double good, double normal, double bad)
{
    return value <= good ? 1 : value <= normal ? 2 : value <= bad ? 3 : 4;
}

Reply realtime(const QUrlQuery &q)
{
    const QString station = q.queryItemValue(QStringLiteral("stationName"), QUrl::FullyDecoded);
    const QDateTime now = Clock::now();
    const QDateTime latest(now.date(), QTime(now.time().hour(), 0), Clock::seoulZone());
    QByteArray items;
    int count = 0;
    // From the latest full hour back over yesterday, as the service's "DAILY" term does.
    for (int back = 0; back < 24 + now.time().hour() + 1; ++back, ++count) {
        const QDateTime hour = latest.addSecs(-3600 * back);
        Dice dice(station.toUtf8() + '|' + hour.toString(QStringLiteral("yyyyMMddHH")).toLatin1());
        const int pm10 = dice.range(18, 95), pm25 = std::max(5, pm10 / 2 + dice.range(-6, 6));
        const double so2 = dice.rounded(0.002, 0.006, 3), co = dice.rounded(0.3, 0.9, 1);
        const double o3 = dice.rounded(0.008, 0.062, 3), no2 = dice.rounded(0.008, 0.048, 3);
        // About one row in eight comes from an instrument that is down: a dash and a flag.
        const bool down = dice.range(0, 7) == 0;
        const bool flagged = down || dice.range(0, 5) == 0;
        // Another, while its PM2.5 instrument is being calibrated.
        const bool calibrating = flagged && !down;
        // Every row carries the six flags, and in version 1.3 the station and its province.
        QByteArray row = "      <item>\n";
        row += element("stationName", station.toUtf8());
        row += element("sidoName", "서울");
        // The service writes midnight as the end of the day before: "yyyy-MM-dd 24:00".
        const QByteArray dataTime = hour.time().hour() == 0
                                        ? hour.addDays(-1).toString(QStringLiteral("yyyy-MM-dd")).toUtf8() + " 24:00"
                                        : formatDate(hour, QStringLiteral("yyyy-MM-dd HH:mm")).toUtf8();
        row += element("dataTime", dataTime);
        row += element("mangName", "도시대기");
        row += element("so2Value", QByteArray::number(so2, 'f', 3));
        row += element("so2Flag", "");
        row += element("coValue", QByteArray::number(co, 'f', 1));
        row += element("coFlag", "");
        row += element("o3Value", QByteArray::number(o3, 'f', 3));
        row += element("o3Flag", "");
        row += element("no2Value", QByteArray::number(no2, 'f', 3));
        row += element("no2Flag", "");
        row += element("pm10Value", down ? "-" : QByteArray::number(pm10));
        row += element("pm10Flag", down ? "통신장애" : "");
        row += element("pm10Value24", QByteArray::number(pm10 + dice.range(-5, 5)));
        row += element("pm25Value", calibrating ? "-" : QByteArray::number(pm25));
        row += element("pm25Flag", calibrating ? "점검및교정" : "");
        row += element("pm25Value24", QByteArray::number(pm25 + dice.range(-3, 3)));
        row += element("khaiValue", QByteArray::number(40 + pm10 / 2));
        row += element("khaiGrade", QByteArray::number(gradeOf(pm10, 30, 80, 150)));
        row += element("so2Grade", QByteArray::number(gradeOf(so2, 0.02, 0.05, 0.15)));
        row += element("coGrade", QByteArray::number(gradeOf(co, 2, 9, 15)));
        row += element("o3Grade", QByteArray::number(gradeOf(o3, 0.03, 0.09, 0.15)));
        row += element("no2Grade", QByteArray::number(gradeOf(no2, 0.03, 0.06, 0.2)));
        row += element("pm10Grade", down ? "" : QByteArray::number(gradeOf(pm10, 30, 80, 150)));
        row += element("pm25Grade", calibrating ? "" : QByteArray::number(gradeOf(pm25, 15, 35, 75)));
        row += element("pm10Grade1h", down ? "" : QByteArray::number(gradeOf(pm10, 30, 80, 150)));
        row += element("pm25Grade1h", calibrating ? "" : QByteArray::number(gradeOf(pm25, 15, 35, 75)));
        items += row + "      </item>\n";
    }
    return Reply::xml(xmlEnvelope(items, 100, count));
}

// --- public data portal ---------------------------------------------------------------------

Reply metal(const QUrlQuery &q)
{
    const QDate day = QDate::fromString(q.queryItemValue(QStringLiteral("date")), QStringLiteral("yyyyMMdd"));
    const QDateTime now = Clock::now();
    const int lastHour = day == now.date() ? now.time().hour() : day < now.date() ? 23 : -1;
    static const double stationBase[] = {14.0, 6.0, 11.0, 12.5, 4.5, 16.0, 15.0, 13.0, 10.5, 5.5, 9.0};
    QJsonArray all;
    for (int station = 1; station <= int(std::size(stationBase)); ++station) {
        for (int hour = 0; hour <= lastHour; hour += 2) {
            Dice dice(dayKey(day) + '|' + QByteArray::number(station) + '|' + QByteArray::number(hour));
            all.append(QJsonObject{{QStringLiteral("SDATE"), day.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("%1").arg(hour, 2, 10, QLatin1Char('0')) + QStringLiteral("0000")},
                                   {QStringLiteral("STATIONCODE"), station},
                                   {QStringLiteral("ITEMCODE"), q.queryItemValue(QStringLiteral("itemcode"))},
                                   {QStringLiteral("TIMECODE"), QStringLiteral("RH02")},
                                   {QStringLiteral("VALUE"), std::round(stationBase[station - 1] * dice.uniform(0.55, 1.45) * 10000) / 10000}});
        }
    }
    // Paged as the service pages: numOfRows rows from (pageNo - 1) * numOfRows on.
    const int pageNo = std::max(1, q.queryItemValue(QStringLiteral("pageNo")).toInt());
    const int rows = std::clamp(q.queryItemValue(QStringLiteral("numOfRows")).toInt(), 1, 1000);
    QJsonArray items;
    for (qsizetype i = qsizetype(pageNo - 1) * rows; i < all.size() && items.size() < rows; ++i)
        items.append(all.at(i));
    return Reply::json(jsonBytes({{QStringLiteral("MetalService"),
                                   QJsonObject{{QStringLiteral("header"), QJsonObject{{QStringLiteral("code"), QStringLiteral("00")}, {QStringLiteral("message"), QStringLiteral("NORMAL SERVICE")}}},
                                               {QStringLiteral("item"), items},
                                               {QStringLiteral("numOfRows"), rows},
                                               {QStringLiteral("pageNo"), pageNo},
                                               {QStringLiteral("totalCount"), all.size()}}}}));
}

Reply healthIndex(const QUrlQuery &q, bool cold)
{
    const QString area = q.queryItemValue(QStringLiteral("areaNo"));
    const QDate day = Clock::today();
    Dice dice(area.toLatin1() + '|' + dayKey(day) + (cold ? "|cold" : "|food"));
    const auto value = [&] { return QString::number(cold ? dice.range(0, 3) : dice.range(38, 92)); };
    const QJsonObject row{{QStringLiteral("code"), cold ? QStringLiteral("A01_2") : QStringLiteral("A01_1")},
                          {QStringLiteral("areaNo"), area},
                          {QStringLiteral("date"), day.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("06")},
                          {QStringLiteral("today"), value()},
                          {QStringLiteral("tomorrow"), value()},
                          {QStringLiteral("theDayAfterTomorrow"), value()}};
    return Reply::json(jsonBytes({{QStringLiteral("response"),
                                   QJsonObject{{QStringLiteral("header"), QJsonObject{{QStringLiteral("resultCode"), QStringLiteral("00")}, {QStringLiteral("resultMsg"), QStringLiteral("NORMAL_SERVICE")}}},
                                               {QStringLiteral("body"), QJsonObject{{QStringLiteral("dataType"), QStringLiteral("JSON")},
                                                                                    {QStringLiteral("items"), QJsonObject{{QStringLiteral("item"), QJsonArray{row}}}},
                                                                                    {QStringLiteral("pageNo"), 1},
                                                                                    {QStringLiteral("numOfRows"), 10},
                                                                                    {QStringLiteral("totalCount"), 1}}}}}}));
}

// The portal's envelope around one row.
QByteArray portalRow(const QJsonObject &row)
{
    return jsonBytes({{QStringLiteral("response"),
                       QJsonObject{{QStringLiteral("header"), QJsonObject{{QStringLiteral("resultCode"), QStringLiteral("00")}, {QStringLiteral("resultMsg"), QStringLiteral("NORMAL_SERVICE")}}},
                                   {QStringLiteral("body"), QJsonObject{{QStringLiteral("dataType"), QStringLiteral("JSON")},
                                                                        {QStringLiteral("items"), QJsonObject{{QStringLiteral("item"), QJsonArray{row}}}},
                                                                        {QStringLiteral("pageNo"), 1},
                                                                        {QStringLiteral("numOfRows"), 10},
                                                                        {QStringLiteral("totalCount"), 1}}}}}});
}

// The UV index of the issue asked for: a step every three hours, strongest around noon and in
// summer, none at night.
Reply uvIndex(const QUrlQuery &q)
{
    const QString area = q.queryItemValue(QStringLiteral("areaNo"));
    const QString time = q.queryItemValue(QStringLiteral("time"));
    const QDateTime issue = QDateTime::fromString(time, QStringLiteral("yyyyMMddHH"));
    if (!issue.isValid())
        return Reply::json(R"({"response": {"header": {"resultCode": "10", "resultMsg": "INVALID_REQUEST_PARAMETER_ERROR"}}})");
    QJsonObject row{{QStringLiteral("code"), QStringLiteral("A07_1")}, {QStringLiteral("areaNo"), area}, {QStringLiteral("date"), time}};
    for (int step = 0; step <= 75; step += 3) {
        const QDateTime at = issue.addSecs(qint64(step) * 3600);
        const int hour = at.time().hour();
        Dice dice(area.toLatin1() + '|' + at.toString(QStringLiteral("yyyyMMddHH")).toLatin1());
        const double season = 0.5 + 0.5 * std::sin((at.date().dayOfYear() - 80) * 2.0 * std::numbers::pi / 365.0);
        const double daylight = std::max(0.0, std::sin((hour - 6) * std::numbers::pi / 12.0));
        const int value = step > 66 ? -1 : int(std::round((2.0 + 8.0 * season) * daylight + dice.uniform(-0.4, 0.4)));
        row.insert(QStringLiteral("h%1").arg(step), value < 0 ? QString() : QString::number(std::max(0, value)));
    }
    return Reply::json(portalRow(row));
}

// Pollen in its season (oak and pine March to June, weeds August to October); the service's 99
// outside it.
Reply pollenRisk(const QUrlQuery &q, const char *kind, int firstMonth, int lastMonth)
{
    const QDate day = Clock::today();
    if (day.month() < firstMonth || day.month() > lastMonth)
        return Reply::json(R"({"response": {"header": {"resultCode": "99", "resultMsg": "해당지수자료 제공기간이 아닙니다"}}})");
    const QString area = q.queryItemValue(QStringLiteral("areaNo"));
    const QString time = q.queryItemValue(QStringLiteral("time"));
    Dice dice(area.toLatin1() + '|' + dayKey(day) + '|' + kind);
    const bool evening = time.endsWith(QLatin1String("18"));
    return Reply::json(portalRow({{QStringLiteral("code"), QStringLiteral("D0%1").arg(int(dice.range(6, 8)))},
                                  {QStringLiteral("areaNo"), area},
                                  {QStringLiteral("date"), time},
                                  {QStringLiteral("today"), evening ? QString() : QString::number(dice.range(0, 3))},
                                  {QStringLiteral("tomorrow"), QString::number(dice.range(0, 3))},
                                  {QStringLiteral("dayaftertomorrow"), QString::number(dice.range(0, 3))}}));
}

struct Facility {
    int code;
    const char *name;
    const char *address;
};
const Facility kFacilities[] = {
    {333, "뚝도정수장", "서울특별시 성동구 자동차시장길 49"},  {334, "구의정수장", "서울특별시 광진구 자양로 35"},
    {335, "암사정수장", "서울특별시 강동구 아리수로 168"},     {336, "강북정수장", "경기도 남양주시 와부읍 팔당로 106"},
    {337, "영등포정수장", "서울특별시 영등포구 양평로 150"},   {338, "광암정수장", "경기도 하남시 광암동 산45"},
    {441, "화명정수장", "부산광역시 북구 화명대로 80"},        {552, "고산정수장", "대구광역시 수성구 고산로 100"},
};

QJsonObject portalEnvelope(const QJsonArray &items, int rows)
{
    return {{QStringLiteral("response"),
             QJsonObject{{QStringLiteral("header"), QJsonObject{{QStringLiteral("resultCode"), QStringLiteral("00")}, {QStringLiteral("resultMsg"), QStringLiteral("NORMAL SERVICE.")}}},
                         {QStringLiteral("body"), QJsonObject{{QStringLiteral("items"), QJsonObject{{QStringLiteral("item"), items}}},
                                                              {QStringLiteral("numOfRows"), rows},
                                                              {QStringLiteral("pageNo"), 1},
                                                              {QStringLiteral("totalCount"), items.size()}}}}}};
}

Reply facilityList()
{
    QJsonArray items;
    for (const Facility &f : kFacilities)
        items.append(QJsonObject{{QStringLiteral("fcltyMngNm"), QString::fromUtf8(f.name)}, {QStringLiteral("sujCode"), f.code}});
    return Reply::json(jsonBytes(portalEnvelope(items, 100)));
}

Reply waterQuality(const QUrlQuery &q)
{
    const int code = q.queryItemValue(QStringLiteral("sujCode")).toInt();
    // No facility chosen yet: the demo shows the first one rather than an empty table.
    const Facility *facility = &kFacilities[0];
    for (const Facility &f : kFacilities) {
        if (f.code == code)
            facility = &f;
    }
    // The last 24 hourly measurements, newest first, so the table is never empty right after midnight.
    const QDateTime now = Clock::now();
    const QDateTime latest(now.date(), QTime(now.time().hour(), 0), Clock::seoulZone());
    QJsonArray items;
    for (int back = 0; back < 24; ++back) {
        const QDateTime hour = latest.addSecs(-3600 * back);
        Dice dice(QByteArray::number(facility->code) + '|' + hour.toString(QStringLiteral("yyyyMMddHH")).toLatin1());
        items.append(QJsonObject{{QStringLiteral("clUnit"), QStringLiteral("mg/L")},
                                 {QStringLiteral("clVal"), dice.rounded(0.35, 0.95, 2)},
                                 {QStringLiteral("fcltyAddr"), QString::fromUtf8(facility->address)},
                                 {QStringLiteral("fcltyMngNm"), QString::fromUtf8(facility->name)},
                                 {QStringLiteral("fcltyMngNo"), 4000000000LL + facility->code},
                                 {QStringLiteral("liIndDivName"), QStringLiteral("정수장")},
                                 {QStringLiteral("no"), int(items.size()) + 1},
                                 {QStringLiteral("occrrncDt"), hour.toString(QStringLiteral("yyyyMMddHH")).toLongLong()},
                                 {QStringLiteral("phUnit"), QStringLiteral("pH")},
                                 // The service sends some values as text.
                                 {QStringLiteral("phVal"), fixedText(dice.uniform(6.8, 7.6), 1)},
                                 {QStringLiteral("tbUnit"), QStringLiteral("NTU")},
                                 {QStringLiteral("tbVal"), dice.rounded(0.02, 0.09, 3)}});
    }
    return Reply::json(jsonBytes(portalEnvelope(items, 50)));
}

} // namespace sorvel::demo::detail
