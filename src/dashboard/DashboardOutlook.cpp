// What is coming, in a refresh: the air forecasts (daily per pollutant, weekly PM2.5) and the
// advisories in force, for every region (the region is chosen when they are read).
#include "dashboard/Dashboard.h"

#include "core/Clock.h"

namespace sorvel {

void Dashboard::askAirOutlook()
{
    const std::shared_ptr<Run> run = holdRun();
    const QDate today = Clock::today();
    // The forecasts are asked once per issue (a failure leaves them due); the advisories hourly,
    // after the hour's values they follow.
    for (const forecast::Pollutant pollutant : forecast::kPollutants) {
        if (!forecast::inSeason(pollutant, today))
            continue;
        const QString key = rhythm::key(rhythm::DataSet::AirForecast) + QLatin1Char('.') + forecast::code(pollutant);
        if (!asks(rhythm::DataSet::AirForecast, key))
            continue;
        const QString row = sections::outlookRow(pollutant);
        forecast::getDailyForecast(today, pollutant, ask<forecast::DailyReply>(run, rowRequest(key, row), [this, pollutant, row](auto &reply) {
            m_place.outlook.daily.insert(pollutant, forecast::newestByDay(reply.body.items, pollutant));
            m_model.rowSucceeded(row, Clock::nowUtc());
            emit outlookChanged();
            return Applied{Received{}};
        }));
    }
    const QString weeklyKey = rhythm::key(rhythm::DataSet::WeeklyForecast);
    if (asks(rhythm::DataSet::WeeklyForecast, weeklyKey)) {
        forecast::getWeeklyForecast(today, ask<forecast::WeeklyReply>(run, rowRequest(weeklyKey, sections::kWeeklyForecastRow), [this](auto &reply) {
            m_place.outlook.weekly = forecast::weekDays(reply.body.items);
            m_model.rowSucceeded(sections::kWeeklyForecastRow, Clock::nowUtc());
            emit outlookChanged();
            return Applied{Received{}};
        }));
    }
    const QString advisoriesKey = rhythm::key(rhythm::DataSet::Advisories);
    if (asks(rhythm::DataSet::Advisories, advisoriesKey)) {
        forecast::getAdvisories(today.year(), ask<forecast::AlarmReply>(run, rowRequest(advisoriesKey, sections::kAdvisoriesRow), [this](auto &reply) {
            m_place.outlook.advisories = reply.body.items;
            m_model.rowSucceeded(sections::kAdvisoriesRow, Clock::nowUtc());
            emit outlookChanged();
            return Applied{Received{}};
        }));
    }
    finishRequest(run);
}

} // namespace sorvel
