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
        if (now < QDateTime(today, QTime(hour, 10), Clock::seoulZone()))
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
    const QDate issued = now >= QDateTime(now.date(), QTime(17, 30), Clock::seoulZone()) ? now.date() : now.date().addDays(-1);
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

// The rows of one issue of the short-term forecast service, as it writes them.
struct KmaRows {
    QString baseDate, baseTime;
    int nx = 0, ny = 0;
    QJsonArray items;

    void add(const char *category, const QDateTime &at, const QString &value, bool observation)
    {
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
    }
};

QString wholeOrTenths(double value)
{
    return QString::number(value, 'f', 1).replace(QStringLiteral(".0"), QString());
}

std::pair<double, double> windParts(const DemoHour &h)
{
    const double radians = h.windDirection * std::numbers::pi / 180.0;
    return {-h.windSpeed * std::sin(radians), -h.windSpeed * std::cos(radians)};
}

// getUltraSrtNcst: the issue's hour, observed.
void nowcastRows(KmaRows &rows, const QDateTime &base)
{
    const DemoHour h = demoHour(rows.nx, rows.ny, base);
    const auto [u, v] = windParts(h);
    rows.add("PTY", base, QString::number(h.rainType), true);
    rows.add("REH", base, QString::number(h.humidity), true);
    rows.add("RN1", base, h.rain > 0 ? QString::number(h.rain, 'f', 1) : QStringLiteral("0"), true);
    rows.add("T1H", base, QString::number(h.temperature, 'f', 1), true);
    rows.add("UUU", base, QString::number(u, 'f', 1), true);
    rows.add("VEC", base, QString::number(h.windDirection), true);
    rows.add("VVV", base, QString::number(v, 'f', 1), true);
    rows.add("WSD", base, QString::number(h.windSpeed, 'f', 1), true);
}

// getUltraSrtFcst: the six hours after the issue, category by category.
void ultraShortRows(KmaRows &rows, const QDateTime &base)
{
    const QDateTime first(base.date(), QTime(base.time().hour(), 0), Clock::seoulZone());
    for (const char *category : {"LGT", "PTY", "RN1", "SKY", "T1H", "REH", "UUU", "VVV", "VEC", "WSD"}) {
        for (int i = 1; i <= 6; ++i) {
            const QDateTime at = first.addSecs(i * 3600);
            const DemoHour h = demoHour(rows.nx, rows.ny, at);
            const auto [u, v] = windParts(h);
            const QByteArray c(category);
            const QString value = c == "LGT" ? QStringLiteral("0")
                                  : c == "PTY" ? QString::number(h.rainType)
                                  : c == "RN1" ? amountText(h.rain, "mm", "강수없음")
                                  : c == "SKY" ? QString::number(h.sky)
                                  : c == "T1H" ? wholeOrTenths(h.temperature)
                                  : c == "REH" ? QString::number(h.humidity)
                                  : c == "UUU" ? QString::number(u, 'f', 1)
                                  : c == "VVV" ? QString::number(v, 'f', 1)
                                  : c == "VEC" ? QString::number(h.windDirection)
                                               : QString::number(h.windSpeed, 'f', 1);
            rows.add(category, at, value, false);
        }
    }
}

// getVilageFcst: from the hour after the issue to the end of the day after tomorrow (a day more
// from 17 o'clock): 800 to 950 rows, as the service's issues.
void shortTermRows(KmaRows &rows, const QDateTime &base)
{
    // Since the end of 2024 the issues reach the third day, those from 17 o'clock the fourth.
    const QDate last = base.date().addDays(base.time().hour() >= 17 ? 4 : 3);
    for (QDateTime at = base.addSecs(3600); at.date() <= last; at = at.addSecs(3600)) {
        const DemoHour h = demoHour(rows.nx, rows.ny, at);
        const auto [u, v] = windParts(h);
        rows.add("TMP", at, wholeOrTenths(std::round(h.temperature)), false);
        rows.add("UUU", at, QString::number(u, 'f', 1), false);
        rows.add("VVV", at, QString::number(v, 'f', 1), false);
        rows.add("VEC", at, QString::number(h.windDirection), false);
        rows.add("WSD", at, QString::number(h.windSpeed, 'f', 1), false);
        rows.add("SKY", at, QString::number(h.sky), false);
        rows.add("PTY", at, QString::number(h.rainType), false);
        rows.add("POP", at, QString::number(h.probability), false);
        rows.add("WAV", at, QStringLiteral("0"), false);
        rows.add("PCP", at, amountText(h.rain, "mm", "강수없음"), false);
        rows.add("REH", at, QString::number(h.humidity), false);
        rows.add("SNO", at, amountText(h.snow, "cm", "적설없음"), false);
        const int hour = at.toTimeZone(Clock::seoulZone()).time().hour();
        if (hour == 6 || hour == 15) {
            // The day's lowest and highest of the curve (06 and 15 o'clock).
            rows.add(hour == 6 ? "TMN" : "TMX", at, QString::number(std::round(h.temperature), 'f', 1), false);
        }
    }
}

// getUltraSrtNcst, getUltraSrtFcst and getVilageFcst for any grid square; an issue not out yet
// answers 03, as the service does.
Reply kmaForecast(const QString &operation, const QUrlQuery &q)
{
    KmaRows rows;
    rows.nx = q.queryItemValue(QStringLiteral("nx")).toInt();
    rows.ny = q.queryItemValue(QStringLiteral("ny")).toInt();
    rows.baseDate = q.queryItemValue(QStringLiteral("base_date"));
    rows.baseTime = q.queryItemValue(QStringLiteral("base_time"));
    const QDateTime base(QDate::fromString(rows.baseDate, QStringLiteral("yyyyMMdd")), QTime::fromString(rows.baseTime, QStringLiteral("HHmm")),
                         Clock::seoulZone());
    const auto header = [](const char *code, const char *message) {
        return QJsonObject{{QStringLiteral("response"),
                            QJsonObject{{QStringLiteral("header"), QJsonObject{{QStringLiteral("resultCode"), QLatin1String(code)},
                                                                               {QStringLiteral("resultMsg"), QLatin1String(message)}}}}}};
    };
    if (!base.isValid() || rows.nx <= 0 || rows.ny <= 0)
        return Reply::json(jsonBytes(header("10", "INVALID_REQUEST_PARAMETER_ERROR")));
    const qint64 delay = operation == QLatin1String("getUltraSrtFcst") ? 15 * 60 : 10 * 60;
    if (base.addSecs(delay) > Clock::now())
        return Reply::json(jsonBytes(header("03", "NO_DATA")));
    if (operation == QLatin1String("getUltraSrtNcst"))
        nowcastRows(rows, base);
    else if (operation == QLatin1String("getUltraSrtFcst"))
        ultraShortRows(rows, base);
    else
        shortTermRows(rows, base);
    return Reply::json(jsonBytes(portalEnvelope(rows.items, int(rows.items.size()))));
}

// --- the weather service's mid-term forecast ----------------------------------------------

namespace {

// The sky of a half day in the service's words: "맑음", "구름많음", "흐림", "구름많고 비", "흐리고 눈", …
QString midTermSky(const DemoHour &h)
{
    static const char *const falls[] = {"", "비", "비/눈", "눈", "소나기"};
    const QString sky = h.sky == 1 ? QStringLiteral("맑음") : h.sky == 3 ? QStringLiteral("구름많음") : QStringLiteral("흐림");
    if (h.rainType <= 0 || h.rainType > 4)
        return sky;
    return (h.sky == 3 ? QStringLiteral("구름많고 ") : QStringLiteral("흐리고 ")) + QString::fromUtf8(falls[h.rainType]);
}

} // namespace

// getMidLandFcst and getMidTa for any region, drawn from the same weather as the short-term
// forecast (at Seoul's square): the 06:00 issue from its fourth day, the 18:00 issue from its
// fifth, the halves of a day to the seventh; an issue not out yet answers 03.
Reply midTermForecast(const QString &operation, const QUrlQuery &q)
{
    const QString regionId = q.queryItemValue(QStringLiteral("regId")).left(12);
    const QDateTime issue = QDateTime::fromString(q.queryItemValue(QStringLiteral("tmFc")), QStringLiteral("yyyyMMddHHmm"));
    const QDateTime local(issue.date(), issue.time(), Clock::seoulZone());
    const auto header = [](const char *code, const char *message) {
        return QJsonObject{{QStringLiteral("response"),
                            QJsonObject{{QStringLiteral("header"), QJsonObject{{QStringLiteral("resultCode"), QLatin1String(code)},
                                                                               {QStringLiteral("resultMsg"), QLatin1String(message)}}}}}};
    };
    if (!local.isValid() || regionId.isEmpty())
        return Reply::json(jsonBytes(header("10", "INVALID_REQUEST_PARAMETER_ERROR")));
    if (local.addSecs(10 * 60) > Clock::now() || local.secsTo(Clock::now()) > 24 * 3600)
        return Reply::json(jsonBytes(header("03", "NO_DATA")));
    const int first = local.time().hour() < 12 ? 4 : 5;
    QJsonObject item{{QStringLiteral("regId"), regionId}};
    for (int n = first; n <= 10; ++n) {
        const QDate day = local.date().addDays(n);
        const DemoHour morning = demoHour(60, 127, QDateTime(day, QTime(9, 0), Clock::seoulZone()));
        const DemoHour afternoon = demoHour(60, 127, QDateTime(day, QTime(15, 0), Clock::seoulZone()));
        const QByteArray number = QByteArray::number(n);
        if (operation == QLatin1String("getMidTa")) {
            const double low = std::round(demoHour(60, 127, QDateTime(day, QTime(6, 0), Clock::seoulZone())).temperature);
            const double high = std::round(afternoon.temperature);
            item.insert(QLatin1String("taMin" + number), low);
            item.insert(QLatin1String("taMin" + number + "Low"), low - 2);
            item.insert(QLatin1String("taMin" + number + "High"), low + 2);
            item.insert(QLatin1String("taMax" + number), high);
            item.insert(QLatin1String("taMax" + number + "Low"), high - 2);
            item.insert(QLatin1String("taMax" + number + "High"), high + 2);
        } else if (n <= 7) {
            item.insert(QLatin1String("wf" + number + "Am"), midTermSky(morning));
            item.insert(QLatin1String("wf" + number + "Pm"), midTermSky(afternoon));
            item.insert(QLatin1String("rnSt" + number + "Am"), morning.probability);
            item.insert(QLatin1String("rnSt" + number + "Pm"), afternoon.probability);
        } else {
            item.insert(QLatin1String("wf" + number), midTermSky(afternoon));
            item.insert(QLatin1String("rnSt" + number), std::max(morning.probability, afternoon.probability));
        }
    }
    return Reply::json(jsonBytes(portalEnvelope(QJsonArray{item}, 1)));
}

} // namespace sorvel::demo::detail

namespace sorvel::demo::detail {

// --- the weather service's warnings --------------------------------------------------------

// The warnings of a zone over the days asked: on about one day in three a warning of the
// season is issued at 05 o'clock, on half of those raised to 경보 at 11, and lifted at 20; only
// what has been announced by now is served. No announcement at all is the service's code 03.
Reply weatherWarnings(const QUrlQuery &q)
{
    static const std::pair<const char *, const char *> names[] = {
        {"L1100000", "서울"}, {"L1110100", "인천"}, {"L1010000", "경기도"}, {"L1020000", "강원도"}, {"L1120000", "대전"},
        {"L1170100", "세종"}, {"L1030000", "충청남도"}, {"L1040000", "충청북도"}, {"L1130100", "광주"}, {"L1060000", "전북자치도"},
        {"L1050000", "전라남도"}, {"L1150000", "부산"}, {"L1140000", "대구"}, {"L1160000", "울산"}, {"L1070000", "경상북도"},
        {"L1080000", "경상남도"}, {"L1090000", "제주도"}};
    const QString zone = q.queryItemValue(QStringLiteral("areaCode"));
    QString name;
    for (const auto &[code, text] : names) {
        if (zone == QLatin1String(code))
            name = QString::fromUtf8(text);
    }
    const QDateTime now = Clock::now();
    const QDate to = QDate::fromString(q.queryItemValue(QStringLiteral("toTmFc")), QStringLiteral("yyyyMMdd"));
    const QDate from = QDate::fromString(q.queryItemValue(QStringLiteral("fromTmFc")), QStringLiteral("yyyyMMdd"));
    QJsonArray items;
    int seq = 1;
    for (QDate day = from; day.isValid() && to.isValid() && day <= to && from.daysTo(to) <= 7; day = day.addDays(1)) {
        Dice dice(dayKey(day) + "|warning|" + zone.toUtf8());
        if (dice.range(0, 2) != 0)
            continue;
        const int month = day.month();
        const QList<int> kinds = month == 12 || month <= 2 ? QList<int>{3, 8, 4} : month <= 5 ? QList<int>{4, 1, 9} : month <= 9 ? QList<int>{12, 2} : QList<int>{4, 1};
        const int kind = kinds.at(dice.range(0, int(kinds.size()) - 1));
        const bool raised = dice.range(0, 1) == 0;
        const auto announce = [&](int hour, int command, int stress) {
            const QDateTime at(day, QTime(hour, 0), Clock::seoulZone());
            if (at > now)
                return;
            const QString stamp = at.toString(QStringLiteral("yyyyMMddHHmm"));
            // As the portal writes them: codes and times as numbers.
            items.append(QJsonObject{{QStringLiteral("areaCode"), zone}, {QStringLiteral("areaName"), name},
                                     {QStringLiteral("warnVar"), kind}, {QStringLiteral("warnStress"), stress},
                                     {QStringLiteral("command"), command}, {QStringLiteral("cancel"), 0},
                                     {QStringLiteral("startTime"), command == 1 ? QDateTime(day, QTime(6, 0), Clock::seoulZone()).toString(QStringLiteral("yyyyMMddHHmm")).toLongLong() : 0},
                                     {QStringLiteral("endTime"), 0}, {QStringLiteral("allEndTime"), 0},
                                     {QStringLiteral("stnId"), QStringLiteral("109")}, {QStringLiteral("tmFc"), stamp.toLongLong()},
                                     {QStringLiteral("tmSeq"), seq++}});
        };
        announce(5, 1, 0);
        if (raised)
            announce(11, 2, 1);
        announce(20, 3, raised ? 1 : 0);
    }
    if (items.isEmpty())
        return Reply::json(jsonBytes({{QStringLiteral("response"),
                                       QJsonObject{{QStringLiteral("header"), QJsonObject{{QStringLiteral("resultCode"), QStringLiteral("03")},
                                                                                          {QStringLiteral("resultMsg"), QStringLiteral("NO_DATA")}}}}}}));
    return Reply::json(jsonBytes(portalEnvelope(items, 100)));
}

} // namespace sorvel::demo::detail
