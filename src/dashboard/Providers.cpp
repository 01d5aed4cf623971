// SPDX-License-Identifier: GPL-3.0-or-later
#include "dashboard/Providers.h"

namespace sorvel {

// One non-empty key among the three is enough for false, and the demo flag gives false whatever
// the keys hold.
bool Providers::lacksEveryKey() const
{
    return !m_config.demo && m_config.portalServiceKey.isEmpty() && m_config.kakaoRestKey.isEmpty() && m_config.openWeatherAppId.isEmpty();
}

bool Providers::findPlaces(const QString &query, std::optional<Coordinate> near, std::function<void(place_search::Found)> done) const
{
    return place_search::find(m_config, query, near, std::move(done));
}

void Providers::waterFacilities(services::Handler<WaterFcltyList::WaterFcltyListResponse> handler) const
{
    WaterFcltyList::getWaterFcltyList(m_config, std::move(handler));
}

void Providers::checkKeys(const QList<std::pair<QString ServiceConfig::*, QString>> &typed,
                          std::function<void(QList<services::key_check::Outcome>)> done) const
{
    // The typed values go into a copy, so m_config keeps its keys whatever the check finds.
    // Members absent from `typed` keep their configured value, and a member listed twice takes the
    // later one.
    ServiceConfig config = m_config;
    for (const auto &[member, value] : typed)
        config.*member = value;
    services::key_check::run(config, std::move(done));
}

bool Providers::saveKeys(const QString &filePath, const QList<std::pair<QString, QString>> &values)
{
    // A failed write returns before m_config is touched, so requests go on with the previous keys.
    if (!ServiceConfig::saveValues(filePath, values))
        return false;
    if (!isDemo()) {
        // Loaded back from the file just written, so this must come after saveValues.
        m_config = ServiceConfig::load(filePath);
        ServiceConfig::setCurrent(m_config); // what the log masks
    }
    return true;
}

} // namespace sorvel
