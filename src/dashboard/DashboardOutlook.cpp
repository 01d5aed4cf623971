// SPDX-License-Identifier: GPL-3.0-or-later
// What is coming, in a refresh: the air forecasts (daily per pollutant, weekly PM2.5) and the
// advisories in force, for every region (the region is chosen when they are read).
#include "dashboard/Dashboard.h"

#include "core/Clock.h"
#include "dashboard/PlaceReads.h"
#include "services/WeatherWarnings.h"

#include <utility>

namespace sorvel {

void Dashboard::askAirOutlook()
{
    const std::shared_ptr<Run> run = holdRun();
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
        if (!asks(rhythm::DataSet::AirForecast, row.memoryKey()))
            continue;
        forecast::getDailyForecast(config(), issueDay, pollutant, ask<forecast::DailyReply>(run, rowRequest(row), [this, pollutant, row](auto &reply) {
            m_place.outlook.daily.insert(pollutant, forecast::newestByDay(reply.body.items, pollutant));
            m_model.rowSucceeded(row, Clock::nowUtc());
            emit outlookChanged();
            return Applied{Received{}};
        }));
    }
    const Row weekly = Row::of(rhythm::DataSet::WeeklyForecast);
    if (asks(weekly.set, weekly.memoryKey())) {
        forecast::getWeeklyForecast(config(), today, ask<forecast::WeeklyReply>(run, rowRequest(weekly), [this, weekly](auto &reply) {
            m_place.outlook.weekly = forecast::weekDays(reply.body.items);
            m_model.rowSucceeded(weekly, Clock::nowUtc());
            emit outlookChanged();
            return Applied{Received{}};
        }));
    }
    const Row advisories = Row::of(rhythm::DataSet::Advisories);
    if (asks(advisories.set, advisories.memoryKey())) {
        forecast::getAdvisories(config(), today.year(), ask<forecast::AlarmReply>(run, rowRequest(advisories), [this, advisories](auto &reply) {
            m_place.outlook.advisories = reply.body.items;
            m_model.rowSucceeded(advisories, Clock::nowUtc());
            emit outlookChanged();
            return Applied{Received{}};
        }));
    }
    askWarnings();
    finishRequest(run);
}

void Dashboard::watchWarnings(const QStringList &otherZones, bool atOnce)
{
    m_otherWarningZones = otherZones;
    m_warningsAtOnce = m_warningsAtOnce || atOnce;
}

void Dashboard::askWarnings()
{
    const auto zone = reads::warningZone(m_place);
    QStringList zones = zone ? QStringList{zone->code} : QStringList{};
    for (const QString &other : m_otherWarningZones) {
        if (!zones.contains(other) && warnings::isWarningZone(other))
            zones << other;
    }
    if (zones.isEmpty())
        return;
    const std::shared_ptr<Run> run = holdRun();
    const bool atOnce = std::exchange(m_warningsAtOnce, false);
    // Each zone on its own rhythm: a zone not asked before (a move, a new place) is due at once.
    for (const QString &code : zones) {
        const Row row = Row::of(rhythm::DataSet::Warnings);
        const QString key = row.memoryKey() + QLatin1Char('.') + code;
        if (!atOnce && !asks(rhythm::DataSet::Warnings, key))
            continue;
        const bool own = zone && code == zone->code;
        Request request = own ? rowRequest(row, key) : Request{key, std::nullopt, [](const services::Failure &) {}};
        warnings::request(config(), code, Clock::today(), ask<warnings::Reply>(run, std::move(request), [this, code, own, row](auto &reply) {
            warnings::sayUnknownKinds(reply.items);
            m_place.warnings.insert(code, reply.items);
            if (own)
                m_model.rowSucceeded(row, Clock::nowUtc());
            emit outlookChanged();
            return Applied{Received{}};
        }));
    }
    // The zones no place is in any longer are not kept.
    for (const QString &kept : m_place.warnings.keys()) {
        if (!zones.contains(kept))
            m_place.warnings.remove(kept);
    }
    finishRequest(run);
}

} // namespace sorvel
