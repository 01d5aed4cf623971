// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Coordinate.h"
#include "core/ServiceConfig.h"
#include "services/KeyCheck.h"
#include "services/Outcome.h"
#include "services/PlaceSearch.h"
#include "services/WaterFcltyList.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace sorvel {

// The providers a dashboard asks (their addresses and keys: the real ones, or the demo's), and
// what a screen asks of them outside a refresh: a place by name, the water facilities, whether
// the keys work; and the keys it saves. Screens never read the process's configuration
// themselves: the demo and keys saved reach every request through this one value.
class Providers
{
public:
    explicit Providers(ServiceConfig config) : m_config(std::move(config)) {}

    const ServiceConfig &config() const { return m_config; }
    // Other providers (the demo's, keys saved): asked from the next request on.
    void setConfig(ServiceConfig config) { m_config = std::move(config); }
    bool isDemo() const { return m_config.demo; }
    // Whether no key at all is configured (the demo needs none).
    bool lacksEveryKey() const;

    bool findPlaces(const QString &query, std::optional<Coordinate> near, std::function<void(place_search::Found)> done) const;
    void waterFacilities(services::Handler<WaterFcltyList::WaterFcltyListResponse> handler) const;
    // The key check with `typed` keys in place of the configured ones (keys typed and not saved
    // yet); the addresses are these providers'.
    void checkKeys(const QList<std::pair<QString ServiceConfig::*, QString>> &typed,
                   std::function<void(QList<services::key_check::Outcome>)> done) const;
    // Writes the keys (by their names in the file) into `filePath`; outside the demo, whose
    // made-up providers stay until it ends, they are asked with from now on. False when the
    // file could not be written (then nothing changes).
    bool saveKeys(const QString &filePath, const QList<std::pair<QString, QString>> &values);

private:
    ServiceConfig m_config;
};

} // namespace sorvel
