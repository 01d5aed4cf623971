// SPDX-License-Identifier: GPL-3.0-or-later
#include "dashboard/WeatherWords.h"

#include "dashboard/JsonValues.h"

#include "core/Clock.h"
#include "core/NumberText.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

namespace sorvel::weather {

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

QString weekdayName(const QDate &day)
{
    static const char *const names[] = {QT_TRANSLATE_NOOP("WeatherForecast", "월"), QT_TRANSLATE_NOOP("WeatherForecast", "화"),
                                        QT_TRANSLATE_NOOP("WeatherForecast", "수"), QT_TRANSLATE_NOOP("WeatherForecast", "목"),
                                        QT_TRANSLATE_NOOP("WeatherForecast", "금"), QT_TRANSLATE_NOOP("WeatherForecast", "토"),
                                        QT_TRANSLATE_NOOP("WeatherForecast", "일")};
    if (!day.isValid())
        return QString();
    return QCoreApplication::translate("WeatherForecast", names[day.dayOfWeek() - 1]);
}

QString weekdayLabel(const QDate &day)
{
    if (!day.isValid())
        return QString();
    return weekdayName(day) + QLatin1Char(' ') + day.toString(QStringLiteral("MM-dd"));
}

QString weekDayText(const DayForecast &day, const QDate &today)
{
    QString text = dayText(day, today);
    if (today.daysTo(day.day) > 2)
        text.replace(0, text.indexOf(QLatin1Char(' ')), weekdayLabel(day.day));
    return text;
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

QJsonArray hourlyJson(const QList<HourForecast> &hours)
{
    QJsonArray out;
    for (const HourForecast &hour : hours) {
        out.append(QJsonObject{
            {QStringLiteral("time"), json_values::seoulTimeText(hour.at)},
            {QStringLiteral("temperature"), json_values::orNull(hour.temperature)},
            {QStringLiteral("sky"), skyText(hour.sky).isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(skyText(hour.sky))},
            {QStringLiteral("rainType"), rainTypeText(hour.rainType).isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(rainTypeText(hour.rainType))},
            {QStringLiteral("probability"), json_values::orNull(hour.probability)},
            {QStringLiteral("amount"), hour.rain.isSome() ? QJsonValue(hour.rain.text) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("snow"), hour.snow.isSome() ? QJsonValue(hour.snow.text) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("source"), hour.ultraShort ? QStringLiteral("ultraShort") : QStringLiteral("shortTerm")},
        });
    }
    return out;
}

QJsonArray dailyJson(const QList<DayForecast> &days)
{
    const auto skyJson = [](int sky, int rainType) {
        const QString condition = conditionText(sky, rainType);
        return condition.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(condition);
    };
    const auto halfJson = [&skyJson](const std::optional<HalfDay> &half) {
        return half ? QJsonValue(QJsonObject{{QStringLiteral("sky"), skyJson(half->sky, half->rainType)},
                                             {QStringLiteral("probability"), json_values::orNull(half->probability)}})
                    : QJsonValue(QJsonValue::Null);
    };
    QJsonArray out;
    for (const DayForecast &day : days) {
        out.append(QJsonObject{
            {QStringLiteral("date"), day.day.toString(Qt::ISODate)},
            {QStringLiteral("minimum"), json_values::orNull(day.minimum)},
            {QStringLiteral("maximum"), json_values::orNull(day.maximum)},
            {QStringLiteral("sky"), skyJson(day.sky, day.rainType)},
            {QStringLiteral("probability"), json_values::orNull(day.probability)},
            {QStringLiteral("source"), day.source == DayForecast::Source::MidTerm ? QStringLiteral("midTerm") : QStringLiteral("shortTerm")},
            {QStringLiteral("morning"), halfJson(day.morning)},
            {QStringLiteral("afternoon"), halfJson(day.afternoon)},
        });
    }
    return out;
}

} // namespace sorvel::weather
