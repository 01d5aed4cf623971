// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/DemoSession.h"

#include "core/Log.h"
#include "dashboard/Dashboard.h"
#include "dashboard/PlaceSwitcher.h"
#include "demo/DemoProvider.h"
#include "services/Quota.h"

#include <QFile>

namespace sorvel {
namespace {

// The service file's bytes (a few hundred), or none: to tell whether keys were saved in it.
QByteArray servicesFile()
{
    QFile file(ServiceConfig::defaultFilePath());
    return file.open(QIODevice::ReadOnly) ? file.read(64 * 1024) : QByteArray();
}

} // namespace

DemoSession::DemoSession() = default;
DemoSession::~DemoSession() = default;

bool DemoSession::start(Dashboard &dashboard, PlaceSwitcher &places)
{
    if (m_provider)
        return true;
    const ServiceConfig before = dashboard.providers().config();
    auto provider = demo::DemoProvider::startAndUse();
    if (!provider) {
        SV_ERROR("[TrayShell] Error, The demo provider could not listen on 127.0.0.1.");
        return false;
    }
    SV_INFO("[TrayShell] Action, Start The Demo Data.");
    m_before = before;
    m_servicesFile = servicesFile();
    dashboard.providers().setConfig(provider->configuration());
    m_provider = std::move(provider);
    dashboard.model().setDemo(true);
    places.useDemoFiles();
    services::quota::save();
    services::quota::setStateFile(QString());
    dashboard.setFallbackPosition(Coordinate{demo::DemoProvider::kDefaultLatitude, demo::DemoProvider::kDefaultLongitude});
    return true;
}

bool DemoSession::leave(Dashboard &dashboard, PlaceSwitcher &places)
{
    SV_INFO("[TrayShell] Action, Leave The Demo Data.");
    const bool keysSaved = servicesFile() != m_servicesFile;
    const ServiceConfig providers = keysSaved ? ServiceConfig::load(ServiceConfig::defaultFilePath()) : m_before;
    ServiceConfig::setCurrent(providers); // what the log masks
    dashboard.providers().setConfig(providers);
    m_provider.reset();
    dashboard.setFallbackPosition(std::nullopt);
    dashboard.model().setDemo(false);
    services::quota::setStateFile(services::quota::defaultStateFile());
    places.leaveDemoFiles();
    return keysSaved;
}

} // namespace sorvel
