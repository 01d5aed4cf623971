// SPDX-License-Identifier: GPL-3.0-or-later
#include "dashboard/WeatherSteps.h"
#include "dashboard/ForecastRows.h"

#include "dashboard/Dashboard.h"

#include "core/Clock.h"
#include "core/KmaGrid.h"
#include "core/SunTimes.h"
#include "core/ServiceConfig.h"
#include "dashboard/DashboardSteps.h"
#include "dashboard/MidTermRegions.h"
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

QDateTime &issueOf(weather::WeatherOutlook &weather, kma::Operation operation)
{
    switch (operation) {
    case kma::Operation::Nowcast: return weather.nowcastIssue;
    case kma::Operation::UltraShort: return weather.ultraShortIssue;
    case kma::Operation::ShortTerm: break;
    }
    return weather.shortTermIssue;
}

} // namespace

void WeatherSteps::askCurrentWeather(const std::shared_ptr<Run> &run, const Coordinate &here)
{
    // Without an OpenWeatherMap key the weather service's observation is the current weather:
    // nothing is asked of OpenWeatherMap, and no key is missing. With one, at most every quarter
    // of an hour for the same place.
    m_round = {};
    if (m_d.config().openWeatherAppId.isEmpty() && !m_d.config().demo)
        return;
    const QString key = rhythm::key(rhythm::DataSet::Weather);
    if (!m_d.asks(rhythm::DataSet::Weather, key) && !m_d.m_place.requests.dueHere(key, here)) {
        // Still current: what OpenWeatherMap said last stands, unless the observation does.
        m_round.openWeatherOk = !m_d.m_place.weatherFromObservation && !m_d.m_model.section(Section::Weather).failure;
        return;
    }
    m_d.m_asked << Section::Weather;
    m_round.openWeatherDone = false;
    Request request{key, here, [this](const services::Failure &failure) {
                        m_round.openWeatherDone = true;
                        m_round.openWeatherFailure = failure;
                        m_d.keepFailure(failure);
                        settleWeather();
                    }};
    OpenWeather::getOpenWeather(m_d.config(), here.latitude, here.longitude, m_d.ask<OpenWeather::OpenWeatherResponse>(run, std::move(request), [this](auto &reply) {
        m_round.openWeatherDone = true;
        m_round.openWeatherOk = true;
        showWeather(reply);
        return Applied{Received{}};
    }));
}

void WeatherSteps::showWeather(const OpenWeather::OpenWeatherResponse &weather)
{
    m_d.m_place.openWeatherNow = OpenWeatherNow::from(weather, Clock::nowUtc());
    m_d.m_place.observedNow.reset();
    m_d.m_place.weatherFromObservation = false;
    m_d.showWords();
    m_d.m_model.sectionSucceeded(Section::Weather, Clock::nowUtc());
}

bool WeatherSteps::applyObservation()
{
    // Only an observation of the last hours: neither an old one nor one dated ahead of the clock.
    const weather::WeatherOutlook &weather = m_d.m_place.weather;
    const auto &observation = weather.observation;
    const qint64 age = observation && observation->at.isValid() ? observation->at.secsTo(Clock::nowUtc()) : -1;
    if (!observation || age < -3600 || age > kObservationLife) {
        m_d.m_place.weatherFromObservation = false;
        return false;
    }
    // The sky of the hour from the ultra-short forecast (the observation has none).
    int sky = 0;
    for (const weather::HourForecast &hour : weather.ultraShort) {
        if (hour.sky > 0 && hour.at <= observation->at.addSecs(3600)) {
            sky = hour.sky;
            if (hour.at >= observation->at)
                break;
        }
    }
    if (sky == 0 && !weather.ultraShort.isEmpty())
        sky = weather.ultraShort.first().sky;
    // The sun's times and the night are reckoned for the place, when its position is known.
    const auto &place = m_d.m_place.position;
    m_d.m_place.observedNow = ObservedNow{*observation, sky,
                                          place ? sunTimes(observation->at.toTimeZone(Clock::seoulZone()).date(), *place) : std::nullopt,
                                          place && isNight(observation->at, *place)};
    m_d.m_place.openWeatherNow.reset();
    m_d.m_place.weatherFromObservation = true;
    m_d.showWords();
    const QDateTime received = m_d.m_model.row(Row::of(rhythm::DataSet::Nowcast)).updatedAt;
    m_d.m_model.sectionSucceeded(Section::Weather, received.isValid() ? received : Clock::nowUtc());
    return true;
}

void WeatherSteps::settleWeather()
{
    const Round &round = m_round;
    if (round.openWeatherOk || !round.openWeatherDone)
        return;
    if (applyObservation())
        return;
    if (!round.nowcastDone)
        return; // the observation may still come
    // Neither: OpenWeatherMap's reason when it was asked, else the observation's.
    if (round.openWeatherFailure)
        m_d.m_model.sectionFailed(Section::Weather, *round.openWeatherFailure);
    else if (round.nowcastFailure)
        m_d.m_model.sectionFailed(Section::Weather, *round.nowcastFailure);
}

void WeatherSteps::askWeatherForecast(const Coordinate &here)
{
    const auto grid = isInSouthKorea(here) ? kma::gridPoint(here.latitude, here.longitude) : std::nullopt;
    if (!grid) {
        settleWeather();
        return;
    }
    if (m_d.m_place.weather.grid != grid) {
        // Another square: what was received is of another place; the mid-term forecast is of
        // regions, kept by region (the place's own again if its region is the same).
        weather::WeatherOutlook fresh;
        fresh.grid = grid;
        weather::carryMidTerm(m_d.m_place.weather, fresh);
        m_d.m_place.weather = std::move(fresh);
        emit m_d.weatherForecastChanged();
    }
    const std::shared_ptr<Run> run = m_d.holdRun();
    const QDateTime now = Clock::now();
    // Each forecast once per issue: a failure leaves it due.
    for (const kma::Operation operation : kma::kOperations) {
        const QDateTime &issue = issueOf(m_d.m_place.weather, operation);
        if (!m_d.m_askEverything && issue.isValid() && kma::latestIssue(operation, now) <= issue)
            continue;
        if (operation == kma::Operation::Nowcast) {
            m_round.nowcastDone = false;
            // The observation is the current weather only where OpenWeatherMap's is not: while
            // that one is still current, the section is not being asked (and is no older for it).
            if (!m_round.openWeatherOk)
                m_d.m_asked << Section::Weather;
        }
        kma::request(m_d.config(), operation, *grid, now, m_d.track<kma::Reply>(run, [this, operation, at = *grid](auto reply) {
            showForecast(operation, at, std::move(reply));
        }));
    }
    m_d.finishRequest(run);
    settleWeather();
}

void WeatherSteps::showForecast(kma::Operation operation, const kma::GridPoint &at, services::Outcome<kma::Reply> reply)
{
    const bool nowcast = operation == kma::Operation::Nowcast;
    if (nowcast)
        m_round.nowcastDone = true;
    const auto failed = [&](const services::Failure &failure) {
        if (nowcast)
            m_round.nowcastFailure = failure;
        m_d.rowFailed(rowOf(operation), failure);
        if (nowcast)
            settleWeather();
    };
    if (!reply)
        return failed(reply.failure());
    weather::WeatherOutlook &weather = m_d.m_place.weather;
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
    case kma::Operation::Nowcast: weather.observation = weather::observationOf(reply->items); break;
    case kma::Operation::UltraShort: weather.ultraShort = weather::hoursOf(reply->items, true); break;
    case kma::Operation::ShortTerm:
        weather.shortTerm = weather::hoursOf(reply->items, false);
        weather.days = weather::mergeDays(weather.days, weather::daysOf(reply->items), Clock::today());
        break;
    }
    m_d.m_model.rowSucceeded(rowOf(operation), Clock::nowUtc());
    if (operation == kma::Operation::ShortTerm)
        m_d.showWords(); // today's low and high
    emit m_d.weatherForecastChanged();
    if (nowcast)
        settleWeather();
    else if (m_d.m_place.weatherFromObservation)
        applyObservation(); // the sky of the hour, today's minimum and maximum
}

// The two replies of one mid-term forecast, as they come.
struct WeatherSteps::MidTermRound {
    weather::MidTermRegion region;
    int open = 2;
    std::optional<midterm::Reply> land, temperatures;
    std::optional<services::Failure> failure;
};

void WeatherSteps::askMidTerm()
{
    weather::WeatherOutlook &outlook = m_d.m_place.weather;
    const PlaceState &place = m_d.m_place;
    const auto own = weather::midTermRegion(place.address.province, place.address.city, place.position);
    const QDateTime latest = midterm::latestIssue(Clock::now());
    // Days another place's refresh brought for this place's region (kept, or carried over a
    // switch) are the place's own where newer.
    if (own) {
        const auto kept = outlook.midTermElsewhere.constFind(own->key());
        if (kept != outlook.midTermElsewhere.cend() && (outlook.midTermRegion != own->key() || kept->issue > outlook.midTermIssue)) {
            outlook.midTermRegion = own->key();
            outlook.midTermIssue = kept->issue;
            outlook.midTerm = kept->days;
            emit m_d.weatherForecastChanged();
        }
        outlook.midTermElsewhere.remove(own->key());
    }
    // The regions no saved place is in any longer are not kept.
    outlook.midTermElsewhere.removeIf([this](const auto &kept) {
        return std::none_of(m_otherRegions.cbegin(), m_otherRegions.cend(), [&kept](const auto &region) { return region.key() == kept.key(); });
    });
    // Once per issue for each region; a failure leaves it due.
    const auto due = [this, &latest](const QDateTime &issue) { return m_d.m_askEverything || !issue.isValid() || latest > issue; };
    const std::shared_ptr<Run> run = m_d.holdRun();
    if (own && (outlook.midTermRegion != own->key() || due(outlook.midTermIssue)))
        askMidTermRegion(run, *own);
    for (const weather::MidTermRegion &other : m_otherRegions) {
        if ((!own || other.key() != own->key()) && due(outlook.midTermElsewhere.value(other.key()).issue))
            askMidTermRegion(run, other);
    }
    m_d.finishRequest(run);
}

void WeatherSteps::askMidTermRegion(const std::shared_ptr<Run> &run, const weather::MidTermRegion &region)
{
    // A region already asked in this refresh (the address told it again) is not asked twice.
    if (m_midTermRun.lock() != run) { // a new refresh: what an earlier one awaited is not coming
        m_midTermAsking.clear();
        m_midTermRun = run;
    }
    if (m_midTermAsking.contains(region.key()))
        return;
    m_midTermAsking.insert(region.key());
    auto round = std::make_shared<MidTermRound>();
    round->region = region;
    const QDateTime now = Clock::now();
    for (const auto &part : {std::pair{midterm::Operation::Land, region.land}, std::pair{midterm::Operation::Temperature, region.temperature}}) {
        const midterm::Operation operation = part.first;
        midterm::request(m_d.config(), operation, part.second, now, m_d.track<midterm::Reply>(run, [this, round, operation](services::Outcome<midterm::Reply> outcome) {
            if (!outcome)
                round->failure = outcome.failure();
            else
                (operation == midterm::Operation::Land ? round->land : round->temperatures) = std::move(outcome).value();
            if (--round->open == 0)
                settleMidTerm(round);
        }));
    }
}

void WeatherSteps::settleMidTerm(const std::shared_ptr<MidTermRound> &round)
{
    m_midTermAsking.remove(round->region.key());
    const Row row = Row::of(rhythm::DataSet::MidTerm);
    // The place's own region as the address now tells it (it may have come while this was out).
    const PlaceState &place = m_d.m_place;
    const auto ownRegion = weather::midTermRegion(place.address.province, place.address.city, place.position);
    const bool own = ownRegion && ownRegion->key() == round->region.key();
    const bool missing = !round->failure && (round->land->noData || round->temperatures->noData);
    // Another place's region that failed is asked again next time, quietly: its place is not shown.
    if (!own && (round->failure || missing))
        return;
    if (round->failure)
        return m_d.rowFailed(row, *round->failure);
    if (missing) {
        // Neither the newest issue nor the one before: said on the row, asked again next time.
        static constexpr const char *line = "[PopOverViewController] Error, No Mid-term Forecast For The Issue Yet.";
        SV_STEP_LOG("measureWeatherForecast(_:)", spdlog::level::warn, line);
        return m_d.rowFailed(row, services::report({services::Failure::Kind::Provider, QStringLiteral("MidFcstInfo"), QStringLiteral("getMidLandFcst"),
                                                    QStringLiteral("no item for this issue or the one before"), QString::fromUtf8(line), {},
                                                    QStringLiteral("03"), {}}));
    }
    // The two replies may be of two issues (one fell back): each day on its own issue's date.
    const QDate landDay = round->land->issue.toTimeZone(Clock::seoulZone()).date();
    const QDate temperatureDay = round->temperatures->issue.toTimeZone(Clock::seoulZone()).date();
    QList<midterm::TemperatureDay> temperatures = round->temperatures->temperatures;
    for (midterm::TemperatureDay &day : temperatures)
        day.offset += int(landDay.daysTo(temperatureDay));
    const weather::MidTermDays days{std::min(round->land->issue, round->temperatures->issue).toUTC(),
                                    weather::midTermDays(landDay, round->land->land, temperatures)};
    weather::WeatherOutlook &outlook = m_d.m_place.weather;
    if (!own) {
        outlook.midTermElsewhere.insert(round->region.key(), days);
        return;
    }
    outlook.midTerm = days.days;
    outlook.midTermIssue = days.issue;
    outlook.midTermRegion = round->region.key();
    m_d.m_model.rowSucceeded(row, Clock::nowUtc());
    emit m_d.weatherForecastChanged();
}

} // namespace sorvel
