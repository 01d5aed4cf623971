// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Coordinate.h"
#include "core/KmaGrid.h"
#include "dashboard/Dashboard.h"
#include "dashboard/MidTermRegions.h"
#include "dashboard/RefreshStep.h"
#include "services/Failure.h"
#include "services/MidTermForecast.h"
#include "services/OpenWeather.h"
#include "services/ShortTermForecast.h"

#include <QSet>

#include <memory>
#include <optional>

namespace sorvel {

// The weather of a refresh: the current weather (OpenWeatherMap, or the weather service's
// observation standing in when OpenWeatherMap has no key or failed) and the weather service's
// forecasts of the next hours and days, each asked when due and applied to the dashboard's place.
class WeatherSteps : public RefreshStep
{
public:
    explicit WeatherSteps(Dashboard &dashboard) : RefreshStep(dashboard) {}

    void askCurrentWeather(const std::shared_ptr<Run> &run, const Coordinate &here);
    void askWeatherForecast(const Coordinate &here);
    // The mid-term forecast of the place's regions (once the address has told them), once per
    // issue, and at once for other regions.
    void askMidTerm();
    // The other saved places' regions, asked with the place's own where they differ.
    void watchMidTerm(const QList<weather::MidTermRegion> &others) { m_otherRegions = others; }
    void showWeather(const OpenWeather::OpenWeatherResponse &weather);

private:
    void showForecast(kma::Operation operation, const kma::GridPoint &at, services::Outcome<kma::Reply> reply);
    // The current weather once OpenWeatherMap's outcome and the observation's are in.
    void settleWeather();
    bool applyObservation();
    struct MidTermRound;
    void settleMidTerm(const std::shared_ptr<MidTermRound> &round);
    // Asks one region's two parts; the place's own region's row says how it went.
    void askMidTermRegion(const std::shared_ptr<Run> &run, const weather::MidTermRegion &region);
    QList<weather::MidTermRegion> m_otherRegions;
    QSet<QString> m_midTermAsking; // the regions whose replies are awaited in the refresh below
    std::weak_ptr<Run> m_midTermRun;

    // This refresh's current weather: whether OpenWeatherMap's and the observation's outcomes
    // are in, and their failures.
    struct Round {
        bool openWeatherDone = true;
        bool openWeatherOk = false;
        std::optional<services::Failure> openWeatherFailure;
        bool nowcastDone = true;
        std::optional<services::Failure> nowcastFailure;
    } m_round;
};

} // namespace sorvel
