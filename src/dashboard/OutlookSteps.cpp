// SPDX-License-Identifier: GPL-3.0-or-later
#include "dashboard/OutlookSteps.h"

#include "core/Clock.h"
#include "dashboard/DashboardSteps.h"
#include "dashboard/PlaceReads.h"
#include "services/WeatherWarnings.h"

#include <utility>

namespace sorvel {

void OutlookSteps::askAirOutlook()
{
    const std::shared_ptr<Run> run = m_d.holdRun();
    const QDate today = Clock::today();
    // The daily forecasts of the day of the newest issue: before the day's first (05 o'clock),
    // the day before's last (23 o'clock), which covers today and tomorrow. Asked for today,
    // they would be none until five.
    const QDateTime newestIssue = rhythm::latestPublication(rhythm::DataSet::AirForecast, Clock::nowUtc());
    const QDate issueDay = newestIssue.isValid() ? newestIssue.toTimeZone(Clock::seoulZone()).date() : today;
    // The forecasts are asked once per issue (a failure leaves them due); the advisories hourly,
    // after the hour's values they follow.
    for (const forecast::Pollutant pollutant : forecast::kPollutants) {
        if (!forecast::inSeason(pollutant, today))
            continue;
        const Row row = Row::forecast(pollutant);
        if (!m_d.asks(rhythm::DataSet::AirForecast, row.memoryKey()))
            continue;
        forecast::getDailyForecast(m_d.config(), issueDay, pollutant, m_d.ask<forecast::DailyReply>(run, m_d.rowRequest(row), [this, pollutant, row](auto &reply) {
            m_d.m_place.outlook.daily.insert(pollutant, forecast::newestByDay(reply.body.items, pollutant));
            m_d.m_model.rowSucceeded(row, Clock::nowUtc());
            emit m_d.outlookChanged();
            return Applied{Received{}};
        }));
    }
    const Row weekly = Row::of(rhythm::DataSet::WeeklyForecast);
    if (m_d.asks(weekly.set, weekly.memoryKey())) {
        forecast::getWeeklyForecast(m_d.config(), today, m_d.ask<forecast::WeeklyReply>(run, m_d.rowRequest(weekly), [this, weekly](auto &reply) {
            m_d.m_place.outlook.weekly = forecast::weekDays(reply.body.items);
            m_d.m_model.rowSucceeded(weekly, Clock::nowUtc());
            emit m_d.outlookChanged();
            return Applied{Received{}};
        }));
    }
    const Row advisories = Row::of(rhythm::DataSet::Advisories);
    if (m_d.asks(advisories.set, advisories.memoryKey())) {
        forecast::getAdvisories(m_d.config(), today.year(), m_d.ask<forecast::AlarmReply>(run, m_d.rowRequest(advisories), [this, advisories](auto &reply) {
            m_d.m_place.outlook.advisories = reply.body.items;
            m_d.m_model.rowSucceeded(advisories, Clock::nowUtc());
            emit m_d.outlookChanged();
            return Applied{Received{}};
        }));
    }
    askWarnings();
    m_d.finishRequest(run);
}

void OutlookSteps::watchWarnings(const QStringList &otherZones, bool atOnce)
{
    m_otherZones = otherZones;
    m_atOnce = m_atOnce || atOnce;
}

void OutlookSteps::askWarnings()
{
    const auto zone = reads::warningZone(m_d.m_place);
    QStringList zones = zone ? QStringList{zone->code} : QStringList{};
    for (const QString &other : m_otherZones) {
        if (!zones.contains(other) && warnings::isWarningZone(other))
            zones << other;
    }
    if (zones.isEmpty())
        return;
    const std::shared_ptr<Run> run = m_d.holdRun();
    const bool atOnce = std::exchange(m_atOnce, false);
    // Each zone on its own rhythm: a zone not asked before (a move, a new place) is due at once.
    for (const QString &code : zones) {
        const Row row = Row::of(rhythm::DataSet::Warnings);
        const QString key = row.memoryKey() + QLatin1Char('.') + code;
        if (!atOnce && !m_d.asks(rhythm::DataSet::Warnings, key))
            continue;
        const bool own = zone && code == zone->code;
        Request request = own ? m_d.rowRequest(row, key) : Request{key, std::nullopt, [](const services::Failure &) {}};
        warnings::request(m_d.config(), code, Clock::today(), m_d.ask<warnings::Reply>(run, std::move(request), [this, code, own, row](auto &reply) {
            warnings::sayUnknownKinds(reply.items);
            m_d.m_place.warnings.insert(code, reply.items);
            if (own)
                m_d.m_model.rowSucceeded(row, Clock::nowUtc());
            emit m_d.outlookChanged();
            return Applied{Received{}};
        }));
    }
    // The zones no place is in any longer are not kept.
    for (const QString &kept : m_d.m_place.warnings.keys()) {
        if (!zones.contains(kept))
            m_d.m_place.warnings.remove(kept);
    }
    m_d.finishRequest(run);
}

} // namespace sorvel
