// SPDX-License-Identifier: GPL-3.0-or-later
#include "dashboard/ForecastRows.h"

#include "core/Clock.h"

#include <QHash>
#include <QMap>

#include <algorithm>
#include <cmath>

namespace sorvel::weather {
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
            ++day.hours;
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

HalfDay midTermSky(const QString &words)
{
    HalfDay half;
    const QString text = words.simplified();
    half.sky = text.startsWith(QStringLiteral("맑")) ? 1 : text.startsWith(QStringLiteral("구름")) ? 3 : text.startsWith(QStringLiteral("흐")) ? 4 : 0;
    if (text.contains(QStringLiteral("소나기")))
        half.rainType = 4;
    else if (text.contains(QStringLiteral("비/눈")) || text.contains(QStringLiteral("눈/비")))
        half.rainType = 2;
    else if (text.endsWith(QStringLiteral("눈")))
        half.rainType = 3;
    else if (text.endsWith(QStringLiteral("비")))
        half.rainType = 1;
    else if (half.sky > 0)
        half.rainType = 0;
    return half;
}

QList<DayForecast> midTermDays(const QDate &issueDate, const QList<midterm::LandDay> &land, const QList<midterm::TemperatureDay> &temperatures)
{
    QList<DayForecast> out;
    for (const midterm::LandDay &sky : land) {
        const auto temperature = std::find_if(temperatures.cbegin(), temperatures.cend(),
                                              [&sky](const midterm::TemperatureDay &t) { return t.offset == sky.offset; });
        if (temperature == temperatures.cend())
            continue;
        DayForecast day;
        day.day = issueDate.addDays(sky.offset);
        day.source = DayForecast::Source::MidTerm;
        day.minimum = temperature->minimum ? std::optional<double>(std::round(*temperature->minimum)) : std::nullopt;
        day.maximum = temperature->maximum ? std::optional<double>(std::round(*temperature->maximum)) : std::nullopt;
        if (sky.skyMorning || sky.skyAfternoon) {
            HalfDay morning = midTermSky(sky.skyMorning.value_or(QString()));
            morning.probability = sky.rainMorning;
            HalfDay afternoon = midTermSky(sky.skyAfternoon.value_or(QString()));
            afternoon.probability = sky.rainAfternoon;
            day.morning = morning;
            day.afternoon = afternoon;
            day.sky = afternoon.sky;
            day.rainType = afternoon.rainType;
            if (sky.rainMorning || sky.rainAfternoon)
                day.probability = std::max(sky.rainMorning.value_or(0), sky.rainAfternoon.value_or(0));
        } else {
            const HalfDay whole = midTermSky(sky.sky.value_or(QString()));
            day.sky = whole.sky;
            day.rainType = whole.rainType;
            day.probability = sky.rain;
        }
        out.append(day);
    }
    return out;
}

QList<DayForecast> forecastDays(const QList<DayForecast> &shortTerm, const QList<DayForecast> &midTerm, const QDate &today, int last)
{
    QMap<QDate, DayForecast> byDay;
    for (const DayForecast &day : midTerm) {
        if (day.day >= today && day.day <= today.addDays(last))
            byDay.insert(day.day, day);
    }
    for (const DayForecast &day : shortTerm) {
        // A day the short-term forecast holds only the first hours of (its last one) is the
        // mid-term's, when that has it.
        const bool whole = day.day <= today.addDays(2) || day.hours >= 24 || (day.hours == 0 && !byDay.contains(day.day));
        if (day.day >= today && day.day <= today.addDays(last) && (whole || !byDay.contains(day.day)))
            byDay.insert(day.day, day);
    }
    return byDay.values();
}

} // namespace sorvel::weather
