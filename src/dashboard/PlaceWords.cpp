// SPDX-License-Identifier: GPL-3.0-or-later
#include "dashboard/PlaceWords.h"

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/NumberText.h"
#include "dashboard/PlaceReads.h"
#include "dashboard/WeatherWords.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace sorvel::words {

QString notMeasured()
{
    return QCoreApplication::translate("PlaceWords", "해당 정보가 측정되지 않았습니다.");
}

QString nothingFell()
{
    //: The rain or snow of the last hour when none fell (a dry hour), not a missing measurement.
    return QCoreApplication::translate("PlaceWords", "없음");
}

QString windDirectionName(qint64 degree)
{
    // Each word covers its range and the whole degrees up to the next range, so the gaps of the
    // table (44, 66, 89, ...) take the following direction and only 0-21, 359 and up and
    // negative values read "N".
    static const std::pair<qint64, const char *> starts[] = {
        {336, "NNW"}, {314, "NW"}, {291, "WNW"}, {269, "W"}, {246, "WSW"}, {224, "SW"}, {201, "SSW"}, {179, "S"},
        {156, "SSE"}, {134, "SE"}, {111, "ESE"}, {89, "E"}, {66, "ENE"}, {44, "NE"}, {22, "NNE"},
    };
    if (degree < 0 || degree >= 359)
        return QStringLiteral("N");
    for (const auto &[start, word] : starts) {
        if (degree >= start)
            return QString::fromLatin1(word);
    }
    return QStringLiteral("N"); // 0 to 21
}

QString observationSource(const weather::Observation &observation)
{
    //: After an hour of the day written as two digits: "06" + this reads "06시" (06:00).
    return QCoreApplication::translate("PlaceWords", "기상청 관측 · ") + observation.at.toTimeZone(Clock::seoulZone()).toString(QStringLiteral("HH"))
           + QCoreApplication::translate("PlaceWords", "시");
}

QString weatherSource(const PlaceState &place)
{
    if (place.observedNow)
        return observationSource(place.observedNow->observation);
    if (place.openWeatherNow)
        return QStringLiteral("OpenWeatherMap");
    return place.olderWords.texts.value(QStringLiteral("weatherSourceLabel"));
}

DashboardModel::Words address(const PlaceState &place)
{
    DashboardModel::Words out;
    const auto line = [&out](const QString &outlet, const QString &caption, const QString &address, bool hidden) {
        if (!address.isEmpty())
            out.texts.insert(outlet, caption + address);
        if (hidden)
            out.hidden.insert(outlet);
    };
    const PlaceState::Address &a = place.address;
    line(QStringLiteral("addressRoadLabel"), QCoreApplication::translate("PlaceWords", "📍 도로명주소 - "), a.road, a.roadHidden);
    line(QStringLiteral("addressAdminStrativeLabel"), QCoreApplication::translate("PlaceWords", "📍 행정주소 - "), a.lot, a.lotHidden);
    return out;
}

namespace {

// Whether an OpenWeather condition code brings rain (thunderstorm, drizzle, rain, sleet and
// rain with snow) or snow (the 6xx group).
bool rainyCondition(qint64 id)
{
    return (id >= 200 && id < 600) || (id >= 611 && id <= 616);
}

bool snowyCondition(qint64 id)
{
    return id >= 600 && id < 700;
}

void openWeatherWords(DashboardModel::Words &out, const OpenWeatherNow &now, const ServiceConfig &providers)
{
    if (now.condition) {
        if (const auto address = openWeatherIconAddress(providers, now.icon))
            out.weatherIcon = *address;
    }
    out.texts.insert(QStringLiteral("weatherStateLabel"), now.condition.value_or(QStringLiteral("N/A")));
    out.texts.insert(QStringLiteral("weatherTemperatureLabel"), weather::temperatureText(now.temperature));
    const QString hourMinute = QStringLiteral("HH:mm");
    out.texts.insert(QStringLiteral("weatherSunRiseLabel"), formatDate(QDateTime::fromSecsSinceEpoch(now.sunrise), hourMinute));
    out.texts.insert(QStringLiteral("weatherSunSetLabel"), formatDate(QDateTime::fromSecsSinceEpoch(now.sunset), hourMinute));
    out.texts.insert(QStringLiteral("weatherHumidityLabel"), decimalText(now.humidity) + QStringLiteral("%"));
    // The provider gives the wind's speed in metres per second (the units the request asks for).
    out.texts.insert(QStringLiteral("weatherWindLabel"), decimalText(now.windSpeed) + QStringLiteral(" m/s [")
                                                              + windDirectionName(qint64(now.windDirection.value_or(0.0))) + QStringLiteral("]"));
    // The provider leaves the amount out of a dry hour: "none" when no condition of the reply
    // brings that kind, "not measured" when one does and no amount came with it.
    const auto precipitation = [&now](const std::optional<OpenWeatherNow::Fall> &amount, bool (*brings)(qint64)) {
        if (!amount) {
            const bool falling = std::any_of(now.conditions.cbegin(), now.conditions.cend(), brings);
            return now.conditions.isEmpty() || falling ? notMeasured() : nothingFell();
        }
        if (!amount->oneHour)
            return notMeasured();
        return QStringLiteral("1H - ") + decimalText(*amount->oneHour) + QStringLiteral("mm, 3H - ") + decimalText(amount->threeHour.value_or(0.0))
               + QStringLiteral("mm");
    };
    out.texts.insert(QStringLiteral("weatherRainLabel"), precipitation(now.rain, rainyCondition));
    out.texts.insert(QStringLiteral("weatherSnowLabel"), precipitation(now.snow, snowyCondition));
}

void observedWords(DashboardModel::Words &out, const ObservedNow &now)
{
    const weather::Observation &observation = now.observation;
    if (const QString icon = weather::iconResource(weather::iconName(now.sky, observation.rainType, now.night)); !icon.isEmpty())
        out.weatherIcon = icon;
    const QString condition = weather::conditionText(now.sky, observation.rainType);
    out.texts.insert(QStringLiteral("weatherStateLabel"), condition.isEmpty() ? QStringLiteral("N/A") : condition);
    const auto decimal = [](std::optional<double> value, const QString &unit) {
        return value ? decimalText(*value) + unit : QStringLiteral("-");
    };
    out.texts.insert(QStringLiteral("weatherTemperatureLabel"), weather::temperatureText(observation.temperature));
    const QString hourMinute = QStringLiteral("HH:mm");
    out.texts.insert(QStringLiteral("weatherSunRiseLabel"), now.sun ? formatDate(now.sun->first, hourMinute) : QStringLiteral("-"));
    out.texts.insert(QStringLiteral("weatherSunSetLabel"), now.sun ? formatDate(now.sun->second, hourMinute) : QStringLiteral("-"));
    out.texts.insert(QStringLiteral("weatherHumidityLabel"), decimal(observation.humidity, QStringLiteral("%")));
    const QString direction = observation.windDirection
                                  ? QStringLiteral(" [") + windDirectionName(qint64(std::lround(*observation.windDirection))) + QStringLiteral("]")
                                  : QString();
    out.texts.insert(QStringLiteral("weatherWindLabel"), observation.windSpeed ? decimalText(*observation.windSpeed) + QStringLiteral(" m/s") + direction : QStringLiteral("-"));
    out.texts.insert(QStringLiteral("weatherRainLabel"), observation.rain.isSome() ? QStringLiteral("1H - ") + kma::shortText(observation.rain) : notMeasured());
    // The observation has no snow amount; with no precipitation, or only rain (PTY 0, 1, 5),
    // none fell.
    const bool noSnow = observation.rainType == 0 || observation.rainType == 1 || observation.rainType == 5;
    out.texts.insert(QStringLiteral("weatherSnowLabel"), noSnow ? nothingFell() : notMeasured());
}

} // namespace

DashboardModel::Words currentWeather(const PlaceState &place, const ServiceConfig &providers)
{
    DashboardModel::Words out;
    if (place.observedNow)
        observedWords(out, *place.observedNow);
    else if (place.openWeatherNow && place.openWeatherNow->whole)
        openWeatherWords(out, *place.openWeatherNow, providers);
    if (place.observedNow || place.openWeatherNow)
        out.texts.insert(QStringLiteral("weatherSourceLabel"), weatherSource(place));
    // One today: the forecaster's low and high (its TMN and TMX, else the day's hours'), in whole
    // degrees as the days below say them; "-" until the forecast is in.
    if (place.observedNow || place.openWeatherNow || !place.weather.days.isEmpty()) {
        const auto day = reads::todayForecast(place);
        out.texts.insert(QStringLiteral("weatherMinTemperatureLabel"), weather::degreesText(day ? day->minimum : std::nullopt));
        out.texts.insert(QStringLiteral("weatherMaxTemperatureLabel"), weather::degreesText(day ? day->maximum : std::nullopt));
    }
    return out;
}

DashboardModel::Words health(const PlaceState &place, const HealthRow &row)
{
    DashboardModel::Words out;
    if (const auto levels = place.healthLevels.constFind(row.id); levels != place.healthLevels.cend()) {
        for (const HealthDay day : kHealthDays) {
            const QString label = row.outlet(day, HealthPart::Text);
            // A day without a value is "-" with no dot, never the lowest level.
            if (const auto value = levels->values[std::size_t(day)]) {
                const auto [name, dot] = row.level(*value);
                out.texts.insert(label, healthDayPrefix(day) + name);
                out.images.insert(row.outlet(day, HealthPart::Dot), dot);
            } else {
                out.texts.insert(label, healthDayPrefix(day) + QStringLiteral("-"));
                out.images.insert(row.outlet(day, HealthPart::Dot), DotImage());
            }
        }
    } else if (place.withdrawnOn.contains(row.id)) {
        // Said once for the row, on today's place; the other days stay blank.
        for (const HealthDay day : kHealthDays) {
            const bool today = day == HealthDay::Today;
            out.texts.insert(row.outlet(day, HealthPart::Text), today ? healthDayPrefix(day) + QCoreApplication::translate("PlaceWords", "제공 종료") : QString());
            out.images.insert(row.outlet(day, HealthPart::Dot), today ? DotImage(StatusDot::None) : DotImage());
        }
    }
    return out;
}

DashboardModel::Words all(const PlaceState &place, const ServiceConfig &providers)
{
    DashboardModel::Words out = address(place);
    out.add(currentWeather(place, providers));
    for (const HealthRow &row : healthRows())
        out.add(health(place, row));
    return out;
}

} // namespace sorvel::words
