// SPDX-License-Identifier: GPL-3.0-or-later
#include "dashboard/WeatherForecast.h"

#include "core/Clock.h"
#include "core/NumberText.h"

#include <QCoreApplication>
#include <QHash>
#include <QJsonArray>
#include <QMap>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sorvel::sections {
namespace {

QDateTime hourOf(const QString &date, const QString &time)
{
    const QDate day = QDate::fromString(date, QStringLiteral("yyyyMMdd"));
    const QTime hour = QTime::fromString(time, QStringLiteral("HHmm"));
    if (!day.isValid() || !hour.isValid())
        return {};
    return QDateTime(day, hour, Clock::seoulZone());
}

// The hour of each row in turn. The rows of one hour come together (one per category, a dozen
// of them), so the last hour read is kept and a text is read again only when it changes.
class HourReader
{
public:
    QDateTime operator()(const QString &date, const QString &time)
    {
        if (!m_read || date != m_date || time != m_time) {
            m_read = true;
            m_date = date;
            m_time = time;
            m_at = hourOf(date, time);
        }
        return m_at;
    }

private:
    bool m_read = false;
    QString m_date, m_time;
    QDateTime m_at;
};

std::optional<int> whole(const QString &text)
{
    const auto value = kma::number(text);
    if (!value)
        return std::nullopt;
    return int(std::lround(*value));
}

// How bad a kind of rain is for the day's summary: a shower least, sleet most.
int rainRank(int rainType)
{
    switch (rainType) {
    case 0: return 0;
    case 4: return 1; // 소나기
    case 5: return 2; // 빗방울
    case 1: return 3; // 비
    case 7: return 4; // 눈날림
    case 3: return 5; // 눈
    case 6: return 6; // 빗방울눈날림
    case 2: return 7; // 비/눈
    default: return -1;
    }
}

bool hasValue(const HourForecast &hour)
{
    return hour.temperature || hour.sky > 0 || hour.rainType >= 0 || hour.probability || hour.rain.kind != kma::Amount::Kind::Missing
           || hour.snow.kind != kma::Amount::Kind::Missing;
}

QJsonValue orNull(std::optional<double> value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

QJsonValue orNull(std::optional<int> value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

std::optional<double> readNumber(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isDouble() && std::isfinite(value.toDouble()) ? std::optional<double>(value.toDouble()) : std::nullopt;
}

std::optional<int> readInt(const QJsonObject &object, const char *key)
{
    const auto value = readNumber(object, key);
    return value && std::abs(*value) < 1e6 ? std::optional<int>(int(*value)) : std::nullopt;
}

QDateTime readTime(const QJsonObject &object, const char *key)
{
    const QDateTime at = QDateTime::fromString(object.value(QLatin1String(key)).toString(), Qt::ISODate);
    return at.isValid() ? at.toTimeZone(Clock::seoulZone()) : QDateTime();
}

QString timeText(const QDateTime &at)
{
    return at.isValid() ? at.toTimeZone(Clock::seoulZone()).toString(Qt::ISODate) : QString();
}

} // namespace

QList<HourForecast> hoursOf(const QList<kma::Item> &items, bool ultraShort)
{
    QMap<QDateTime, HourForecast> byHour;
    HourReader hourOfRow;
    for (const kma::Item &item : items) {
        const QDateTime at = hourOfRow(item.fcstDate, item.fcstTime);
        if (!at.isValid())
            continue;
        HourForecast &hour = byHour[at];
        hour.at = at;
        hour.ultraShort = ultraShort;
        const QString &category = item.category;
        const QString &value = item.fcstValue;
        if (category == QLatin1String("TMP") || category == QLatin1String("T1H"))
            hour.temperature = kma::number(value);
        else if (category == QLatin1String("SKY"))
            hour.sky = whole(value).value_or(0);
        else if (category == QLatin1String("PTY"))
            hour.rainType = whole(value).value_or(-1);
        else if (category == QLatin1String("POP"))
            hour.probability = whole(value);
        else if (category == QLatin1String("PCP") || category == QLatin1String("RN1"))
            hour.rain = kma::readAmount(value, QStringLiteral("mm"));
        else if (category == QLatin1String("SNO"))
            hour.snow = kma::readAmount(value, QStringLiteral("cm"));
    }
    QList<HourForecast> out;
    for (const HourForecast &hour : std::as_const(byHour)) {
        if (hasValue(hour))
            out.append(hour);
    }
    return out;
}

QList<DayForecast> daysOf(const QList<kma::Item> &items)
{
    QMap<QDate, DayForecast> byDay;
    QMap<QDate, std::pair<std::optional<double>, std::optional<double>>> given; // TMN, TMX
    HourReader hourOfRow;
    for (const kma::Item &item : items) {
        const QDateTime at = hourOfRow(item.fcstDate, item.fcstTime);
        if (!at.isValid())
            continue;
        DayForecast &day = byDay[at.date()];
        day.day = at.date();
        const QString &category = item.category;
        const auto value = kma::number(item.fcstValue);
        if (category == QLatin1String("TMN")) {
            given[day.day].first = value;
        } else if (category == QLatin1String("TMX")) {
            given[day.day].second = value;
        } else if (category == QLatin1String("TMP") && value) {
            day.minimum = std::min(day.minimum.value_or(*value), *value);
            day.maximum = std::max(day.maximum.value_or(*value), *value);
        } else if (category == QLatin1String("SKY")) {
            day.sky = std::max(day.sky, whole(item.fcstValue).value_or(0));
        } else if (category == QLatin1String("PTY")) {
            const int type = whole(item.fcstValue).value_or(-1);
            if (rainRank(type) > rainRank(day.rainType))
                day.rainType = type;
        } else if (category == QLatin1String("POP")) {
            if (const auto pop = whole(item.fcstValue))
                day.probability = std::max(day.probability.value_or(0), *pop);
        }
    }
    QList<DayForecast> out;
    for (DayForecast day : std::as_const(byDay)) {
        // The forecaster's minimum and maximum, where given, over the hours' extremes.
        const auto &[minimum, maximum] = given.value(day.day);
        if (minimum)
            day.minimum = minimum;
        if (maximum)
            day.maximum = maximum;
        out.append(day);
    }
    return out;
}

std::optional<Observation> observationOf(const QList<kma::Item> &items)
{
    Observation out;
    bool any = false;
    HourReader hourOfRow;
    for (const kma::Item &item : items) {
        const QDateTime at = hourOfRow(item.baseDate, item.baseTime);
        if (at.isValid())
            out.at = at;
        const QString &category = item.category;
        const auto value = kma::number(item.obsrValue);
        if (category == QLatin1String("T1H"))
            out.temperature = value;
        else if (category == QLatin1String("REH"))
            out.humidity = value;
        else if (category == QLatin1String("WSD"))
            out.windSpeed = value;
        else if (category == QLatin1String("VEC"))
            out.windDirection = value;
        else if (category == QLatin1String("RN1"))
            out.rain = kma::readAmount(item.obsrValue, QStringLiteral("mm"));
        else if (category == QLatin1String("PTY"))
            out.rainType = value ? int(*value) : -1;
        else
            continue;
        any = any || value.has_value();
    }
    if (!any)
        return std::nullopt;
    return out;
}

QList<DayForecast> mergeDays(const QList<DayForecast> &older, const QList<DayForecast> &newer, const QDate &today)
{
    QMap<QDate, DayForecast> byDay;
    for (const DayForecast &day : older) {
        if (day.day >= today)
            byDay.insert(day.day, day);
    }
    for (const DayForecast &day : newer) {
        if (day.day >= today)
            byDay.insert(day.day, day);
    }
    return byDay.values();
}

QList<HourForecast> mergeHours(const QList<HourForecast> &ultraShort, const QList<HourForecast> &shortTerm, const QDateTime &from)
{
    QMap<QDateTime, HourForecast> byHour;
    for (const HourForecast &hour : shortTerm) {
        if (hour.at > from)
            byHour.insert(hour.at, hour);
    }
    for (const HourForecast &hour : ultraShort) {
        if (hour.at <= from)
            continue;
        const auto it = byHour.constFind(hour.at);
        HourForecast merged = hour;
        if (it != byHour.constEnd()) {
            if (!merged.probability)
                merged.probability = it->probability;
            if (merged.snow.kind == kma::Amount::Kind::Missing)
                merged.snow = it->snow;
            if (!merged.temperature)
                merged.temperature = it->temperature;
            if (merged.sky == 0)
                merged.sky = it->sky;
            if (merged.rainType < 0)
                merged.rainType = it->rainType;
        }
        byHour.insert(hour.at, merged);
    }
    return byHour.values();
}

QList<HourForecast> stripHours(const QList<HourForecast> &merged, const QDateTime &now)
{
    QList<HourForecast> out;
    const QDateTime end = now.addSecs(24 * 3600);
    QDateTime first;
    for (const HourForecast &hour : merged) {
        if (hour.at <= now || hour.at > end)
            continue;
        if (!first.isValid())
            first = hour.at;
        const bool hourly = hour.at < first.addSecs(6 * 3600);
        if (hourly || hour.at.toTimeZone(Clock::seoulZone()).time().hour() % 3 == 0)
            out.append(hour);
    }
    return out;
}

QList<DayForecast> threeDays(const QList<DayForecast> &days, const QDate &today)
{
    QList<DayForecast> out;
    for (const DayForecast &day : days) {
        if (day.day >= today && day.day <= today.addDays(2))
            out.append(day);
    }
    return out;
}

QString skyText(int sky)
{
    switch (sky) {
    case 1: return QCoreApplication::translate("WeatherForecast", "맑음");
    case 3: return QCoreApplication::translate("WeatherForecast", "구름많음");
    case 4: return QCoreApplication::translate("WeatherForecast", "흐림");
    default: return {};
    }
}

QString rainTypeText(int rainType)
{
    switch (rainType) {
    case 0: return QCoreApplication::translate("WeatherForecast", "없음");
    case 1: return QCoreApplication::translate("WeatherForecast", "비");
    case 2: return QCoreApplication::translate("WeatherForecast", "비/눈");
    case 3: return QCoreApplication::translate("WeatherForecast", "눈");
    case 4: return QCoreApplication::translate("WeatherForecast", "소나기");
    case 5: return QCoreApplication::translate("WeatherForecast", "빗방울");
    case 6: return QCoreApplication::translate("WeatherForecast", "빗방울눈날림");
    case 7: return QCoreApplication::translate("WeatherForecast", "눈날림");
    default: return {};
    }
}

QString conditionText(int sky, int rainType)
{
    if (rainType > 0)
        return rainTypeText(rainType);
    return skyText(sky);
}

QString iconName(int sky, int rainType, bool night)
{
    switch (rainType) {
    case 1:
    case 5:
        return QStringLiteral("rain");
    case 2:
    case 6:
        return QStringLiteral("sleet");
    case 3:
    case 7:
        return QStringLiteral("snow");
    case 4:
        return night ? QStringLiteral("shower-night") : QStringLiteral("shower-day");
    default:
        break;
    }
    switch (sky) {
    case 1: return night ? QStringLiteral("clear-night") : QStringLiteral("clear-day");
    case 3: return night ? QStringLiteral("partly-cloudy-night") : QStringLiteral("partly-cloudy-day");
    case 4: return QStringLiteral("cloudy");
    default: return {};
    }
}

QString iconResource(const QString &name)
{
    return name.isEmpty() ? QString() : QStringLiteral(":/weather/") + name + QStringLiteral(".svg");
}

std::optional<std::pair<QDateTime, QDateTime>> sunTimes(const QDate &day, const Coordinate &place)
{
    // The sunrise equation, from the Julian day of the date's noon.
    constexpr double degree = std::numbers::pi / 180.0;
    const double n = double(day.toJulianDay()) - 2451545.0 + 0.0008;
    const double meanSolarTime = n - place.longitude / 360.0;
    const double anomaly = std::fmod(357.5291 + 0.98560028 * meanSolarTime, 360.0);
    const double centre = 1.9148 * std::sin(anomaly * degree) + 0.02 * std::sin(2 * anomaly * degree) + 0.0003 * std::sin(3 * anomaly * degree);
    const double longitude = std::fmod(anomaly + centre + 180.0 + 102.9372, 360.0);
    const double transit = 2451545.0 + meanSolarTime + 0.0053 * std::sin(anomaly * degree) - 0.0069 * std::sin(2 * longitude * degree);
    const double declination = std::asin(std::sin(longitude * degree) * std::sin(23.4397 * degree));
    const double cosHourAngle = (std::sin(-0.833 * degree) - std::sin(place.latitude * degree) * std::sin(declination))
                                / (std::cos(place.latitude * degree) * std::cos(declination));
    if (!std::isfinite(cosHourAngle) || cosHourAngle < -1.0 || cosHourAngle > 1.0)
        return std::nullopt;
    const double hourAngle = std::acos(cosHourAngle) / degree;
    const auto moment = [](double julian) {
        return QDateTime::fromSecsSinceEpoch(qint64(std::llround((julian - 2440587.5) * 86400.0)), Clock::seoulZone());
    };
    return std::pair{moment(transit - hourAngle / 360.0), moment(transit + hourAngle / 360.0)};
}

bool isNight(const QDateTime &at, const Coordinate &place)
{
    const QDateTime local = at.toTimeZone(Clock::seoulZone());
    const auto sun = sunTimes(local.date(), place);
    if (!sun) // polar night or day: by the clock
        return local.time().hour() < 6 || local.time().hour() >= 18;
    return local < sun->first || local >= sun->second;
}

QString hourLabel(const QDateTime &at, const QDate &today)
{
    const QDateTime local = at.toTimeZone(Clock::seoulZone());
    //: After an hour of the day written as two digits: "06" + this reads "06시" (06:00).
    const QString hour = local.toString(QStringLiteral("HH")) + QCoreApplication::translate("WeatherForecast", "시");
    const qint64 days = today.daysTo(local.date());
    if (days == 1 && local.time().hour() == 0)
        return QCoreApplication::translate("WeatherForecast", "내일 ") + hour;
    return hour;
}

QString degreesText(std::optional<double> temperature)
{
    if (!temperature)
        return QStringLiteral("-");
    const long rounded = std::lround(*temperature);
    return QString::number(rounded == 0 ? 0 : rounded) + QStringLiteral("°");
}

QString temperatureText(std::optional<double> temperature)
{
    if (!temperature)
        return QStringLiteral("-");
    const double tenths = std::round(*temperature * 10.0) / 10.0;
    return fixedText(tenths == 0.0 ? 0.0 : tenths, 1) + QStringLiteral("°");
}

QString hourText(const HourForecast &hour, const QDate &today)
{
    QStringList parts{hourLabel(hour.at, today)};
    if (const QString condition = conditionText(hour.sky, hour.rainType); !condition.isEmpty())
        parts << condition;
    parts << degreesText(hour.temperature);
    if (hour.probability)
        parts << QString::number(*hour.probability) + QLatin1Char('%');
    if (const QString rain = kma::shortText(hour.rain); !rain.isEmpty())
        parts << rain;
    if (const QString snow = kma::shortText(hour.snow); !snow.isEmpty())
        parts << QCoreApplication::translate("WeatherForecast", "눈 ") + snow;
    return parts.join(QLatin1Char(' '));
}

QString hoursLine(const QList<HourForecast> &strip, int count, const QDate &today)
{
    QStringList parts;
    for (const HourForecast &hour : strip.mid(0, count))
        parts << hourText(hour, today);
    return parts.join(QStringLiteral(" · "));
}

QString dayLabel(const QDate &day, const QDate &today)
{
    switch (today.daysTo(day)) {
    case 0: return QCoreApplication::translate("WeatherForecast", "오늘");
    case 1: return QCoreApplication::translate("WeatherForecast", "내일");
    case 2: return QCoreApplication::translate("WeatherForecast", "모레");
    default: return day.toString(QStringLiteral("MM-dd"));
    }
}

QString dayText(const DayForecast &day, const QDate &today)
{
    QStringList parts{dayLabel(day.day, today), degreesText(day.minimum) + QLatin1Char('/') + degreesText(day.maximum)};
    if (const QString condition = conditionText(day.sky, day.rainType); !condition.isEmpty())
        parts << condition;
    if (day.probability)
        parts << QString::number(*day.probability) + QLatin1Char('%');
    return parts.join(QLatin1Char(' '));
}

// --- JSON -----------------------------------------------------------------------------------

QJsonArray hourlyJson(const QList<HourForecast> &hours)
{
    QJsonArray out;
    for (const HourForecast &hour : hours) {
        out.append(QJsonObject{
            {QStringLiteral("time"), timeText(hour.at)},
            {QStringLiteral("temperature"), orNull(hour.temperature)},
            {QStringLiteral("sky"), skyText(hour.sky).isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(skyText(hour.sky))},
            {QStringLiteral("rainType"), rainTypeText(hour.rainType).isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(rainTypeText(hour.rainType))},
            {QStringLiteral("probability"), orNull(hour.probability)},
            {QStringLiteral("amount"), hour.rain.isSome() ? QJsonValue(hour.rain.text) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("snow"), hour.snow.isSome() ? QJsonValue(hour.snow.text) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("source"), hour.ultraShort ? QStringLiteral("ultraShort") : QStringLiteral("shortTerm")},
        });
    }
    return out;
}

QJsonArray dailyJson(const QList<DayForecast> &days)
{
    QJsonArray out;
    for (const DayForecast &day : days) {
        const QString condition = conditionText(day.sky, day.rainType);
        out.append(QJsonObject{
            {QStringLiteral("date"), day.day.toString(Qt::ISODate)},
            {QStringLiteral("minimum"), orNull(day.minimum)},
            {QStringLiteral("maximum"), orNull(day.maximum)},
            {QStringLiteral("sky"), condition.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(condition)},
            {QStringLiteral("probability"), orNull(day.probability)},
        });
    }
    return out;
}

namespace {

QJsonArray hoursToCache(const QList<HourForecast> &hours)
{
    QJsonArray out;
    for (const HourForecast &hour : hours)
        out.append(QJsonObject{{QStringLiteral("at"), timeText(hour.at)},
                               {QStringLiteral("temperature"), orNull(hour.temperature)},
                               {QStringLiteral("sky"), hour.sky},
                               {QStringLiteral("rainType"), hour.rainType},
                               {QStringLiteral("probability"), orNull(hour.probability)},
                               {QStringLiteral("rain"), hour.rain.text},
                               {QStringLiteral("snow"), hour.snow.text}});
    return out;
}

QList<HourForecast> hoursFromCache(const QJsonValue &value, bool ultraShort)
{
    QList<HourForecast> out;
    for (const QJsonValue &entry : value.toArray()) {
        const QJsonObject object = entry.toObject();
        HourForecast hour;
        hour.at = readTime(object, "at");
        if (!hour.at.isValid())
            continue;
        hour.temperature = readNumber(object, "temperature");
        hour.sky = readInt(object, "sky").value_or(0);
        hour.rainType = readInt(object, "rainType").value_or(-1);
        hour.probability = readInt(object, "probability");
        hour.rain = kma::readAmount(object.value(QLatin1String("rain")).toString(), QStringLiteral("mm"));
        hour.snow = kma::readAmount(object.value(QLatin1String("snow")).toString(), QStringLiteral("cm"));
        hour.ultraShort = ultraShort;
        out.append(hour);
    }
    return out;
}

} // namespace

QJsonObject weatherOutlookToJson(const WeatherOutlook &outlook)
{
    QJsonObject out{{QStringLiteral("nowcastIssue"), timeText(outlook.nowcastIssue)},
                    {QStringLiteral("ultraShortIssue"), timeText(outlook.ultraShortIssue)},
                    {QStringLiteral("shortTermIssue"), timeText(outlook.shortTermIssue)},
                    {QStringLiteral("ultraShort"), hoursToCache(outlook.ultraShort)},
                    {QStringLiteral("shortTerm"), hoursToCache(outlook.shortTerm)}};
    if (outlook.grid)
        out.insert(QStringLiteral("grid"), QJsonArray{outlook.grid->nx, outlook.grid->ny});
    QJsonArray days;
    for (const DayForecast &day : outlook.days)
        days.append(QJsonObject{{QStringLiteral("day"), day.day.toString(Qt::ISODate)},
                                {QStringLiteral("minimum"), orNull(day.minimum)},
                                {QStringLiteral("maximum"), orNull(day.maximum)},
                                {QStringLiteral("sky"), day.sky},
                                {QStringLiteral("rainType"), day.rainType},
                                {QStringLiteral("probability"), orNull(day.probability)}});
    out.insert(QStringLiteral("days"), days);
    if (const auto &o = outlook.observation)
        out.insert(QStringLiteral("observation"),
                   QJsonObject{{QStringLiteral("at"), timeText(o->at)},
                               {QStringLiteral("temperature"), orNull(o->temperature)},
                               {QStringLiteral("humidity"), orNull(o->humidity)},
                               {QStringLiteral("windSpeed"), orNull(o->windSpeed)},
                               {QStringLiteral("windDirection"), orNull(o->windDirection)},
                               {QStringLiteral("rain"), o->rain.text},
                               {QStringLiteral("rainType"), o->rainType}});
    return out;
}

WeatherOutlook weatherOutlookFromJson(const QJsonObject &json)
{
    WeatherOutlook out;
    const QJsonArray grid = json.value(QLatin1String("grid")).toArray();
    if (grid.size() == 2 && grid.at(0).isDouble() && grid.at(1).isDouble())
        out.grid = kma::GridPoint{grid.at(0).toInt(), grid.at(1).toInt()};
    out.nowcastIssue = readTime(json, "nowcastIssue");
    out.ultraShortIssue = readTime(json, "ultraShortIssue");
    out.shortTermIssue = readTime(json, "shortTermIssue");
    out.ultraShort = hoursFromCache(json.value(QLatin1String("ultraShort")), true);
    out.shortTerm = hoursFromCache(json.value(QLatin1String("shortTerm")), false);
    for (const QJsonValue &entry : json.value(QLatin1String("days")).toArray()) {
        const QJsonObject object = entry.toObject();
        DayForecast day;
        day.day = QDate::fromString(object.value(QLatin1String("day")).toString(), Qt::ISODate);
        if (!day.day.isValid())
            continue;
        day.minimum = readNumber(object, "minimum");
        day.maximum = readNumber(object, "maximum");
        day.sky = readInt(object, "sky").value_or(0);
        day.rainType = readInt(object, "rainType").value_or(-1);
        day.probability = readInt(object, "probability");
        out.days.append(day);
    }
    const QJsonObject observation = json.value(QLatin1String("observation")).toObject();
    if (!observation.isEmpty()) {
        Observation o;
        o.at = readTime(observation, "at");
        o.temperature = readNumber(observation, "temperature");
        o.humidity = readNumber(observation, "humidity");
        o.windSpeed = readNumber(observation, "windSpeed");
        o.windDirection = readNumber(observation, "windDirection");
        o.rain = kma::readAmount(observation.value(QLatin1String("rain")).toString(), QStringLiteral("mm"));
        o.rainType = readInt(observation, "rainType").value_or(-1);
        if (o.at.isValid())
            out.observation = o;
    }
    return out;
}

} // namespace sorvel::sections
