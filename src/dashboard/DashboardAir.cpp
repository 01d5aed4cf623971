// SPDX-License-Identifier: GPL-3.0-or-later
// The measurements of a refresh: the air at the nearest stations, lead at the regional stations
// and the tap water of the chosen facility.
#include "dashboard/Dashboard.h"

#include "core/Clock.h"
#include "core/SettingsStore.h"
#include "dashboard/DashboardSteps.h"
#include "dashboard/PlaceReads.h"
#include "core/DateText.h"
#include "dashboard/MetalTableModel.h"
#include "services/GeographicTransform.h"
#include "services/MetalMeasuring.h"
#include "services/MsrstnAcctoRltmMesureDnsty.h"
#include "services/MsrstnInfoInqireSvc.h"
#include "services/WaterQualityList.h"

#include <algorithm>

namespace sorvel {

// --- air quality ----------------------------------------------------------------------------

void Dashboard::askAir(const std::shared_ptr<Run> &run, const Coordinate &here)
{
    using rhythm::DataSet;
    if (m_askEverything || m_place.stations.isEmpty() || m_place.requests.dueHere(rhythm::key(DataSet::Stations), here)) {
        m_asked << Section::Air;
        // The stations come from the position's TM coordinate.
        GeographicTransform::transformGeoGraphic(
            config(), CoordinateSystem::WGS84, CoordinateSystem::TM, here, track<GeographicTransform::Geographic>(run, [this](auto reply) {
                if (!reply) {
                    m_place.requests.forget(rhythm::key(DataSet::Stations));
                    return sectionFailed(Section::Air, reply.failure());
                }
                if (!reply->documents.isEmpty())
                    askNearbyStations(reply->documents.first().mapX, reply->documents.first().mapY);
            }));
    } else if (m_askEverything || isAirDue()) {
        m_asked << Section::Air;
        askRealtime(run, m_place.stations);
    }
}

bool Dashboard::isAirDue() const
{
    const QDateTime now = Clock::nowUtc();
    const rhythm::Memory &memory = m_place.requests;
    if (memory.due(rhythm::DataSet::Air, rhythm::key(rhythm::DataSet::Air), now))
        return true;
    // The hour whose values should be out by now, and the newest the table has.
    const QDateTime expected = rhythm::latestPublication(rhythm::DataSet::Air, now).addSecs(-qint64(rhythm::rule(rhythm::DataSet::Air).minutes) * 60);
    QDateTime newest;
    for (const auto &item : m_air.items()) {
        if (item.measuredAt.isValid() && (!newest.isValid() || item.measuredAt > newest))
            newest = item.measuredAt;
    }
    const bool missing = !newest.isValid() || newest < expected;
    return missing && (!memory.airAsked.isValid() || memory.airAsked > now || memory.airAsked.secsTo(now) >= rhythm::kAirRetryMinutes * 60);
}

void Dashboard::askNearbyStations(double mapX, double mapY)
{
    const std::shared_ptr<Run> run = holdRun();
    // The conversion's x and y cross over again here, so the station service gets x as tmX.
    const Request request = sectionRequest(rhythm::DataSet::Stations, Section::Air, m_place.position);
    MsrstnInfoInqireSvc::getNearbyMsrstnList(config(), mapY, mapX, ask<MsrstnInfoInqireSvc::MsrstnResponse>(run, request, [this, run](auto &reply) -> Applied {
        if (reply.body.items.isEmpty()) {
            static constexpr const char *line = "[PopOverViewController] Error, Empty Measure Station Name.";
            SV_STEP_LOG("measureAirDust(mapX:mapY:)", spdlog::level::err, line);
            return services::report({services::Failure::Kind::Provider, QStringLiteral("MsrstnInfoInqireSvc"),
                                     QStringLiteral("getNearbyMsrstnList(tmX:tmY:handler:)"), QStringLiteral("no measuring station in the reply"),
                                     QString::fromUtf8(line), {}, QStringLiteral("3"), {}});
        }
        // The nearest and the two after it, which stand in when it measured no fine dust.
        QList<AirTableModel::Station> stations;
        for (qsizetype i = 0; i < reply.body.items.size() && i < 3; ++i)
            stations.append({reply.body.items.at(i).stationName, reply.body.items.at(i).tm});
        const bool sameStation = !m_place.stations.isEmpty() && m_place.stations.first().name == stations.first().name;
        m_place.stations = stations;
        // The same nearest station as before: its values are asked only when due.
        if (!sameStation || m_askEverything || isAirDue())
            askRealtime(run, stations);
        else
            m_air.setStation(stations.first()); // its distance from here
        return Received{};
    }));
    finishRequest(run);
}

void Dashboard::askRealtime(const std::shared_ptr<Run> &run, const QList<AirTableModel::Station> &stations)
{
    if (stations.isEmpty())
        return;
    m_place.requests.airAsked = Clock::nowUtc();
    const AirTableModel::Station nearest = stations.first();
    const QList<AirTableModel::Station> others = stations.mid(1);
    MsrstnAcctoRltmMesureDnsty::getMsrstnAcctoRltmMesureDnsty(
        config(), nearest.name, ask<MsrstnAcctoRltmMesureDnsty::MsrstnAcctoResponse>(run, sectionRequest(rhythm::DataSet::Air, Section::Air), [this, run, others, nearest](auto &measurements) {
            m_standIn.setItems({});
            m_air.setStation(nearest);
            m_air.setItems(measurements.body.items);
            m_model.sectionSucceeded(Section::Air, Clock::nowUtc());
            if (sections::newestHourLacksFineDust(m_air))
                askStandIn(run, others);
            return Applied{Received{}};
        }));
}

void Dashboard::askStandIn(const std::shared_ptr<Run> &run, QList<AirTableModel::Station> stations)
{
    if (stations.isEmpty())
        return;
    const AirTableModel::Station next = stations.takeFirst();
    // A failure here is the stand-in's, not the air section's: the table still shows the nearest
    // station, and the next one is tried.
    MsrstnAcctoRltmMesureDnsty::getMsrstnAcctoRltmMesureDnsty(
        config(), next.name, track<MsrstnAcctoRltmMesureDnsty::MsrstnAcctoResponse>(run, [this, run, stations, next](auto measurements) {
            if (measurements && !sections::newestHourLacksFineDust(measurements->body.items)) {
                m_standIn.setStation(next);
                m_standIn.setItems(measurements->body.items);
                emit airGlanceChanged();
                return;
            }
            askStandIn(run, stations);
        }));
}

sections::AirSummary Dashboard::airSummary() const
{
    if (m_standIn.rowCount() == 0 || !sections::newestHourLacksFineDust(m_air))
        return sections::airSummary(m_air);
    sections::AirSummary standIn = sections::airSummary(m_standIn);
    standIn.insteadOf = m_air.station().name;
    return standIn;
}

// --- lead -----------------------------------------------------------------------------------

void Dashboard::askLead()
{
    m_metal.setPreferredStation(metalStation());
    const QDateTime previousDay = Clock::now().addDays(-1);
    if (!previousDay.isValid()) {
        SV_STEP_LOG("measureAirMetal(type:)", spdlog::level::err, "[PopOverViewController] Error, Could' get Calendar Date Component.");
        return;
    }
    // Yesterday's pages once a day, today's at the stations' two-hourly rhythm.
    const bool yesterdayDue = asks(rhythm::DataSet::MetalYesterday, rhythm::key(rhythm::DataSet::MetalYesterday));
    const bool todayDue = asks(rhythm::DataSet::MetalToday, rhythm::key(rhythm::DataSet::MetalToday));
    if (!yesterdayDue && !todayDue)
        return;
    m_asked << Section::Metal;
    const std::shared_ptr<Run> run = holdRun();
    constexpr auto lead = MetalMeasuring::Metal::Lead;
    const auto askToday = [this, run] {
        MetalMeasuring::measuringMetalAir(
            config(), Clock::now(), lead, ask<MetalMeasuring::MetalMeasuringResponse>(run, sectionRequest(rhythm::DataSet::MetalToday, Section::Metal), [this](auto &today) {
                QList<MetalMeasuring::MetalMeasuringItem> items = today.metalService.item;
                std::reverse(items.begin(), items.end());
                m_metal.setPreferredStation(metalStation());
                m_metal.setRows(items);
                m_model.sectionSucceeded(Section::Metal, Clock::nowUtc());
                return Applied{Received{}};
            }));
    };
    if (!yesterdayDue) {
        askToday();
        finishRequest(run);
        return;
    }
    // Today's values are asked for once the previous day's outcome is in. When that failed,
    // today's rows still come, graded with the empty dot (the failure is on record).
    const Request yesterday = sectionRequest(rhythm::DataSet::MetalYesterday, Section::Metal);
    MetalMeasuring::measuringMetalAir(
        config(), previousDay, lead, track<MetalMeasuring::MetalMeasuringResponse>(run, [this, askToday, todayDue, yesterday](auto previous) {
            if (previous)
                m_metal.setPreviousMetalAverage(previous->metalService.item);
            else
                m_metal.setPreviousMetalAverageUnavailable();
            remember(yesterday, previous ? Applied{Received{}} : Applied{previous.failure()});
            if (todayDue || !previous)
                askToday(); // else today's rows are graded again against the new averages
        }));
    finishRequest(run);
}

MetalMeasuring::MeasuringStation Dashboard::metalStation() const
{
    if (!SettingsStore::shared().textValue(SV_STATION_AIR_DEFAULT_KEY)) {
        if (const auto station = MetalTableModel::stationForRegion(m_place.province))
            return *station;
    }
    return getMeasureMetalStationCode();
}

sections::Chart Dashboard::chart(ChartKind kind) const
{
    switch (kind) {
    case ChartKind::HeavyMetal: return sections::heavyMetalChart(m_metal, metalStation());
    case ChartKind::AirPollution: return sections::airPollutionChart(m_air);
    case ChartKind::WeatherForecast: return sections::weatherForecastChart(reads::forecastHours(m_place));
    }
    return {};
}

// --- water ----------------------------------------------------------------------------------

void Dashboard::askWaterQuality()
{
    const qint64 facility = SettingsStore::shared().integerValue(SV_STATION_WATER_DEFAULT_KEY);
    const QDateTime now = Clock::now();
    // Hourly, and at once for another facility.
    if (facility == m_place.waterFacility && !asks(rhythm::DataSet::Water, rhythm::key(rhythm::DataSet::Water)))
        return;
    m_asked << Section::Water;
    const std::shared_ptr<Run> run = holdRun();
    WaterQualityList::getWaterQualityList(
        config(), now, now, facility, ask<WaterQualityList::WaterQualityListResponse>(run, sectionRequest(rhythm::DataSet::Water, Section::Water), [this, facility](auto &reply) {
            m_place.waterFacility = facility;
            m_water.setItems(reply.body.items);
            m_model.sectionSucceeded(Section::Water, Clock::nowUtc());
            return Applied{Received{}};
        }));
    finishRequest(run);
}

} // namespace sorvel
