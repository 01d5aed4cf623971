// SPDX-License-Identifier: GPL-3.0-or-later
#include "dashboard/Dashboard.h"
#include "dashboard/WeatherWords.h"

#include "dashboard/PlaceReads.h"

#include "core/Clock.h"
#include "core/ServiceConfig.h"
#include "dashboard/DashboardSteps.h"
#include "dashboard/StatusTexts.h"
#include "location/PositionService.h"
#include "services/Quota.h"

#include <QPointer>

namespace sorvel {

// --- the place --------------------------------------------------------------------------------

PlaceState Dashboard::wholePlace() const
{
    PlaceState place = m_place;
    PlaceState::Records &records = place.records;
    records.airStation = m_air.station();
    records.air = m_air.items();
    records.standInStation = m_standIn.station();
    records.standIn = m_standIn.items();
    records.metal = m_metal.items();
    records.metalAverages = m_metal.staionAverageResult();
    records.water = m_water.items();
    PlaceState::Shown &shown = place.shown;
    for (const Section section : kSections)
        shown.sections.insert(section, m_model.section(section));
    shown.rows = m_model.rows();
    return place;
}

void Dashboard::showPlace(PlaceState place)
{
    // What the place before knew of the mid-term forecast: none of its regions asked again.
    weather::carryMidTerm(m_place.weather, place.weather);
    PlaceState::Records &records = place.records;
    if (records.fromCells) {
        m_air.setSnapshot(records.airCells);
        m_metal.setSnapshot(records.metalCells);
        m_water.setSnapshot(records.waterCells);
    } else {
        m_air.setStation(records.airStation);
        m_air.setItems(records.air);
        m_standIn.setStation(records.standInStation);
        m_standIn.setItems(records.standIn);
        m_metal.setAverages(records.metalAverages);
        m_metal.setItems(records.metal);
        m_water.setItems(records.water);
    }
    const auto rows = std::move(place.shown.rows);
    const auto sections = std::move(place.shown.sections);
    place.records = {};
    place.shown = {};
    place.choices = m_place.choices; // the place's file has none
    m_place = std::move(place);
    // The words of its values; a file written before they were kept shows its own for the rest.
    m_model.show(m_place.olderWords);
    showWords();
    applyHealthRowSettings();
    emit outlookChanged();
    emit weatherForecastChanged();
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        if (it->failure)
            m_model.rowFailed(it.key(), *it->failure);
        else
            m_model.rowSucceeded(it.key(), it->updatedAt);
    }
    for (auto it = sections.cbegin(); it != sections.cend(); ++it) {
        if (it->fromCache)
            m_model.setSectionFromCache(it.key(), it->updatedAt);
        else if (it->failure)
            m_model.sectionFailed(it.key(), *it->failure);
        else if (it->updatedAt.isValid())
            m_model.sectionSucceeded(it.key(), it->updatedAt);
    }
    m_metal.setPreferredStation(metalStation());
}

void Dashboard::setChoices(const PlaceState::Choices &choices)
{
    if (choices == m_place.choices)
        return;
    const bool region = choices.forecastRegion != m_place.choices.forecastRegion;
    m_place.choices = choices;
    m_metal.setPreferredStation(metalStation());
    if (region) // the lines now read another region's grades
        emit outlookChanged();
}

void Dashboard::leavePlace()
{
    ++m_placeVisit;
    m_current.reset();
    m_failures.clear();
    m_asked.clear();
    m_anythingNew = false;
    m_lastReload = {};
    // An empty place: no texts, no rows in the tables, nothing coming.
    m_model.clear();
    showPlace({});
    // Rows hidden in the settings, and pollens out of season, stay hidden.
    applyHealthRowSettings();
    emit airGlanceChanged();
}

// --- failures -------------------------------------------------------------------------------

void Dashboard::keepFailure(const services::Failure &failure)
{
    m_failures.append(failure);
    if (failure.kind == services::Failure::Kind::MissingKey)
        m_model.setNotice(status::missingKeyNotice(m_failures));
}

void Dashboard::sectionFailed(Section section, const services::Failure &failure)
{
    keepFailure(failure);
    m_model.sectionFailed(section, failure);
}

void Dashboard::rowFailed(const Row &row, const services::Failure &failure)
{
    // One index failing is said on its own row; the section's line is for what stops them all.
    keepFailure(failure);
    m_model.rowFailed(row, failure);
}

// --- the bookkeeping of a data set ------------------------------------------------------------

Dashboard::Request Dashboard::sectionRequest(rhythm::DataSet set, Section section, std::optional<Coordinate> at)
{
    return {rhythm::key(set), at, [this, section](const services::Failure &failure) { sectionFailed(section, failure); }};
}

Dashboard::Request Dashboard::rowRequest(const Row &row, const QString &key)
{
    return {key.isEmpty() ? row.memoryKey() : key, std::nullopt, [this, row](const services::Failure &failure) { rowFailed(row, failure); }};
}

void Dashboard::remember(const Request &request, const Applied &applied)
{
    ++m_changes;
    if (const auto *received = std::get_if<Received>(&applied)) {
        m_place.requests.receive(request.key, received->at.isValid() ? received->at : Clock::nowUtc(), request.at);
    } else if (const auto *failure = std::get_if<services::Failure>(&applied)) {
        m_place.requests.forget(request.key);
        request.failed(*failure);
    }
}

// --- the refresh ----------------------------------------------------------------------------

bool Dashboard::isOlderThan(qint64 seconds) const
{
    const QDateTime last = status::lastUpdate(m_model);
    const QDateTime now = Clock::nowUtc();
    return !last.isValid() || last.secsTo(now) > seconds || last > now.addSecs(60);
}

bool Dashboard::reload()
{
    const QDateTime now = Clock::nowUtc();
    if (m_lastReload.isValid() && m_lastReload <= now && m_lastReload.secsTo(now) < kReloadSpacingSeconds) {
        SV_STEP_LOG("reloadTodayInformation(_:)", spdlog::level::info, "[PopOverViewController] Skip, Reloaded Less Than A Minute Ago.");
        return false;
    }
    m_lastReload = now;
    SV_STEP_LOG("reloadTodayInformation(_:)", spdlog::level::info, "[PopOverViewController] Action, Reload Today Information.");
    return refresh(m_place.position ? m_place.position : PositionService::resolve());
}

std::shared_ptr<Dashboard::Run> Dashboard::holdRun()
{
    if (!m_current) {
        m_current = std::make_shared<Run>();
        m_current->visit = m_placeVisit;
        m_model.setRefreshing(true);
    }
    ++m_current->open;
    return m_current;
}

bool Dashboard::asks(rhythm::DataSet set, const QString &key) const
{
    return m_askEverything || m_place.requests.due(set, key, Clock::nowUtc());
}

void Dashboard::finishRequest(const std::shared_ptr<Run> &run)
{
    if (--run->open > 0 || run != m_current)
        return;
    refreshEnded();
}

void Dashboard::refreshEnded()
{
    // A section not asked for is still current: what was read from the cache is no longer old.
    // That is no news (nothing to save again).
    const bool anythingNew = m_anythingNew;
    for (const Section section : kSections) {
        const DashboardModel::SectionState state = m_model.section(section);
        if (!m_asked.contains(section) && state.fromCache && !state.failure && state.updatedAt.isValid())
            m_model.confirmSection(section);
    }
    m_anythingNew = false;
    m_current.reset();
    m_model.setRefreshing(false);
    const RefreshReport report{m_failures, anythingNew};
    services::quota::save();
    emit refreshFinished(report);
}

// --- address ----------------------------------------------------------------------------------

void Dashboard::askAddress(const std::shared_ptr<Run> &run, const Coordinate &here)
{
    // The place's data sets: asked again only where the position moved more than 100 m.
    if (!m_askEverything && !m_place.requests.dueHere(rhythm::key(rhythm::DataSet::Address), here))
        return;
    m_asked << Section::Address;
    TransformRoadAddress::transformCoordinateToRoadAddress(
        config(), CoordinateSystem::WGS84, here,
        ask<TransformRoadAddress::KakaoAKTransformRoadAddress>(run, sectionRequest(rhythm::DataSet::Address, Section::Address, here), [this](auto &reply) {
            showAddress(reply.documents);
            return Applied{Received{}};
        }));
}

void Dashboard::showAddress(const QList<TransformRoadAddress::KakaoAKDocuments> &documents)
{
    // The last document's addresses; a line it lacks is hidden from now on.
    PlaceState::Address &address = m_place.address;
    address.road = !documents.isEmpty() && documents.last().roadAddress ? documents.last().roadAddress->addressName : QString();
    address.lot = !documents.isEmpty() && documents.last().address ? documents.last().address->addressName : QString();
    address.roadHidden = address.roadHidden || address.road.isEmpty();
    address.lotHidden = address.lotHidden || address.lot.isEmpty();
    showWords();
    if (!documents.isEmpty()) {
        const auto &last = documents.last();
        const QString region = last.roadAddress ? last.roadAddress->region1depthName : last.address ? last.address->region1depthName : QString();
        const QString city = last.roadAddress ? last.roadAddress->region2depthName : last.address ? last.address->region2depthName : QString();
        if (!region.isEmpty()) {
            setForecastPlace(region, city); // the forecast region, and the lead station, follow it
            m_metal.setPreferredStation(metalStation());
        }
    }
    m_model.sectionSucceeded(Section::Address, Clock::nowUtc());
}

void Dashboard::showWords()
{
    const DashboardModel::Words words = words::all(m_place, config());
    m_model.show(words);
    // The older words a value now says are no longer kept.
    DashboardModel::Words &older = m_place.olderWords;
    if (older.isEmpty())
        return;
    for (auto it = words.texts.cbegin(); it != words.texts.cend(); ++it)
        older.texts.remove(it.key());
    for (const QString &outlet : words.hidden)
        older.hidden.remove(outlet);
    for (auto it = words.images.cbegin(); it != words.images.cend(); ++it)
        older.images.remove(it.key());
    if (words.weatherIcon)
        older.weatherIcon.reset();
}

} // namespace sorvel
