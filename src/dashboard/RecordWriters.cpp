// SPDX-License-Identifier: GPL-3.0-or-later
#include "dashboard/RecordWriters.h"
#include "core/SunTimes.h"
#include "dashboard/WeatherWords.h"

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/UrlText.h"
#include "core/NumberText.h"
#include "core/ServiceConfig.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace sorvel::sections {

QString notMeasured()
{
    return QCoreApplication::translate("RecordWriters", "해당 정보가 측정되지 않았습니다.");
}

QString nothingFell()
{
    //: The rain or snow of the last hour when none fell (a dry hour), not a missing measurement.
    return QCoreApplication::translate("RecordWriters", "없음");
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

} // namespace

void setAddressInformation(DashboardModel &model, const QString &roadAddress, const QString &lotAddress)
{
    const QString road = QStringLiteral("addressRoadLabel");
    const QString admin = QStringLiteral("addressAdminStrativeLabel");
    if (!roadAddress.isEmpty())
        model.setText(road, QCoreApplication::translate("RecordWriters", "📍 도로명주소 - ") + roadAddress);
    else
        model.setHidden(road, true);
    if (!lotAddress.isEmpty())
        model.setText(admin, QCoreApplication::translate("RecordWriters", "📍 행정주소 - ") + lotAddress);
    else
        model.setHidden(admin, true);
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

std::optional<QString> weatherIconAddress(const ServiceConfig &providers, const QString &icon)
{
    static const QRegularExpression iconCode(QStringLiteral("^[A-Za-z0-9]+$"));
    if (!iconCode.match(icon).hasMatch())
        return std::nullopt;
    return providers.openWeatherIconBaseUrl + QStringLiteral("/img/wn/") + icon + QStringLiteral("@2x.png");
}

void setWeatherInformation(DashboardModel &model, const ServiceConfig &providers, const OpenWeather::OpenWeatherResponse &weather, const QString &notMeasured)
{
    const OpenWeather::OpenWeatherWeather *last = weather.weather.isEmpty() ? nullptr : &weather.weather.last();
    if (last) {
        if (const auto address = weatherIconAddress(providers, last->icon))
            model.setWeatherIcon(*address);
    }
    model.setText(QStringLiteral("weatherStateLabel"), last ? last->description : QStringLiteral("N/A"));
    // Today's low and high are the forecaster's (Dashboard::showTodayRange), not this reply's
    // range across the city at this moment.
    model.setText(QStringLiteral("weatherTemperatureLabel"), temperatureText(weather.main.temp));
    const QString hourMinute = QStringLiteral("HH:mm");
    model.setText(QStringLiteral("weatherSunRiseLabel"), formatDate(QDateTime::fromSecsSinceEpoch(weather.sys.sunrise), hourMinute));
    model.setText(QStringLiteral("weatherSunSetLabel"), formatDate(QDateTime::fromSecsSinceEpoch(weather.sys.sunset), hourMinute));
    model.setText(QStringLiteral("weatherHumidityLabel"), decimalText(weather.main.humidity) + QStringLiteral("%"));
    // The provider gives the wind's speed in metres per second (the units the request asks for).
    model.setText(QStringLiteral("weatherWindLabel"), decimalText(weather.wind.speed) + QStringLiteral(" m/s [")
                                                            + windDirectionName(weather.wind.deg) + QStringLiteral("]"));
    // The provider leaves the amount out of a dry hour: "none" when no condition of the reply
    // brings that kind, "not measured" when one does and no amount came with it.
    const auto precipitation = [&](const std::optional<OpenWeather::OpenWeatherRain> &amount, bool (*brings)(qint64)) {
        if (!amount) {
            const bool falling = std::any_of(weather.weather.cbegin(), weather.weather.cend(),
                                             [brings](const OpenWeather::OpenWeatherWeather &w) { return brings(w.id); });
            return weather.weather.isEmpty() || falling ? notMeasured : nothingFell();
        }
        if (!amount->oneHour)
            return notMeasured;
        return QStringLiteral("1H - ") + decimalText(*amount->oneHour) + QStringLiteral("mm, 3H - ")
               + decimalText(amount->threeHour.value_or(0.0)) + QStringLiteral("mm");
    };
    model.setText(QStringLiteral("weatherRainLabel"), precipitation(weather.rain, rainyCondition));
    model.setText(QStringLiteral("weatherSnowLabel"), precipitation(weather.snow, snowyCondition));
}

void setWeatherFromObservation(DashboardModel &model, const Observation &observation, int sky, const std::optional<Coordinate> &place,
                               const QString &notMeasured)
{
    const bool night = place && isNight(observation.at, *place);
    if (const QString icon = iconResource(iconName(sky, observation.rainType, night)); !icon.isEmpty())
        model.setWeatherIcon(icon);
    const QString condition = conditionText(sky, observation.rainType);
    model.setText(QStringLiteral("weatherStateLabel"), condition.isEmpty() ? QStringLiteral("N/A") : condition);
    const auto decimal = [](std::optional<double> value, const QString &unit) {
        return value ? decimalText(*value) + unit : QStringLiteral("-");
    };
    model.setText(QStringLiteral("weatherTemperatureLabel"), temperatureText(observation.temperature));
    const auto sun = place ? sunTimes(observation.at.toTimeZone(Clock::seoulZone()).date(), *place) : std::nullopt;
    const QString hourMinute = QStringLiteral("HH:mm");
    model.setText(QStringLiteral("weatherSunRiseLabel"), sun ? formatDate(sun->first, hourMinute) : QStringLiteral("-"));
    model.setText(QStringLiteral("weatherSunSetLabel"), sun ? formatDate(sun->second, hourMinute) : QStringLiteral("-"));
    model.setText(QStringLiteral("weatherHumidityLabel"), decimal(observation.humidity, QStringLiteral("%")));
    model.setText(QStringLiteral("weatherWindLabel"),
                  observation.windSpeed ? decimalText(*observation.windSpeed) + QStringLiteral(" m/s")
                                              + (observation.windDirection ? QStringLiteral(" [") + windDirectionName(qint64(std::lround(*observation.windDirection))) + QStringLiteral("]") : QString())
                                        : QStringLiteral("-"));
    model.setText(QStringLiteral("weatherRainLabel"), observation.rain.isSome() ? QStringLiteral("1H - ") + kma::shortText(observation.rain) : notMeasured);
    // The observation has no snow amount; with no precipitation, or only rain (PTY 0, 1, 5),
    // none fell.
    const bool noSnow = observation.rainType == 0 || observation.rainType == 1 || observation.rainType == 5;
    model.setText(QStringLiteral("weatherSnowLabel"), noSnow ? nothingFell() : notMeasured);
}

QString observationSource(const Observation &observation)
{
    //: After an hour of the day written as two digits: "06" + this reads "06시" (06:00).
    return QCoreApplication::translate("RecordWriters", "기상청 관측 · ") + observation.at.toTimeZone(Clock::seoulZone()).toString(QStringLiteral("HH")) + QCoreApplication::translate("RecordWriters", "시");
}

void setHealthDays(DashboardModel &model, const HealthRow &row, const std::array<std::optional<qint64>, 3> &values, bool unhide)
{
    for (const HealthDay day : kHealthDays) {
        const QString label = row.outlet(day, HealthPart::Text);
        if (unhide)
            model.setHidden(label, false);
        // A day without a value is "-" with no dot, never the lowest level.
        if (const auto value = values[std::size_t(day)]) {
            const auto [name, dot] = row.level(*value);
            model.setText(label, healthDayPrefix(day) + name);
            model.setImage(row.outlet(day, HealthPart::Dot), dot);
        } else {
            model.setText(label, healthDayPrefix(day) + QStringLiteral("-"));
            model.setImage(row.outlet(day, HealthPart::Dot), std::nullopt);
        }
    }
}

void setHealthIndexWithdrawn(DashboardModel &model, HealthRowId id)
{
    const HealthRow &row = healthRow(id);
    // Said once for the row, on today's place; the other days stay blank.
    for (const HealthDay day : kHealthDays) {
        const bool today = day == HealthDay::Today;
        model.setText(row.outlet(day, HealthPart::Text), today ? healthDayPrefix(day) + QCoreApplication::translate("RecordWriters", "제공 종료") : QString());
        model.setImage(row.outlet(day, HealthPart::Dot), today ? DotImage(StatusDot::None) : DotImage());
    }
}

void setLivingIndexOutOfSeason(DashboardModel &model, const HealthRow &row)
{
    for (const HealthDay day : kHealthDays)
        model.setHidden(row.outlet(day, HealthPart::Text), true);
}

} // namespace sorvel::sections
