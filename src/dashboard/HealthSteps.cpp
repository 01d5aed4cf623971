// SPDX-License-Identifier: GPL-3.0-or-later
#include "dashboard/HealthSteps.h"

#include "core/Clock.h"
#include "dashboard/DashboardSteps.h"
#include "services/TransformAdministrative.h"
#include "services/XmlReader.h"

#include <algorithm>

namespace sorvel {

void HealthSteps::askHealth(const std::shared_ptr<Run> &run, const Coordinate &here)
{
    // The area code serves only the health rows: not asked for when the settings hide them all.
    m_d.applyHealthRowSettings();
    const auto &rows = healthRows();
    if (std::none_of(rows.begin(), rows.end(), [](const HealthRow &row) { return isShown(row); }))
        return;
    if (!m_d.m_askEverything && !m_d.m_place.areaCode.isEmpty() && !m_d.m_place.requests.dueHere(rhythm::key(rhythm::DataSet::AreaCode), here)) {
        askHealthIndices(m_d.m_place.areaCode);
        askLivingIndices(m_d.m_place.areaCode);
        return;
    }
    m_d.m_asked << Section::Health;
    TransformAdministrative::getTransformAdministrativeAreaCode(
        m_d.config(), here.latitude, here.longitude,
        m_d.ask<QList<TransformAdministrative::KakaoAKDocuments>>(run, m_d.sectionRequest(rhythm::DataSet::AreaCode, Section::Health, here), [this](auto &documents) -> Applied {
            if (documents.isEmpty())
                return std::monostate{};
            const QString code = documents.last().code;
            const bool fresh = code != m_d.m_place.areaCode;
            m_d.m_place.areaCode = code;
            askHealthIndices(code, fresh);
            askLivingIndices(code, fresh);
            return Received{};
        }));
}

void HealthSteps::askHealthIndices(const QString &areaCode, bool fresh)
{
    const std::shared_ptr<Run> run = m_d.holdRun();
    // An index whose service said this week that it is withdrawn is not asked again before a
    // week is over, nor one the settings hide; the others once per issue (06 and 18).
    const auto keyOf = [](HealthRowId index) { return Row::health(index).memoryKey(); };
    const auto asked = [this, fresh, keyOf](HealthRowId index) {
        if (m_d.isHealthIndexWithdrawn(index) || !isShown(healthRow(index)))
            return false;
        if (!fresh && !m_d.asks(rhythm::DataSet::HealthIndex, keyOf(index)))
            return false;
        m_d.m_asked << Section::Health;
        return true;
    };
    const auto handler = [this, run, keyOf](HealthRowId index) {
        Request request{keyOf(index), std::nullopt, [this, index](const services::Failure &failure) { healthIndexFailed(index, failure); }};
        return m_d.ask<health::Response>(run, std::move(request), [this, index](auto &reply) {
            showHealthIndex(reply, index);
            return Applied{Received{}};
        });
    };
    if (asked(HealthRowId::CommonCold))
        CommonCold::getFoodPoisoningIdx(m_d.config(), areaCode, Clock::now(), handler(HealthRowId::CommonCold));
    if (asked(HealthRowId::FoodPoisoning))
        FoodPoisoning::getFoodPoisoningIdx(m_d.config(), areaCode, Clock::now(), handler(HealthRowId::FoodPoisoning));
    m_d.finishRequest(run);
}

void HealthSteps::healthIndexFailed(HealthRowId index, const services::Failure &failure)
{
    const Row row = Row::health(index);
    if (!services::isWithdrawn(failure)) {
        m_d.rowFailed(row, failure);
        return;
    }
    // Not a fault of the moment: the row says it for each day, and the section is not stale.
    m_d.keepFailure(failure);
    m_d.m_place.withdrawnOn.insert(index, Clock::today()); // asked again in a week
    m_d.m_place.healthLevels.remove(index); // its last values are no longer its levels
    m_d.showWords();
    m_d.m_model.rowSucceeded(row, Clock::nowUtc());
}

void HealthSteps::showHealthIndex(const health::Response &reply, HealthRowId index)
{
    // An empty list keeps what was shown.
    if (const auto &entries = reply.response.body.items.item; !entries.isEmpty()) {
        const health::Attribute &first = entries.first();
        const PlaceState::HealthLevels levels{Clock::today(), {xml::readInteger(first.today), xml::readInteger(first.tomorrow), xml::readInteger(first.theDayAfterTomorrow)}};
        m_d.m_place.healthLevels.insert(index, levels);
        m_d.showWords();
    }
    m_d.m_model.rowSucceeded(Row::health(index), Clock::nowUtc());
    m_d.m_model.sectionSucceeded(Section::Health, Clock::nowUtc());
}

void HealthSteps::askLivingIndices(const QString &areaCode, bool fresh)
{
    const std::shared_ptr<Run> run = m_d.holdRun();
    const QDate today = Clock::today();
    for (const HealthRow &row : healthRows()) {
        if (!row.live || !isShown(row))
            continue;
        // Pollen out of its season is not asked for; a service that said "out of season" (99)
        // today is not asked again before tomorrow.
        if (!row.inSeason(today) || m_d.m_place.outOfSeasonOn.value(row.id) == today) {
            m_d.setHealthRowHidden(row, true);
            continue;
        }
        // UV once per three-hour issue, each pollen once per issue (06 and 18).
        const Row typed = Row::health(row.id);
        if (!fresh && !m_d.asks(typed.set, typed.memoryKey()))
            continue;
        m_d.m_asked << Section::Health;
        living::request(m_d.config(), *row.live, areaCode, Clock::now(), m_d.ask<living::Reply>(run, m_d.rowRequest(typed), [this, &row, typed](auto &reply) {
            const QDate day = Clock::today();
            m_d.m_model.rowSucceeded(typed, Clock::nowUtc());
            // The issue before the newest (the newest not out yet) stays due.
            const QDateTime newest = living::latestIssue(*row.live, Clock::now());
            const Received received{reply.issue.isValid() && reply.issue < newest ? reply.issue.toUTC() : Clock::nowUtc()};
            if (reply.outOfSeason) {
                m_d.m_place.outOfSeasonOn.insert(row.id, day);
                m_d.setHealthRowHidden(row, true);
                return Applied{received};
            }
            if (!reply.items.isEmpty()) {
                const PlaceState::HealthLevels levels{day, living::days(*row.live, reply.items.first(), day)};
                m_d.m_place.healthLevels.insert(row.id, levels);
                m_d.showWords();
                m_d.setHealthRowHidden(row, false); // back in season
            }
            m_d.m_model.sectionSucceeded(Section::Health, Clock::nowUtc());
            return Applied{received};
        }));
    }
    m_d.finishRequest(run);
}

} // namespace sorvel
