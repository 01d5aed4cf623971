// SPDX-License-Identifier: GPL-3.0-or-later
#include "dashboard/HazardSteps.h"

#include "core/Clock.h"
#include "dashboard/DashboardSteps.h"
#include "services/Earthquakes.h"

#include <algorithm>

namespace sorvel {
namespace {

// While a typhoon is in force its bulletins come three-hourly, and sooner when it is close.
constexpr qint64 kTyphoonInForceSeconds = 30 * 60;

} // namespace

void HazardSteps::askHazards()
{
    const std::shared_ptr<Run> run = m_d.holdRun();
    askQuakes(run);
    askTyphoons(run);
    m_d.finishRequest(run);
}

void HazardSteps::askQuakes(const std::shared_ptr<Run> &run)
{
    const Row row = Row::of(rhythm::DataSet::Earthquakes);
    if (!m_d.asks(row.set, row.memoryKey()))
        return;
    quakes::request(m_d.config(), Clock::today(), m_d.ask<quakes::Reply>(run, m_d.rowRequest(row), [this, row](auto &reply) {
        m_d.m_place.hazards.quakes = quakes::latestReports(reply.items);
        m_d.m_model.rowSucceeded(row, Clock::nowUtc());
        emit m_d.outlookChanged();
        return Applied{Received{}};
    }));
}

void HazardSteps::askTyphoons(const std::shared_ptr<Run> &run)
{
    const Row row = Row::of(rhythm::DataSet::Typhoons);
    const QDateTime now = Clock::nowUtc();
    const auto &kept = m_d.m_place.hazards.typhoons;
    const bool inForce = std::any_of(kept.cbegin(), kept.cend(), [&now](const auto &bulletin) { return hazards::isInForce(bulletin, now); });
    const QDateTime received = m_d.m_place.requests.receivedAt(row.memoryKey());
    const bool soon = inForce && (!received.isValid() || received.secsTo(now) >= kTyphoonInForceSeconds || received > now);
    if (!soon && !m_d.asks(row.set, row.memoryKey()))
        return;
    typhoons::request(m_d.config(), Clock::today(), m_d.ask<typhoons::Reply>(run, m_d.rowRequest(row), [this, row, run](auto &reply) {
        hazards::Kept &hazards = m_d.m_place.hazards;
        const QList<typhoons::Bulletin> before = hazards.typhoons;
        hazards.typhoons = typhoons::latestBulletins(reply.items);
        // A typhoon no bulletin names any longer takes its track with it; a new bulletin's
        // track is asked (the one before stands until it comes).
        for (const qint64 number : hazards.tracks.keys()) {
            if (std::none_of(hazards.typhoons.cbegin(), hazards.typhoons.cend(), [number](const auto &b) { return b.number == number; }))
                hazards.tracks.remove(number);
        }
        for (const typhoons::Bulletin &bulletin : hazards.typhoons) {
            const bool known = std::any_of(before.cbegin(), before.cend(), [&bulletin](const auto &b) {
                return b.number == bulletin.number && b.issued == bulletin.issued;
            });
            if ((!known || !hazards.tracks.contains(bulletin.number)) && hazards::isInForce(bulletin, Clock::nowUtc()))
                askTrack(run, bulletin);
        }
        m_d.m_model.rowSucceeded(row, Clock::nowUtc());
        emit m_d.outlookChanged();
        return Applied{Received{}};
    }));
}

void HazardSteps::askTrack(const std::shared_ptr<Run> &run, const typhoons::Bulletin &bulletin)
{
    const qint64 number = bulletin.number;
    typhoons::requestTrack(m_d.config(), bulletin, m_d.track<typhoons::TrackReply>(run, [this, number](services::Outcome<typhoons::TrackReply> outcome) {
        // Without a track the typhoon is told where it is now.
        if (outcome && !outcome->noData) {
            m_d.m_place.hazards.tracks.insert(number, outcome->points);
            emit m_d.outlookChanged();
        }
    }));
}

} // namespace sorvel
