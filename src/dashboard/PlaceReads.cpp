// SPDX-License-Identifier: GPL-3.0-or-later
#include "dashboard/PlaceReads.h"
#include "dashboard/WeatherWords.h"
#include "dashboard/ForecastRows.h"

#include "core/Clock.h"
#include "core/SettingsStore.h"
#include "core/UserSettings.h"
#include "dashboard/StatusTexts.h"

#include <QCoreApplication>

namespace sorvel::reads {
namespace {

// The parts of a section whose rows failed, grouped by reason (with its age), in the parts' order,
// and how many parts were asked at all.
struct PartReasons {
    QStringList reasons;
    QHash<QString, QStringList> captions; // reason → the parts that failed for it
    int asked = 0;
};

PartReasons reasonsByPart(const DashboardModel &model, const QList<std::pair<Row, QString>> &parts)
{
    PartReasons out;
    for (const auto &[row, caption] : parts) {
        const DashboardModel::SectionState state = model.row(row);
        if (state.updatedAt.isValid() || state.failure)
            ++out.asked;
        const QString line = status::sectionLine(state, Clock::nowUtc());
        if (line.isEmpty())
            continue;
        if (!out.reasons.contains(line))
            out.reasons << line;
        out.captions[line] << caption;
    }
    return out;
}

} // namespace

std::optional<outlook::ForecastRegion> forecastRegion(const PlaceState &place)
{
    return forecastRegion(place, place.choices.forecastRegion);
}

std::optional<outlook::ForecastRegion> forecastRegion(const PlaceState &place, const QString &chosen)
{
    if (const auto region = outlook::forecastRegionNamed(chosen.trimmed()))
        return region;
    if (place.position && !isInSouthKorea(*place.position))
        return std::nullopt;
    return outlook::forecastRegion(place.address.province, place.address.city);
}

bool noForecastYet(const PlaceState &place)
{
    return !place.outlook.daily.isEmpty() && forecastLines(place).isEmpty();
}

QList<outlook::ForecastLine> forecastLines(const PlaceState &place)
{
    const auto region = forecastRegion(place);
    return region ? outlook::forecastLines(place.outlook, *region, Clock::today()) : QList<outlook::ForecastLine>{};
}

QString forecastWeekText(const PlaceState &place)
{
    const auto region = forecastRegion(place);
    return region ? outlook::weekText(place.outlook, *region, Clock::today()) : QString();
}

QList<outlook::WeekDay> forecastWeek(const PlaceState &place)
{
    const auto region = forecastRegion(place);
    return region ? outlook::weekDays(place.outlook, *region, Clock::today()) : QList<outlook::WeekDay>{};
}

QList<forecast::AlarmItem> advisoriesInForce(const PlaceState &place)
{
    const auto region = forecastRegion(place);
    return region ? outlook::advisoriesInForce(place.outlook, *region) : QList<forecast::AlarmItem>{};
}

std::optional<warnings::WarningZone> warningZone(const PlaceState &place)
{
    if (place.position && !isInSouthKorea(*place.position))
        return std::nullopt;
    return warnings::warningZone(place.address.province, place.address.city);
}

QList<warnings::Warning> warningsInForce(const PlaceState &place)
{
    const auto zone = warningZone(place);
    return zone ? warnings::warningsInForce(place.warnings.value(zone->code), zone->codes) : QList<warnings::Warning>{};
}

QStringList alertLines(const PlaceState &place)
{
    QStringList advisories;
    for (const forecast::AlarmItem &advisory : advisoriesInForce(place))
        advisories << outlook::advisoryText(advisory, Clock::today());
    return hazards::alertLines(place.hazards, hazardsWhere(place), Clock::nowUtc()) + warnings::alertLines(warningsInForce(place), advisories);
}

hazards::Where hazardsWhere(const PlaceState &place, std::optional<Coordinate> position)
{
    return {position ? position : place.position, place.address.province, place.choices.name};
}

QStringList outlookReasons(const DashboardModel &model)
{
    QList<std::pair<Row, QString>> parts; // row, caption
    for (const forecast::Pollutant pollutant : forecast::kPollutants)
        parts.append({Row::forecast(pollutant), outlook::pollutantCaption(pollutant) + QCoreApplication::translate("Dashboard", " 예보")});
    parts.append({Row::of(rhythm::DataSet::WeeklyForecast), QCoreApplication::translate("Dashboard", "주간 예보")});
    parts.append({Row::of(rhythm::DataSet::Advisories), QCoreApplication::translate("Dashboard", "경보")});
    parts.append({Row::of(rhythm::DataSet::Warnings), QCoreApplication::translate("Dashboard", "기상특보")});
    parts.append({Row::of(rhythm::DataSet::Earthquakes), QCoreApplication::translate("Dashboard", "지진정보")});
    parts.append({Row::of(rhythm::DataSet::Typhoons), QCoreApplication::translate("Dashboard", "태풍정보")});
    const auto [reasons, captions, asked] = reasonsByPart(model, parts);
    // Every part failing alike is one line for them all; otherwise each reason names its parts.
    if (reasons.size() == 1 && captions.value(reasons.first()).size() == asked)
        return {QCoreApplication::translate("Dashboard", "예보·경보: ") + reasons.first()};
    QStringList out;
    for (const QString &reason : reasons)
        out << captions.value(reason).join(QStringLiteral(", ")) + QStringLiteral(": ") + reason;
    return out;
}

QList<weather::HourForecast> forecastHours(const PlaceState &place)
{
    const QDateTime now = Clock::now();
    // From the current hour on: the hour under way is the current weather.
    const QDateTime seoul = now.toTimeZone(Clock::seoulZone());
    const QDateTime hour = QDateTime(seoul.date(), QTime(seoul.time().hour(), 0), Clock::seoulZone());
    return weather::mergeHours(place.weather.ultraShort, place.weather.shortTerm, hour);
}

QList<weather::HourForecast> weatherStrip(const PlaceState &place)
{
    return weather::stripHours(forecastHours(place), Clock::now());
}

QList<weather::DayForecast> weatherDays(const PlaceState &place)
{
    return weather::threeDays(place.weather.days, Clock::today());
}

QList<weather::DayForecast> forecastDays(const PlaceState &place)
{
    return weather::forecastDays(place.weather.days, place.weather.midTerm, Clock::today());
}

QStringList weatherForecastReasons(const DashboardModel &model)
{
    const QList<std::pair<Row, QString>> parts{
        {Row::of(rhythm::DataSet::UltraShort), QCoreApplication::translate("Dashboard", "초단기예보")},
        {Row::of(rhythm::DataSet::ShortTerm), QCoreApplication::translate("Dashboard", "단기예보")},
        {Row::of(rhythm::DataSet::MidTerm), QCoreApplication::translate("Dashboard", "중기예보")},
    };
    const auto [reasons, captions, asked] = reasonsByPart(model, parts);
    Q_UNUSED(asked);
    QStringList out;
    for (const QString &reason : reasons)
        out << QCoreApplication::translate("Dashboard", "날씨 예보")
                   + (captions.value(reason).size() == parts.size() ? QString() : QStringLiteral(" (") + captions.value(reason).join(QStringLiteral(", ")) + QLatin1Char(')'))
                   + QStringLiteral(": ") + reason;
    return out;
}

std::optional<CurrentWeather> currentWeather(const PlaceState &place)
{
    if (place.observedNow) {
        const weather::Observation &now = place.observedNow->observation;
        return CurrentWeather{now.temperature, now.humidity, now.windSpeed, now.windDirection, now.at, true};
    }
    // A file written before the observation shown was kept apart: the forecast's own.
    if (place.weatherFromObservation && place.weather.observation && !place.openWeatherNow) {
        const weather::Observation &now = *place.weather.observation;
        return CurrentWeather{now.temperature, now.humidity, now.windSpeed, now.windDirection, now.at, true};
    }
    if (const auto &now = place.openWeatherNow)
        return CurrentWeather{now->temperature, now->humidity, now->windSpeed, now->windDirection, now->at, false};
    return std::nullopt;
}

QString currentTemperatureText(const PlaceState &place, const std::optional<QString> &shown)
{
    if (const auto now = currentWeather(place))
        return weather::temperatureText(now->temperature);
    return shown.value_or(QString());
}

std::optional<weather::DayForecast> todayForecast(const PlaceState &place)
{
    const QDate today = Clock::today();
    for (const weather::DayForecast &day : place.weather.days) {
        if (day.day == today)
            return day;
    }
    return std::nullopt;
}

int healthStep(const PlaceState &place, const DashboardModel &model, const HealthRow &row, HealthDay day)
{
    const auto levels = place.healthLevels.constFind(row.id);
    if (levels == place.healthLevels.cend())
        return row.stepOf(model.label(row.outlet(day, HealthPart::Text)).text.value_or(QString()));
    const auto &value = levels->values[std::size_t(day)];
    return value ? row.stepOf(*value) : -1;
}

QString addressLine(const PlaceState &place)
{
    return place.address.road.isEmpty() ? place.address.lot : place.address.road;
}

} // namespace sorvel::reads
