// SPDX-License-Identifier: GPL-3.0-or-later
#include "dashboard/MeasurementSteps.h"

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/SettingsStore.h"
#include "core/UserSettings.h"
#include "dashboard/DashboardSteps.h"
#include "dashboard/MetalTableModel.h"
#include "dashboard/PlaceReads.h"
#include "services/GeographicTransform.h"
#include "services/MetalMeasuring.h"
#include "services/MsrstnAcctoRltmMesureDnsty.h"
#include "services/MsrstnInfoInqireSvc.h"
#include "services/WaterQualityList.h"

#include <algorithm>

namespace sorvel {

// Asks for air values, lead and tap water, and puts the replies into the dashboard's tables. Air
// runs as a chain: askAir converts the position, askNearbyStations keeps up to three stations,
// askRealtime fills the table from the first, and askStandIn tries the others when its newest hour
// lacks fine dust. Lead waits for yesterday's outcome whenever that is due, and water is a single
// request. The steps share the run and the state in m_d, so a step that needs an earlier reply is
// started inside that reply's callback.
void MeasurementSteps::askAir(const std::shared_ptr<Run> &run, const Coordinate &here)
{
    using rhythm::DataSet;
    // The whole chain runs on a full refresh, with no stations kept, or when the station request
    // is due for this position. Otherwise the kept stations are reused and only their values may
    // be asked for.
    if (m_d.m_askEverything || m_d.m_place.stations.isEmpty() || m_d.m_place.requests.dueHere(rhythm::key(DataSet::Stations), here)) {
        m_d.m_asked << Section::Air;
        // The stations come from the position's TM coordinate.
        GeographicTransform::transformGeoGraphic(
            m_d.config(), CoordinateSystem::WGS84, CoordinateSystem::TM, here, m_d.track<GeographicTransform::Geographic>(run, [this](auto reply) {
                if (!reply) {
                    // A failed conversion must not leave the station request on record as made, or
                    // the chain could be held back at the next refresh.
                    m_d.m_place.requests.forget(rhythm::key(DataSet::Stations));
                    return m_d.sectionFailed(Section::Air, reply.failure());
                }
                if (!reply->documents.isEmpty())
                    askNearbyStations(reply->documents.first().mapX, reply->documents.first().mapY);
            }));
    } else if (m_d.m_askEverything || isAirDue()) {
        m_d.m_asked << Section::Air;
        askRealtime(run, m_d.m_place.stations);
    }
}

bool MeasurementSteps::isAirDue() const
{
    const QDateTime now = Clock::nowUtc();
    const rhythm::Memory &memory = m_d.m_place.requests;
    if (memory.due(rhythm::DataSet::Air, rhythm::key(rhythm::DataSet::Air), now))
        return true;
    // The hour whose values should be out by now, and the newest the table has.
    const QDateTime expected = rhythm::latestPublication(rhythm::DataSet::Air, now).addSecs(-qint64(rhythm::rule(rhythm::DataSet::Air).minutes) * 60);
    // The latest valid time is searched for in all rows, so the result does not rest on the
    // table's order.
    QDateTime newest;
    for (const auto &item : m_d.m_air.items()) {
        if (item.measuredAt.isValid() && (!newest.isValid() || item.measuredAt > newest))
            newest = item.measuredAt;
    }
    // With a publication at 12:15 and a rule of 15 minutes, expected is 12:00: a newest row of
    // 11:00 counts as missing, one of 12:00 does not. A table without a valid time counts as
    // missing too.
    const bool missing = !newest.isValid() || newest < expected;
    // An airAsked later than now, as after the clock was set back, passes at once; its negative
    // interval would otherwise hold requests off until the clock caught up.
    return missing && (!memory.airAsked.isValid() || memory.airAsked > now || memory.airAsked.secsTo(now) >= rhythm::kAirRetryMinutes * 60);
}

void MeasurementSteps::askNearbyStations(double mapX, double mapY)
{
    const std::shared_ptr<Run> run = m_d.holdRun();
    // The conversion's x and y cross over again here, so the station service gets x as tmX.
    const Request request = m_d.sectionRequest(rhythm::DataSet::Stations, Section::Air, m_d.m_place.position);
    MsrstnInfoInqireSvc::getNearbyMsrstnList(m_d.config(), mapY, mapX, m_d.ask<MsrstnInfoInqireSvc::MsrstnResponse>(run, request, [this, run](auto &reply) -> Applied {
        // Returning before the assignment below keeps the stations known so far, and keeps first()
        // away from an empty list.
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
        // Compared before the list is replaced, and by name alone, because the distance changes as
        // the position moves.
        const bool sameStation = !m_d.m_place.stations.isEmpty() && m_d.m_place.stations.first().name == stations.first().name;
        m_d.m_place.stations = stations;
        // The same nearest station as before: its values are asked only when due.
        if (!sameStation || m_d.m_askEverything || isAirDue())
            askRealtime(run, stations);
        else
            m_d.m_air.setStation(stations.first()); // its distance from here
        return Received{};
    }));
    m_d.finishRequest(run);
}

void MeasurementSteps::askRealtime(const std::shared_ptr<Run> &run, const QList<AirTableModel::Station> &stations)
{
    if (stations.isEmpty())
        return;
    // Set when asking, not when answered, so a request that fails also counts toward the retry
    // wait in isAirDue.
    m_d.m_place.requests.airAsked = Clock::nowUtc();
    const AirTableModel::Station nearest = stations.first();
    const QList<AirTableModel::Station> others = stations.mid(1);
    MsrstnAcctoRltmMesureDnsty::getMsrstnAcctoRltmMesureDnsty(
        m_d.config(), nearest.name, m_d.ask<MsrstnAcctoRltmMesureDnsty::MsrstnAcctoResponse>(run, m_d.sectionRequest(rhythm::DataSet::Air, Section::Air), [this, run, others, nearest](auto &measurements) {
            m_d.m_standIn.setItems({});
            m_d.m_air.setStation(nearest);
            m_d.m_air.setItems(measurements.body.items);
            m_d.m_model.sectionSucceeded(Section::Air, Clock::nowUtc());
            if (air::newestHourLacksFineDust(m_d.m_air))
                askStandIn(run, others);
            return Applied{Received{}};
        }));
}

void MeasurementSteps::askStandIn(const std::shared_ptr<Run> &run, QList<AirTableModel::Station> stations)
{
    if (stations.isEmpty())
        return;
    const AirTableModel::Station next = stations.takeFirst();
    // A failure here is the stand-in's, not the air section's: the table still shows the nearest
    // station, and the next one is tried.
    MsrstnAcctoRltmMesureDnsty::getMsrstnAcctoRltmMesureDnsty(
        m_d.config(), next.name, m_d.track<MsrstnAcctoRltmMesureDnsty::MsrstnAcctoResponse>(run, [this, run, stations, next](auto measurements) {
            if (measurements && !air::newestHourLacksFineDust(measurements->body.items)) {
                m_d.m_standIn.setStation(next);
                m_d.m_standIn.setItems(measurements->body.items);
                // sectionSucceeded is not called on this path, so the change is signalled here.
                emit m_d.airGlanceChanged();
                return;
            }
            askStandIn(run, stations);
        }));
}

void MeasurementSteps::askLead()
{
    // Done before the due checks, so a newly chosen station moves to the top even when no request
    // goes out.
    m_d.m_metal.setPreferredStation(m_d.metalStation());
    const QDateTime previousDay = Clock::now().addDays(-1);
    if (!previousDay.isValid()) {
        SV_STEP_LOG("measureAirMetal(type:)", spdlog::level::err, "[PopOverViewController] Error, Could' get Calendar Date Component.");
        return;
    }
    // Yesterday's pages once a day, today's at the stations' two-hourly rhythm.
    const bool yesterdayDue = m_d.asks(rhythm::DataSet::MetalYesterday, rhythm::key(rhythm::DataSet::MetalYesterday));
    const bool todayDue = m_d.asks(rhythm::DataSet::MetalToday, rhythm::key(rhythm::DataSet::MetalToday));
    if (!yesterdayDue && !todayDue)
        return;
    m_d.m_asked << Section::Metal;
    const std::shared_ptr<Run> run = m_d.holdRun();
    constexpr auto lead = MetalMeasuring::Metal::Lead;
    // Used both directly and from the callback of yesterday's request; its copy of run keeps that
    // object alive until then.
    const auto askToday = [this, run] {
        MetalMeasuring::measuringMetalAir(
            m_d.config(), Clock::now(), lead, m_d.ask<MetalMeasuring::MetalMeasuringResponse>(run, m_d.sectionRequest(rhythm::DataSet::MetalToday, Section::Metal), [this](auto &today) {
                // The rows are copied and turned round for the table; stationSeries turns them
                // back for the chart.
                QList<MetalMeasuring::MetalMeasuringItem> items = today.metalService.item;
                std::reverse(items.begin(), items.end());
                // The choice may have changed while the reply was under way. It is set before
                // setRows because it decides the order of the new rows.
                m_d.m_metal.setPreferredStation(m_d.metalStation());
                m_d.m_metal.setRows(items);
                m_d.m_model.sectionSucceeded(Section::Metal, Clock::nowUtc());
                return Applied{Received{}};
            }));
    };
    if (!yesterdayDue) {
        askToday();
        m_d.finishRequest(run);
        return;
    }
    // Today's values are asked for once the previous day's outcome is in. When that failed,
    // today's rows still come, graded with the empty dot (the failure is on record).
    const Request yesterday = m_d.sectionRequest(rhythm::DataSet::MetalYesterday, Section::Metal);
    MetalMeasuring::measuringMetalAir(
        m_d.config(), previousDay, lead, m_d.track<MetalMeasuring::MetalMeasuringResponse>(run, [this, askToday, todayDue, yesterday](auto previous) {
            if (previous)
                m_d.m_metal.setPreviousMetalAverage(previous->metalService.item);
            else
                m_d.m_metal.setPreviousMetalAverageUnavailable();
            // Unlike ask, track is given no Request, so the outcome, good or bad, is recorded by
            // hand.
            m_d.remember(yesterday, previous ? Applied{Received{}} : Applied{previous.failure()});
            // After a failure today's rows are asked for even when they are not due.
            if (todayDue || !previous)
                askToday(); // else today's rows are graded again against the new averages
        }));
    m_d.finishRequest(run);
}

void MeasurementSteps::askWaterQuality()
{
    const qint64 facility = m_d.m_place.choices.waterFacility;
    // One reading of the clock serves both time arguments, so they cannot fall on different hours.
    const QDateTime now = Clock::now();
    // Hourly, and at once for another facility.
    if (facility == m_d.m_place.waterFacility && !m_d.asks(rhythm::DataSet::Water, rhythm::key(rhythm::DataSet::Water)))
        return;
    m_d.m_asked << Section::Water;
    const std::shared_ptr<Run> run = m_d.holdRun();
    WaterQualityList::getWaterQualityList(
        m_d.config(), now, now, facility, m_d.ask<WaterQualityList::WaterQualityListResponse>(run, m_d.sectionRequest(rhythm::DataSet::Water, Section::Water), [this, facility](auto &reply) {
            // Stored only with a reply, and from the captured value: it names the facility the
            // rows belong to even if the choice changed meanwhile, and after a failed first
            // request for a new facility the next refresh asks again at once.
            m_d.m_place.waterFacility = facility;
            m_d.m_water.setItems(reply.body.items);
            m_d.m_model.sectionSucceeded(Section::Water, Clock::nowUtc());
            return Applied{Received{}};
        }));
    m_d.finishRequest(run);
}

} // namespace sorvel
