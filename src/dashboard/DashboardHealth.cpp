// SPDX-License-Identifier: GPL-3.0-or-later
// The health rows of a refresh: the area code of the position, then the health-weather indices
// (food poisoning, colds) and the living indices (UV, the pollens in their seasons) for it.
#include "dashboard/Dashboard.h"
#include "services/XmlReader.h"

#include "core/Clock.h"
#include "dashboard/DashboardSteps.h"
#include "services/TransformAdministrative.h"

#include <algorithm>

namespace sorvel {

void Dashboard::askHealth(const std::shared_ptr<Run> &run, const Coordinate &here)
{
    // The area code serves only the health rows: not asked for when the settings hide them all.
    applyHealthRowSettings();
    const auto &rows = healthRows();
    if (std::none_of(rows.begin(), rows.end(), [](const HealthRow &row) { return isShown(row); }))
        return;
    if (!m_askEverything && !m_place.areaCode.isEmpty() && !m_place.requests.dueHere(rhythm::key(rhythm::DataSet::AreaCode), here)) {
        askHealthIndices(m_place.areaCode);
        askLivingIndices(m_place.areaCode);
        return;
    }
    m_asked << Section::Health;
    TransformAdministrative::getTransformAdministrativeAreaCode(
        config(), here.latitude, here.longitude,
        ask<QList<TransformAdministrative::KakaoAKDocuments>>(run, sectionRequest(rhythm::DataSet::AreaCode, Section::Health, here), [this](auto &documents) -> Applied {
            if (documents.isEmpty())
                return std::monostate{};
            const QString code = documents.last().code;
            const bool fresh = code != m_place.areaCode;
            m_place.areaCode = code;
            askHealthIndices(code, fresh);
            askLivingIndices(code, fresh);
            return Received{};
        }));
}

void Dashboard::askHealthIndices(const QString &areaCode, bool fresh)
{
    const std::shared_ptr<Run> run = holdRun();
    // An index whose service said this week that it is withdrawn is not asked again before a
    // week is over, nor one the settings hide; the others once per issue (06 and 18).
    const auto keyOf = [](HealthRowId index) { return Row::health(index).memoryKey(); };
    const auto asked = [this, fresh, keyOf](HealthRowId index) {
        if (isHealthIndexWithdrawn(index) || !isShown(healthRow(index)))
            return false;
        if (!fresh && !asks(rhythm::DataSet::HealthIndex, keyOf(index)))
            return false;
        m_asked << Section::Health;
        return true;
    };
    const auto handler = [this, run, keyOf](HealthRowId index) {
        Request request{keyOf(index), std::nullopt, [this, index](const services::Failure &failure) { healthIndexFailed(index, failure); }};
        return ask<health::Response>(run, std::move(request), [this, index](auto &reply) {
            showHealthIndex(reply, index);
            return Applied{Received{}};
        });
    };
    if (asked(HealthRowId::CommonCold))
        CommonCold::getFoodPoisoningIdx(config(), areaCode, Clock::now(), handler(HealthRowId::CommonCold));
    if (asked(HealthRowId::FoodPoisoning))
        FoodPoisoning::getFoodPoisoningIdx(config(), areaCode, Clock::now(), handler(HealthRowId::FoodPoisoning));
    finishRequest(run);
}

void Dashboard::healthIndexFailed(HealthRowId index, const services::Failure &failure)
{
    const Row row = Row::health(index);
    if (!services::isWithdrawn(failure)) {
        rowFailed(row, failure);
        return;
    }
    // Not a fault of the moment: the row says it for each day, and the section is not stale.
    keepFailure(failure);
    m_place.withdrawnOn.insert(index, Clock::today()); // asked again in a week
    sections::setHealthIndexWithdrawn(m_model, index);
    m_model.rowSucceeded(row, Clock::nowUtc());
}

void Dashboard::showHealthIndex(const health::Response &reply, HealthRowId index)
{
    // An empty list keeps what was shown.
    if (const auto &entries = reply.response.body.items.item; !entries.isEmpty()) {
        const health::Attribute &first = entries.first();
        const PlaceState::HealthLevels levels{Clock::today(), {xml::readInteger(first.today), xml::readInteger(first.tomorrow), xml::readInteger(first.theDayAfterTomorrow)}};
        m_place.healthLevels.insert(index, levels);
        sections::setHealthDays(m_model, healthRow(index), levels.values, false);
    }
    m_model.rowSucceeded(Row::health(index), Clock::nowUtc());
    m_model.sectionSucceeded(Section::Health, Clock::nowUtc());
}

void Dashboard::askLivingIndices(const QString &areaCode, bool fresh)
{
    const std::shared_ptr<Run> run = holdRun();
    const QDate today = Clock::today();
    for (const HealthRow &row : healthRows()) {
        if (!row.live || !isShown(row))
            continue;
        // Pollen out of its season is not asked for; a service that said "out of season" (99)
        // today is not asked again before tomorrow.
        if (!row.inSeason(today) || m_place.outOfSeasonOn.value(row.id) == today) {
            sections::setLivingIndexOutOfSeason(m_model, row);
            continue;
        }
        // UV once per three-hour issue, each pollen once per issue (06 and 18).
        const Row typed = Row::health(row.id);
        if (!fresh && !asks(typed.set, typed.memoryKey()))
            continue;
        m_asked << Section::Health;
        living::request(config(), *row.live, areaCode, Clock::now(), ask<living::Reply>(run, rowRequest(typed), [this, &row, typed](auto &reply) {
            const QDate day = Clock::today();
            m_model.rowSucceeded(typed, Clock::nowUtc());
            // The issue before the newest (the newest not out yet) stays due.
            const QDateTime newest = living::latestIssue(*row.live, Clock::now());
            const Received received{reply.issue.isValid() && reply.issue < newest ? reply.issue.toUTC() : Clock::nowUtc()};
            if (reply.outOfSeason) {
                m_place.outOfSeasonOn.insert(row.id, day);
                sections::setLivingIndexOutOfSeason(m_model, row);
                return Applied{received};
            }
            if (!reply.items.isEmpty()) {
                const PlaceState::HealthLevels levels{day, living::days(*row.live, reply.items.first(), day)};
                m_place.healthLevels.insert(row.id, levels);
                sections::setHealthDays(m_model, row, levels.values, true);
            }
            m_model.sectionSucceeded(Section::Health, Clock::nowUtc());
            return Applied{received};
        }));
    }
    finishRequest(run);
}

bool Dashboard::isHealthIndexWithdrawn(HealthRowId index) const
{
    const QDate on = m_place.withdrawnOn.value(index);
    const QDate today = Clock::today();
    return on.isValid() && on <= today && on.daysTo(today) < kWithdrawnRetryDays;
}

bool Dashboard::applyHealthRowSettings()
{
    const QDate today = Clock::today();
    bool missing = false;
    for (const HealthRow &row : healthRows()) {
        // A live row comes back only in its season (its reply unhides it too).
        const bool visible = isShown(row) && (!row.live || (row.inSeason(today) && m_place.outOfSeasonOn.value(row.id) != today));
        for (const HealthDay day : kHealthDays) {
            const QString outlet = row.outlet(day, HealthPart::Text);
            m_model.setHidden(outlet, !visible);
            missing = missing || (visible && !m_model.label(outlet).text);
        }
    }
    return missing;
}

} // namespace sorvel
