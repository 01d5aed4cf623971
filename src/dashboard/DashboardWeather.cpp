// SPDX-License-Identifier: GPL-3.0-or-later
// The weather of a refresh: the current weather (OpenWeatherMap, or the weather service's
// observation standing in) and the weather service's forecasts of the next hours and days.
#include "dashboard/Dashboard.h"

#include "core/Clock.h"
#include "core/KmaGrid.h"
#include "core/ServiceConfig.h"
#include "dashboard/DashboardSteps.h"
#include "dashboard/PlaceReads.h"
#include "dashboard/StatusTexts.h"

namespace sorvel {

namespace {

// An observation older than this is not shown as the current weather.
constexpr qint64 kObservationLife = 3 * 3600;

Row rowOf(kma::Operation operation)
{
    switch (operation) {
    case kma::Operation::Nowcast: return Row::of(rhythm::DataSet::Nowcast);
    case kma::Operation::UltraShort: return Row::of(rhythm::DataSet::UltraShort);
    case kma::Operation::ShortTerm: break;
    }
    return Row::of(rhythm::DataSet::ShortTerm);
}

QDateTime &issueOf(sections::WeatherOutlook &weather, kma::Operation operation)
{
    switch (operation) {
    case kma::Operation::Nowcast: return weather.nowcastIssue;
    case kma::Operation::UltraShort: return weather.ultraShortIssue;
    case kma::Operation::ShortTerm: break;
    }
    return weather.shortTermIssue;
}

} // namespace

void Dashboard::askCurrentWeather(const std::shared_ptr<Run> &run, const Coordinate &here)
{
    // Without an OpenWeatherMap key the weather service's observation is the current weather:
    // nothing is asked of OpenWeatherMap, and no key is missing. With one, at most every quarter
    // of an hour for the same place.
    m_weatherRound = {};
    if (config().openWeatherAppId.isEmpty() && !config().demo)
        return;
    const QString key = rhythm::key(rhythm::DataSet::Weather);
    if (!asks(rhythm::DataSet::Weather, key) && !m_place.requests.dueHere(key, here)) {
        // Still current: what OpenWeatherMap said last stands, unless the observation does.
        m_weatherRound.openWeatherOk = !m_place.weatherFromObservation && !m_model.section(Section::Weather).failure;
        return;
    }
    m_asked << Section::Weather;
    m_weatherRound.openWeatherDone = false;
    Request request{key, here, [this](const services::Failure &failure) {
                        m_weatherRound.openWeatherDone = true;
                        m_weatherRound.openWeatherFailure = failure;
                        keepFailure(failure);
                        settleWeather();
                    }};
    OpenWeather::getOpenWeather(config(), here.latitude, here.longitude, ask<OpenWeather::OpenWeatherResponse>(run, std::move(request), [this](auto &reply) {
        m_weatherRound.openWeatherDone = true;
        m_weatherRound.openWeatherOk = true;
        showWeather(reply, sections::notMeasured());
        return Applied{Received{}};
    }));
}

void Dashboard::showWeather(const OpenWeather::OpenWeatherResponse &weather, const QString &notMeasured)
{
    sections::setWeatherInformation(m_model, config(), weather, notMeasured);
    m_place.openWeatherNow = PlaceState::OpenWeatherNow{weather.main.temp, weather.main.humidity, weather.wind.speed, double(weather.wind.deg),
                                                        weather.dt > 0 ? QDateTime::fromSecsSinceEpoch(weather.dt, QTimeZone::utc()) : Clock::nowUtc()};
    showTodayRange();
    m_place.weatherFromObservation = false;
    m_place.weatherSource = QStringLiteral("OpenWeatherMap");
    m_model.setText(QStringLiteral("weatherSourceLabel"), m_place.weatherSource);
    m_model.sectionSucceeded(Section::Weather, Clock::nowUtc());
}

void Dashboard::showTodayRange()
{
    // One today: the forecaster's low and high (its TMN and TMX, else the day's hours'), in whole
    // degrees as the days below say them; "-" until the forecast is in.
    const QDate today = Clock::today();
    std::optional<sections::DayForecast> day;
    for (const sections::DayForecast &each : reads::weatherDays(m_place)) {
        if (each.day == today)
            day = each;
    }
    m_model.setText(QStringLiteral("weatherMinTemperatureLabel"), sections::degreesText(day ? day->minimum : std::nullopt));
    m_model.setText(QStringLiteral("weatherMaxTemperatureLabel"), sections::degreesText(day ? day->maximum : std::nullopt));
}

bool Dashboard::applyObservation()
{
    // Only an observation of the last hours: neither an old one nor one dated ahead of the clock.
    const sections::WeatherOutlook &weather = m_place.weather;
    const auto &observation = weather.observation;
    const qint64 age = observation && observation->at.isValid() ? observation->at.secsTo(Clock::nowUtc()) : -1;
    if (!observation || age < -3600 || age > kObservationLife) {
        m_place.weatherFromObservation = false;
        return false;
    }
    // The sky of the hour from the ultra-short forecast (the observation has none).
    int sky = 0;
    for (const sections::HourForecast &hour : weather.ultraShort) {
        if (hour.sky > 0 && hour.at <= observation->at.addSecs(3600)) {
            sky = hour.sky;
            if (hour.at >= observation->at)
                break;
        }
    }
    if (sky == 0 && !weather.ultraShort.isEmpty())
        sky = weather.ultraShort.first().sky;
    sections::setWeatherFromObservation(m_model, *observation, sky, m_place.position, sections::notMeasured());
    showTodayRange();
    m_place.weatherSource = sections::observationSource(*observation);
    m_place.weatherFromObservation = true;
    m_model.setText(QStringLiteral("weatherSourceLabel"), m_place.weatherSource);
    const QDateTime received = m_model.row(Row::of(rhythm::DataSet::Nowcast)).updatedAt;
    m_model.sectionSucceeded(Section::Weather, received.isValid() ? received : Clock::nowUtc());
    return true;
}

void Dashboard::settleWeather()
{
    const WeatherRound &round = m_weatherRound;
    if (round.openWeatherOk || !round.openWeatherDone)
        return;
    if (applyObservation())
        return;
    if (!round.nowcastDone)
        return; // the observation may still come
    // Neither: OpenWeatherMap's reason when it was asked, else the observation's.
    if (round.openWeatherFailure)
        m_model.sectionFailed(Section::Weather, *round.openWeatherFailure);
    else if (round.nowcastFailure)
        m_model.sectionFailed(Section::Weather, *round.nowcastFailure);
}

void Dashboard::askWeatherForecast(const Coordinate &here)
{
    const auto grid = isInSouthKorea(here) ? kma::gridPoint(here.latitude, here.longitude) : std::nullopt;
    if (!grid) {
        settleWeather();
        return;
    }
    if (m_place.weather.grid != grid) {
        // Another square: what was received is of another place.
        m_place.weather = {};
        m_place.weather.grid = grid;
        emit weatherForecastChanged();
    }
    const std::shared_ptr<Run> run = holdRun();
    const QDateTime now = Clock::now();
    // Each forecast once per issue: a failure leaves it due.
    for (const kma::Operation operation : kma::kOperations) {
        const QDateTime &issue = issueOf(m_place.weather, operation);
        if (!m_askEverything && issue.isValid() && kma::latestIssue(operation, now) <= issue)
            continue;
        if (operation == kma::Operation::Nowcast) {
            m_weatherRound.nowcastDone = false;
            // The observation is the current weather only where OpenWeatherMap's is not: while
            // that one is still current, the section is not being asked (and is no older for it).
            if (!m_weatherRound.openWeatherOk)
                m_asked << Section::Weather;
        }
        kma::request(config(), operation, *grid, now, track<kma::Reply>(run, [this, operation, at = *grid](auto reply) {
            showForecast(operation, at, std::move(reply));
        }));
    }
    finishRequest(run);
    settleWeather();
}

void Dashboard::showForecast(kma::Operation operation, const kma::GridPoint &at, services::Outcome<kma::Reply> reply)
{
    const bool nowcast = operation == kma::Operation::Nowcast;
    if (nowcast)
        m_weatherRound.nowcastDone = true;
    const auto failed = [&](const services::Failure &failure) {
        if (nowcast)
            m_weatherRound.nowcastFailure = failure;
        rowFailed(rowOf(operation), failure);
        if (nowcast)
            settleWeather();
    };
    if (!reply)
        return failed(reply.failure());
    sections::WeatherOutlook &weather = m_place.weather;
    if (weather.grid != at)
        return; // the position moved on while this was asked
    if (reply->noData) {
        // Neither the newest issue nor the one before: said on the row, asked again next time.
        static constexpr const char *line = "[PopOverViewController] Error, No Weather Forecast For The Issue Yet.";
        SV_STEP_LOG("measureWeatherForecast(_:)", spdlog::level::warn, line);
        return failed(services::report({services::Failure::Kind::Provider, kma::serviceName(operation), kma::operationName(operation),
                                        QStringLiteral("no rows for this issue or the one before"), QString::fromUtf8(line), {},
                                        QStringLiteral("03"), {}}));
    }
    issueOf(weather, operation) = reply->issue;
    switch (operation) {
    case kma::Operation::Nowcast: weather.observation = sections::observationOf(reply->items); break;
    case kma::Operation::UltraShort: weather.ultraShort = sections::hoursOf(reply->items, true); break;
    case kma::Operation::ShortTerm:
        weather.shortTerm = sections::hoursOf(reply->items, false);
        weather.days = sections::mergeDays(weather.days, sections::daysOf(reply->items), Clock::today());
        break;
    }
    m_model.rowSucceeded(rowOf(operation), Clock::nowUtc());
    if (operation == kma::Operation::ShortTerm)
        showTodayRange();
    emit weatherForecastChanged();
    if (nowcast)
        settleWeather();
    else if (m_place.weatherFromObservation)
        applyObservation(); // the sky of the hour, today's minimum and maximum
}

} // namespace sorvel
