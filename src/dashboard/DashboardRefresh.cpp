// SPDX-License-Identifier: GPL-3.0-or-later
// A refresh as the list of what it asks: the dashboard with its steps, each asking for the data
// sets of its domain that are due.
#include "dashboard/Dashboard.h"

#include "core/ServiceConfig.h"
#include "dashboard/DashboardSteps.h"
#include "dashboard/HealthSteps.h"
#include "dashboard/MeasurementSteps.h"
#include "dashboard/HazardSteps.h"
#include "dashboard/OutlookSteps.h"

#include <utility>
#include "dashboard/PlaceReads.h"
#include "dashboard/Places.h"
#include "dashboard/WeatherSteps.h"
#include "location/PositionService.h"

namespace sorvel {

Dashboard::Dashboard(ServiceConfig providers, QObject *parent)
    : QObject(parent)
    , m_providers(std::move(providers))
    , m_measurements(std::make_unique<MeasurementSteps>(*this))
    , m_health(std::make_unique<HealthSteps>(*this))
    , m_weather(std::make_unique<WeatherSteps>(*this))
    , m_outlook(std::make_unique<OutlookSteps>(*this))
    , m_hazards(std::make_unique<HazardSteps>(*this))
{
    connect(&m_model, &DashboardModel::sectionChanged, this, [this](Section section) {
        const DashboardModel::SectionState state = m_model.section(section);
        if (!state.failure && !state.fromCache)
            m_anythingNew = true;
    });
    // Rows hidden in the settings, and pollens out of season, take no room from the start.
    applyHealthRowSettings();
    m_place.choices = places::currentChoices();
    // Without a position the location service's failure is what the dashboard shows.
    connect(&PositionService::shared(), &PositionService::errorChanged, this, [this](const QString &description) {
        if (m_model.position() == DashboardModel::Position::Unknown)
            m_model.setPosition(DashboardModel::Position::Unknown, description);
    });
}

Dashboard::~Dashboard()
{
    ServiceConfig::endKeyLineRound();
}

bool Dashboard::refresh(std::optional<Coordinate> coordinate, Ask ask)
{
    // The failures of this refresh: a key that was missing last time and is set now no longer
    // shows in the notice.
    m_failures.clear();
    m_model.setNotice(QString());
    const std::optional<Coordinate> position = coordinate ? coordinate : m_fallbackPosition;
    if (!position || !isKnownPosition(*position)) {
        // No guess: a request for 0,0 would show a place the user is not at.
        SV_STEP_LOG("requestTodayInformation()", spdlog::level::err, "[PopOverViewController] Error, Unknown Position, Nothing Requested.");
        m_model.setPosition(DashboardModel::Position::Unknown, PositionService::shared().lastError());
        return false;
    }
    const Coordinate here = *position;
    m_model.setPosition(isInSouthKorea(here) ? DashboardModel::Position::Known : DashboardModel::Position::OutsideKorea);
    // A missing key is named once in the log per refresh, however many requests need it.
    ServiceConfig::beginKeyLineRound();
    // A refresh that starts while another runs takes its place.
    m_current.reset();
    m_askEverything = ask == Ask::Everything;
    m_asked.clear();
    const std::shared_ptr<Run> run = holdRun();
    // The quakes' and typhoons' distances are the position's: a restored place learns it here.
    if (std::exchange(m_place.position, here) != here)
        emit outlookChanged();

    askAddress(run, here);
    m_measurements->askAir(run, here);
    m_health->askHealth(run, here);
    m_weather->askCurrentWeather(run, here);
    m_weather->askWeatherForecast(here);
    m_weather->askMidTerm();
    m_measurements->askLead();
    m_measurements->askWaterQuality();
    m_outlook->askAirOutlook();
    m_hazards->askHazards();
    finishRequest(run);
    return true;
}

void Dashboard::watchElsewhere(const Elsewhere &others, bool atOnce)
{
    m_outlook->watchWarnings(others.warningZones, atOnce);
    m_weather->watchMidTerm(others.midTermRegions);
}

void Dashboard::setForecastPlace(const QString &province, const QString &city)
{
    const bool changed = province != m_place.address.province || city != m_place.address.city;
    const auto zoneBefore = reads::warningZone(m_place);
    m_place.address.province = province;
    m_place.address.city = city;
    if (changed) // the lines now read another region's grades
        emit outlookChanged();
    // The mid-term forecast follows the region too, in the refresh under way.
    if (m_current && changed)
        m_weather->askMidTerm();
    // A place in another warning zone: its warnings are asked now, in the refresh under way.
    const auto zone = reads::warningZone(m_place);
    if (m_current && zone && (!zoneBefore || zoneBefore->code != zone->code))
        m_outlook->askWarnings();
}

} // namespace sorvel
