#include "demo/DemoProvider.h"

#include "core/Clock.h"
#include "core/CommonData.h"
#include "core/NumberText.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QUrlQuery>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

namespace sorvel::demo {
namespace {

using Reply = fake::FakeProviderServer::Reply;
using Request = fake::FakeProviderServer::Request;

// --- deterministic numbers ------------------------------------------------------------------

// FNV-1a: stable across runs and machines (qHash is seeded per process).
quint64 stableHash(const QByteArray &text)
{
    quint64 h = 14695981039346656037ULL;
    for (const char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ULL;
    }
    return h;
}

// A small generator seeded by what the data depend on.
class Dice
{
public:
    explicit Dice(const QByteArray &seed)
        : m_state(stableHash(seed) | 1)
    {
    }
    quint64 next()
    {
        // xorshift64*
        m_state ^= m_state >> 12;
        m_state ^= m_state << 25;
        m_state ^= m_state >> 27;
        return m_state * 2685821657736338717ULL;
    }
    double uniform(double low, double high) { return low + (high - low) * double(next() >> 11) / double(1ULL << 53); }
    int range(int low, int high) { return low + int(next() % quint64(high - low + 1)); }
    double rounded(double low, double high, int decimals)
    {
        const double scale = std::pow(10.0, decimals);
        return std::round(uniform(low, high) * scale) / scale;
    }

private:
    quint64 m_state;
};

QByteArray dayKey(const QDate &day)
{
    return day.toString(QStringLiteral("yyyyMMdd")).toLatin1();
}

// --- places ---------------------------------------------------------------------------------

struct Place {
    double latitude;
    double longitude;
    const char *road;       // road-name address
    const char *lot;        // lot-number address
    const char *sido;       // first-level region
    const char *sigungu;    // second-level region
    const char *dong;       // third-level region
    const char *regionCode; // legal-dong code
    const char *stations[3];
};

const Place kPlaces[] = {
    {37.5665, 126.9780, "서울특별시 중구 세종대로 110", "서울 중구 태평로1가 31", "서울특별시", "중구", "태평로1가", "1114010300", {"중구", "종로구", "용산구"}},
    {35.1796, 129.0756, "부산광역시 연제구 중앙대로 1001", "부산 연제구 연산동 1000", "부산광역시", "연제구", "연산동", "2647010200", {"연산동", "거제동", "온천동"}},
    {37.4563, 126.7052, "인천광역시 남동구 정각로 29", "인천 남동구 구월동 1138", "인천광역시", "남동구", "구월동", "2820010100", {"구월동", "간석동", "논현"}},
    {35.8714, 128.6014, "대구광역시 중구 공평로 88", "대구 중구 동인동1가 2-1", "대구광역시", "중구", "동인동1가", "2711010100", {"수창동", "대명동", "신암동"}},
    {36.3504, 127.3845, "대전광역시 서구 둔산로 100", "대전 서구 둔산동 1420", "대전광역시", "서구", "둔산동", "3017011200", {"둔산동", "월평동", "정림동"}},
    {35.1595, 126.8526, "광주광역시 서구 내방로 111", "광주 서구 치평동 1200", "광주광역시", "서구", "치평동", "2914011900", {"치평동", "농성동", "운암동"}},
    {35.5384, 129.3114, "울산광역시 남구 중앙로 201", "울산 남구 신정동 646-4", "울산광역시", "남구", "신정동", "3114010500", {"신정동", "삼산동", "야음동"}},
    {33.4996, 126.5312, "제주특별자치도 제주시 문연로 6", "제주특별자치도 제주시 연동 312-1", "제주특별자치도", "제주시", "연동", "5011012000", {"연동", "이도동", "노형로"}},
    {37.2636, 127.0286, "경기도 수원시 팔달구 효원로 1", "경기 수원시 팔달구 인계동 1111", "경기도", "수원시 팔달구", "인계동", "4111514100", {"인계동", "광교동", "신풍동"}},
    {37.8813, 127.7298, "강원특별자치도 춘천시 시청길 11", "강원특별자치도 춘천시 옥천동 50", "강원특별자치도", "춘천시", "옥천동", "5111010400", {"중앙로", "석사동", "근화동"}},
    {35.8242, 127.1480, "전북특별자치도 전주시 완산구 노송광장로 10", "전북특별자치도 전주시 완산구 서노송동 568-1", "전북특별자치도", "전주시 완산구", "서노송동", "5211110700", {"중앙동", "삼천동", "송천동"}},
    {36.6424, 127.4890, "충청북도 청주시 상당구 상당로 155", "충북 청주시 상당구 북문로3가 89", "충청북도", "청주시 상당구", "북문로3가", "4311111700", {"문화동", "사천동", "복대동"}},
    {36.0190, 129.3435, "경상북도 포항시 남구 시청로 1", "경북 포항시 남구 대잠동 966", "경상북도", "포항시 남구", "대잠동", "4711112200", {"대잠동", "장흥동", "대도동"}},
    {35.2280, 128.6811, "경상남도 창원시 의창구 중앙대로 151", "경남 창원시 의창구 용호동 1", "경상남도", "창원시 의창구", "용호동", "4812112400", {"용지동", "명서동", "사파동"}},
};

const Place &nearestPlace(double latitude, double longitude)
{
    const Place *best = &kPlaces[0];
    double bestDistance = 1e300;
    for (const Place &p : kPlaces) {
        const double dy = p.latitude - latitude;
        const double dx = (p.longitude - longitude) * std::cos(latitude * std::numbers::pi / 180.0);
        const double d = dx * dx + dy * dy;
        if (d < bestDistance) {
            bestDistance = d;
            best = &p;
        }
    }
    return *best;
}

// The query values of a request, decoded.
QUrlQuery queryOf(const Request &request)
{
    return QUrlQuery(QString::fromUtf8(request.query));
}

double queryDouble(const QUrlQuery &query, const char *name, double fallback = 0.0)
{
    bool ok = false;
    const double value = query.queryItemValue(QString::fromLatin1(name)).toDouble(&ok);
    return ok ? value : fallback;
}

QByteArray seedOf(double latitude, double longitude, const QDate &day, const char *salt)
{
    return decimalText(std::round(latitude * 1e4) / 1e4).toLatin1() + '|' + decimalText(std::round(longitude * 1e4) / 1e4).toLatin1()
           + '|' + dayKey(day) + '|' + salt;
}

// Rough inverse of the TM conversion the demo applies, so that the station lookup finds the place.
constexpr double kTmOriginX = 200000.0, kTmOriginY = 500000.0, kMetresPerDegree = 111000.0;

QByteArray jsonBytes(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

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
    const QDateTime midnight(today, QTime(0, 0));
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
    const QDateTime latest(now.date(), QTime(now.time().hour(), 0));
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
    const QDateTime latest(now.date(), QTime(now.time().hour(), 0));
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

// --- forecasts and advisories -----------------------------------------------------------------

const char *const kForecastRegions[] = {"서울", "인천", "경기북부", "경기남부", "영서", "영동", "대전", "세종", "충남", "충북",
                                        "광주", "전북", "전남", "부산", "대구", "울산", "경북", "경남", "제주"};

// AirKorea's JSON: the rows are body.items itself.
QByteArray airKoreaJson(const QJsonArray &items)
{
    return jsonBytes({{QStringLiteral("response"),
                       QJsonObject{{QStringLiteral("header"), QJsonObject{{QStringLiteral("resultCode"), QStringLiteral("00")},
                                                                          {QStringLiteral("resultMsg"), QStringLiteral("NORMAL_CODE")}}},
                                   {QStringLiteral("body"), QJsonObject{{QStringLiteral("items"), items},
                                                                        {QStringLiteral("numOfRows"), 100},
                                                                        {QStringLiteral("pageNo"), 1},
                                                                        {QStringLiteral("totalCount"), items.size()}}}}}});
}

// The daily forecast: every issue of the day so far (05, 11, 17 and 23 o'clock, out ten minutes
// later), each for today and tomorrow, and from 17 o'clock the day after too. Each issue may
// change its mind, so a later one can differ from the earlier.
Reply dailyForecast(const QUrlQuery &q)
{
    const QString code = q.queryItemValue(QStringLiteral("InformCode"));
    const QDateTime now = Clock::now();
    const QDate today = now.date();
    QJsonArray items;
    for (const int hour : {23, 17, 11, 5}) {
        if (now < QDateTime(today, QTime(hour, 10)))
            continue;
        const QString issued = today.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" %1시 발표").arg(hour, 2, 10, QLatin1Char('0'));
        for (int offset = 0; offset <= (hour >= 17 ? 2 : 1); ++offset) {
            const QDate day = today.addDays(offset);
            QStringList grades;
            int worst = 0;
            for (const char *region : kForecastRegions) {
                Dice dice(dayKey(day) + '|' + code.toLatin1() + '|' + region + '|' + QByteArray::number(hour));
                // Mostly 좋음 and 보통, now and then 나쁨, rarely 매우나쁨.
                const int roll = dice.range(0, 19);
                const int grade = roll < 7 ? 0 : roll < 16 ? 1 : roll < 19 ? 2 : 3;
                worst = std::max(worst, grade);
                static const char *const names[] = {"좋음", "보통", "나쁨", "매우나쁨"};
                grades << QString::fromUtf8(region) + QStringLiteral(" : ") + QString::fromUtf8(names[grade]);
            }
            static const char *const overall[] = {"전 권역이 '좋음'∼'보통'으로 예상됩니다.", "대기 확산이 원활하여 대체로 '보통' 수준으로 예상됩니다.",
                                                  "국외 유입과 대기 정체로 일부 권역에서 '나쁨'이 예상됩니다.",
                                                  "대기 정체로 농도가 높아져 일부 권역에서 '매우나쁨'이 예상됩니다."};
            const QString topic = code == QLatin1String("PM10") ? QStringLiteral("[미세먼지] ")
                                  : code == QLatin1String("PM25") ? QStringLiteral("[초미세먼지] ") : QStringLiteral("[오존] ");
            items.append(QJsonObject{{QStringLiteral("dataTime"), issued},
                                     {QStringLiteral("informCode"), code},
                                     {QStringLiteral("informData"), day.toString(QStringLiteral("yyyy-MM-dd"))},
                                     {QStringLiteral("informOverall"), QStringLiteral("○ ") + topic + QString::fromUtf8(overall[worst])},
                                     {QStringLiteral("informCause"), QStringLiteral("○ ") + topic + QStringLiteral("대기 흐름에 따라 농도가 변하겠습니다.")},
                                     {QStringLiteral("informGrade"), grades.join(QLatin1Char(','))},
                                     {QStringLiteral("actionKnack"), QJsonValue(QJsonValue::Null)},
                                     {QStringLiteral("imageUrl1"), QString()}});
        }
    }
    return Reply::json(airKoreaJson(items));
}

// The weekly PM2.5 forecast, issued at 17:30 for the third to the sixth day after.
Reply weeklyForecast()
{
    const QDateTime now = Clock::now();
    const QDate issued = now >= QDateTime(now.date(), QTime(17, 30)) ? now.date() : now.date().addDays(-1);
    QJsonObject item{{QStringLiteral("presnatnDt"), issued.toString(QStringLiteral("yyyy-MM-dd"))},
                     {QStringLiteral("gwthcnd"), QStringLiteral("○ 대기 흐름이 원활하겠습니다.")}};
    static const char *const days[] = {"frcstOneDt", "frcstTwoDt", "frcstThreeDt", "frcstFourDt"};
    static const char *const texts[] = {"frcstOneCn", "frcstTwoCn", "frcstThreeCn", "frcstFourCn"};
    for (int i = 0; i < 4; ++i) {
        const QDate day = issued.addDays(3 + i);
        QStringList grades;
        for (const char *region : kForecastRegions) {
            const QString name = QString::fromUtf8(region);
            const QString weekly = name == QStringLiteral("영서") || name == QStringLiteral("영동") ? QStringLiteral("강원") + name : name;
            Dice dice(dayKey(day) + "|week|" + region);
            grades << weekly + (dice.range(0, 4) == 0 ? QStringLiteral(" : 높음") : QStringLiteral(" : 낮음"));
        }
        grades << QStringLiteral("신뢰도 : 보통");
        item.insert(QString::fromLatin1(days[i]), day.toString(QStringLiteral("yyyy-MM-dd")));
        item.insert(QString::fromLatin1(texts[i]), grades.join(QStringLiteral(", ")));
    }
    return Reply::json(airKoreaJson({item}));
}

// The advisories: on about one day in four a district has a PM2.5 주의보 in force from 10
// o'clock; yesterday's were cleared in the evening.
Reply advisories()
{
    static const char *const districts[] = {"서울", "인천", "경기", "강원", "대전", "세종", "충남", "충북", "광주",
                                            "전북", "전남", "부산", "대구", "울산", "경북", "경남", "제주"};
    const QDateTime now = Clock::now();
    QJsonArray items;
    int sn = 1;
    for (const int back : {1, 0}) {
        const QDate day = now.date().addDays(-back);
        if (back == 0 && now.time() < QTime(10, 0))
            continue;
        for (const char *district : districts) {
            Dice dice(dayKey(day) + "|advisory|" + district);
            if (dice.range(0, 3) != 0)
                continue;
            const bool cleared = back > 0;
            items.append(QJsonObject{{QStringLiteral("sn"), QString::number(sn++)},
                                     {QStringLiteral("dataDate"), day.toString(QStringLiteral("yyyy-MM-dd"))},
                                     {QStringLiteral("districtName"), QString::fromUtf8(district)},
                                     {QStringLiteral("moveName"), QStringLiteral("권역 전체")},
                                     {QStringLiteral("itemCode"), QStringLiteral("PM25")},
                                     {QStringLiteral("issueGbn"), QStringLiteral("주의보")},
                                     {QStringLiteral("issueDate"), day.toString(QStringLiteral("yyyy-MM-dd"))},
                                     {QStringLiteral("issueTime"), QStringLiteral("10:00")},
                                     {QStringLiteral("issueVal"), QString::number(dice.range(76, 110))},
                                     {QStringLiteral("clearDate"), cleared ? day.toString(QStringLiteral("yyyy-MM-dd")) : QString()},
                                     {QStringLiteral("clearTime"), cleared ? QStringLiteral("19:00") : QString()},
                                     {QStringLiteral("clearVal"), cleared ? QStringLiteral("30") : QString()}});
        }
    }
    return Reply::json(airKoreaJson(items));
}

// --- the weather service's short-term forecast ------------------------------------------------

// The demo's weather at a grid square for an hour: a daily curve around the month's normal,
// with the sky and the rain drawn per six-hour block, so that both forecasts and the
// observation tell the same story.
struct DemoHour {
    double temperature = 0.0;
    int sky = 1;
    int rainType = 0;
    int probability = 0;
    double rain = 0.0; // mm in the hour
    double snow = 0.0; // cm
    int humidity = 50;
    double windSpeed = 2.0;
    int windDirection = 270;
};

DemoHour demoHour(int nx, int ny, const QDateTime &at)
{
    const QDateTime local = at.toTimeZone(Clock::seoulZone());
    const QDate day = local.date();
    const int hour = local.time().hour();
    static const double monthly[] = {-2.5, 0.5, 6.0, 12.5, 18.0, 22.5, 25.5, 26.0, 21.5, 15.0, 7.5, 0.5};
    const QByteArray square = QByteArray::number(nx) + ',' + QByteArray::number(ny);
    Dice daily(dayKey(day) + "|kma|" + square);
    const double mean = monthly[day.month() - 1] + (ny - 127) * 0.05 + daily.uniform(-3.0, 3.0);
    const double swing = daily.uniform(3.0, 6.0);
    DemoHour out;
    // Coolest at 06, warmest at 15.
    const double shape = hour >= 6 && hour <= 15 ? -std::cos((hour - 6) * std::numbers::pi / 9.0)
                                                 : std::cos(((hour + 24 - 15) % 24) * std::numbers::pi / 15.0);
    out.temperature = std::round((mean + swing * shape) * 10.0) / 10.0;
    Dice block(dayKey(day) + "|kma|" + square + '|' + QByteArray::number(hour / 6));
    const int draw = block.range(0, 9);
    out.sky = draw < 4 ? 1 : draw < 7 ? 3 : 4;
    out.probability = out.sky == 1 ? 0 : out.sky == 3 ? 20 : 30 + block.range(0, 5) * 10;
    if (out.sky == 4 && out.probability >= 60) {
        const bool cold = out.temperature < 1.0;
        out.rainType = cold ? (out.temperature < -1.0 ? 3 : 2) : (block.range(0, 3) == 0 ? 4 : 1);
        Dice amount(dayKey(day) + "|kma-rain|" + square + '|' + QByteArray::number(hour));
        out.rain = out.rainType == 3 ? 0.0 : amount.rounded(0.2, 6.0, 1);
        out.snow = out.rainType == 3 || out.rainType == 2 ? amount.rounded(0.2, 3.0, 1) : 0.0;
    }
    Dice wind(dayKey(day) + "|kma-wind|" + square + '|' + QByteArray::number(hour));
    out.humidity = std::clamp(45 + out.probability / 2 + wind.range(-10, 10), 10, 100);
    out.windSpeed = wind.rounded(0.5, 5.5, 1);
    out.windDirection = wind.range(0, 359);
    return out;
}

QString amountText(double value, const char *unit, const char *none)
{
    if (value <= 0.0)
        return QString::fromUtf8(none);
    if (value < 1.0)
        return QStringLiteral("1.0%1 미만").arg(QLatin1String(unit));
    if (value >= 50.0)
        return QStringLiteral("50.0%1 이상").arg(QLatin1String(unit));
    return QString::number(value, 'f', 1) + QLatin1String(unit);
}

// getUltraSrtNcst, getUltraSrtFcst and getVilageFcst for any grid square; an issue not out yet
// answers 03, as the service does.
Reply kmaForecast(const QString &operation, const QUrlQuery &q)
{
    const int nx = q.queryItemValue(QStringLiteral("nx")).toInt();
    const int ny = q.queryItemValue(QStringLiteral("ny")).toInt();
    const QString baseDate = q.queryItemValue(QStringLiteral("base_date"));
    const QString baseTime = q.queryItemValue(QStringLiteral("base_time"));
    const QDateTime base(QDate::fromString(baseDate, QStringLiteral("yyyyMMdd")), QTime::fromString(baseTime, QStringLiteral("HHmm")),
                         Clock::seoulZone());
    const auto header = [](const char *code, const char *message) {
        return QJsonObject{{QStringLiteral("response"),
                            QJsonObject{{QStringLiteral("header"), QJsonObject{{QStringLiteral("resultCode"), QLatin1String(code)},
                                                                               {QStringLiteral("resultMsg"), QLatin1String(message)}}}}}};
    };
    if (!base.isValid() || nx <= 0 || ny <= 0)
        return Reply::json(jsonBytes(header("10", "INVALID_REQUEST_PARAMETER_ERROR")));
    const qint64 delay = operation == QLatin1String("getUltraSrtFcst") ? 15 * 60 : 10 * 60;
    if (base.addSecs(delay) > Clock::now())
        return Reply::json(jsonBytes(header("03", "NO_DATA")));
    QJsonArray items;
    const auto add = [&](const char *category, const QDateTime &at, const QString &value, bool observation) {
        const QDateTime local = at.toTimeZone(Clock::seoulZone());
        QJsonObject item{{QStringLiteral("baseDate"), baseDate}, {QStringLiteral("baseTime"), baseTime},
                         {QStringLiteral("category"), QLatin1String(category)}, {QStringLiteral("nx"), nx}, {QStringLiteral("ny"), ny}};
        if (observation) {
            item.insert(QStringLiteral("obsrValue"), value);
        } else {
            item.insert(QStringLiteral("fcstDate"), local.toString(QStringLiteral("yyyyMMdd")));
            item.insert(QStringLiteral("fcstTime"), local.toString(QStringLiteral("HHmm")));
            item.insert(QStringLiteral("fcstValue"), value);
        }
        items.append(item);
    };
    const auto number = [](double value) { return QString::number(value, 'f', 1).replace(QStringLiteral(".0"), QString()); };
    const auto windParts = [](const DemoHour &h) {
        const double radians = h.windDirection * std::numbers::pi / 180.0;
        return std::pair{-h.windSpeed * std::sin(radians), -h.windSpeed * std::cos(radians)};
    };
    if (operation == QLatin1String("getUltraSrtNcst")) {
        const DemoHour h = demoHour(nx, ny, base);
        const auto [u, v] = windParts(h);
        add("PTY", base, QString::number(h.rainType), true);
        add("REH", base, QString::number(h.humidity), true);
        add("RN1", base, h.rain > 0 ? QString::number(h.rain, 'f', 1) : QStringLiteral("0"), true);
        add("T1H", base, QString::number(h.temperature, 'f', 1), true);
        add("UUU", base, QString::number(u, 'f', 1), true);
        add("VEC", base, QString::number(h.windDirection), true);
        add("VVV", base, QString::number(v, 'f', 1), true);
        add("WSD", base, QString::number(h.windSpeed, 'f', 1), true);
    } else if (operation == QLatin1String("getUltraSrtFcst")) {
        const QDateTime first(base.date(), QTime(base.time().hour(), 0), Clock::seoulZone());
        for (const char *category : {"LGT", "PTY", "RN1", "SKY", "T1H", "REH", "UUU", "VVV", "VEC", "WSD"}) {
            for (int i = 1; i <= 6; ++i) {
                const QDateTime at = first.addSecs(i * 3600);
                const DemoHour h = demoHour(nx, ny, at);
                const auto [u, v] = windParts(h);
                const QByteArray c(category);
                const QString value = c == "LGT" ? QStringLiteral("0")
                                      : c == "PTY" ? QString::number(h.rainType)
                                      : c == "RN1" ? amountText(h.rain, "mm", "강수없음")
                                      : c == "SKY" ? QString::number(h.sky)
                                      : c == "T1H" ? number(h.temperature)
                                      : c == "REH" ? QString::number(h.humidity)
                                      : c == "UUU" ? QString::number(u, 'f', 1)
                                      : c == "VVV" ? QString::number(v, 'f', 1)
                                      : c == "VEC" ? QString::number(h.windDirection)
                                                   : QString::number(h.windSpeed, 'f', 1);
                add(category, at, value, false);
            }
        }
    } else {
        // From the hour after the issue to the end of the day after tomorrow (a day more from
        // 17 o'clock): 800 to 950 rows, as the service's issues.
        const QDate last = base.date().addDays(base.time().hour() >= 17 ? 3 : 2);
        for (QDateTime at = base.addSecs(3600); at.date() <= last; at = at.addSecs(3600)) {
            const DemoHour h = demoHour(nx, ny, at);
            const auto [u, v] = windParts(h);
            add("TMP", at, number(std::round(h.temperature)), false);
            add("UUU", at, QString::number(u, 'f', 1), false);
            add("VVV", at, QString::number(v, 'f', 1), false);
            add("VEC", at, QString::number(h.windDirection), false);
            add("WSD", at, QString::number(h.windSpeed, 'f', 1), false);
            add("SKY", at, QString::number(h.sky), false);
            add("PTY", at, QString::number(h.rainType), false);
            add("POP", at, QString::number(h.probability), false);
            add("WAV", at, QStringLiteral("0"), false);
            add("PCP", at, amountText(h.rain, "mm", "강수없음"), false);
            add("REH", at, QString::number(h.humidity), false);
            add("SNO", at, amountText(h.snow, "cm", "적설없음"), false);
            const int hour = at.toTimeZone(Clock::seoulZone()).time().hour();
            if (hour == 6 || hour == 15) {
                // The day's lowest and highest of the curve (06 and 15 o'clock).
                add(hour == 6 ? "TMN" : "TMX", at, QString::number(std::round(h.temperature), 'f', 1), false);
            }
        }
    }
    return Reply::json(jsonBytes(portalEnvelope(items, int(items.size()))));
}

} // namespace

DemoProvider::DemoProvider()
{
    m_server.setHandler([this](const Request &request) { return reply(request); });
    m_server.setRecording(false);
}

bool DemoProvider::start()
{
    return m_server.start();
}

ServiceConfig DemoProvider::configuration() const
{
    ServiceConfig config = ServiceConfig::current();
    config.kakaoRestKey = QStringLiteral("00000000000000000000000000000000");
    config.openWeatherAppId = QStringLiteral("00000000000000000000000000000000");
    config.portalServiceKey = QStringLiteral("DEMO%2BKEY%3D%3D");
    const QString base = m_server.baseUrl();
    config.kakaoBaseUrl = base;
    config.airKoreaBaseUrl = base + QStringLiteral("/openapi/services/rest");
    config.portalBaseUrl = base;
    config.openWeatherBaseUrl = base;
    config.openWeatherIconBaseUrl = base;
    config.demo = true;
    return config;
}

std::optional<Reply> DemoProvider::reply(const Request &request) const
{
    const QUrlQuery q = queryOf(request);
    const QString &path = request.path;
    if (path == QLatin1String("/v2/local/geo/transcoord.json"))
        return transcoord(q);
    if (path == QLatin1String("/v2/local/geo/coord2regioncode.json"))
        return regionCode(q);
    if (path == QLatin1String("/v2/local/geo/coord2address.json"))
        return address(q);
    if (path == QLatin1String("/data/2.5/weather"))
        return weather(q);
    if (path.startsWith(QLatin1String("/img/wn/")))
        return weatherIcon(path);
    if (path == QLatin1String("/openapi/services/rest/MsrstnInfoInqireSvc/getNearbyMsrstnList"))
        return nearbyStations(q);
    if (path == QLatin1String("/openapi/services/rest/ArpltnInforInqireSvc/getMsrstnAcctoRltmMesureDnsty"))
        return realtime(q);
    if (path == QLatin1String("/openapi/services/rest/ArpltnInforInqireSvc/getMinuDustFrcstDspth"))
        return dailyForecast(q);
    if (path == QLatin1String("/openapi/services/rest/ArpltnInforInqireSvc/getMinuDustWeekFrcstDspth"))
        return weeklyForecast();
    if (path == QLatin1String("/openapi/services/rest/UlfptcaAlarmInqireSvc/getUlfptcaAlarmInfo"))
        return advisories();
    if (path == QLatin1String("/1480523/MetalMeasuringResultService/MetalService"))
        return metal(q);
    if (path == QLatin1String("/1360000/HealthWthrIdxService/getFoodPoisoningIdx"))
        return healthIndex(q, false);
    if (path == QLatin1String("/1360000/HealthWthrIdxService/getColdIdx"))
        return healthIndex(q, true);
    if (path == QLatin1String("/1360000/LivingWthrIdxServiceV5/getUVIdxV5") || path == QLatin1String("/1360000/LivingWthrIdxServiceV4/getUVIdxV4"))
        return uvIndex(q);
    if (path == QLatin1String("/1360000/HealthWthrIdxServiceV3/getOakPollenRiskIdxV3"))
        return pollenRisk(q, "oak", 3, 6);
    if (path == QLatin1String("/1360000/HealthWthrIdxServiceV3/getPinePollenRiskIdxV3"))
        return pollenRisk(q, "pine", 3, 6);
    if (path == QLatin1String("/1360000/HealthWthrIdxServiceV3/getWeedsPollenRiskndxV3"))
        return pollenRisk(q, "weeds", 8, 10);
    static const QString kma = QStringLiteral("/1360000/VilageFcstInfoService_2.0/");
    if (path.startsWith(kma)) {
        const QString operation = path.mid(kma.size());
        if (operation == QLatin1String("getUltraSrtNcst") || operation == QLatin1String("getUltraSrtFcst") || operation == QLatin1String("getVilageFcst"))
            return kmaForecast(operation, q);
    }
    if (path == QLatin1String("/B500001/rwis/waterQuality/fcltylist/codelist"))
        return facilityList();
    if (path == QLatin1String("/B500001/rwis/waterQuality/list"))
        return waterQuality(q);
    return std::nullopt;
}

} // namespace sorvel::demo
