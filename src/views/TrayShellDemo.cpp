// SPDX-License-Identifier: GPL-3.0-or-later
// The demo started from the first-start guide, and leaving it without quitting.
#include "views/TrayShell.h"

#include "core/Log.h"
#include "core/ServiceConfig.h"
#include "dashboard/Dashboard.h"
#include "dashboard/PlaceSwitcher.h"
#include "dashboard/RefreshScheduler.h"
#include "demo/DemoProvider.h"
#include "services/Quota.h"
#include "views/DashboardWindow.h"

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

bool TrayShell::startDemo()
{
    if (m_demo || !m_dashboard)
        return m_demo;
    // The configuration in use until now, restored when the demo is left.
    auto before = std::make_unique<ServiceConfig>(m_dashboard->providers().config());
    auto provider = demo::DemoProvider::startAndUse();
    if (!provider) {
        SV_ERROR("[TrayShell] Error, The demo provider could not listen on 127.0.0.1.");
        return false;
    }
    SV_INFO("[TrayShell] Action, Start The Demo Data.");
    m_configBeforeDemo = std::move(before);
    m_servicesFileAtDemo = servicesFile();
    m_demoProvider = std::move(provider);
    m_demo = true;
    Dashboard &dashboard = *m_dashboard;
    dashboard.providers().setConfig(m_demoProvider->configuration());
    dashboard.model().setDemo(true);
    m_places->useDemoFiles();
    services::quota::save();
    services::quota::setStateFile(QString());
    dashboard.setFallbackPosition(Coordinate{demo::DemoProvider::kDefaultLatitude, demo::DemoProvider::kDefaultLongitude});
    if (m_window) {
        m_window->setDemoLeavable(true);
        m_window->updateGuide();
    }
    updateToolTip();
    // Another provider: nothing that was received from the real one is current for it.
    m_scheduler->refreshNow(Dashboard::Ask::Everything);
    return true;
}

bool TrayShell::leaveDemo()
{
    // Only the demo started in this run (from the guide): a `--demo` start ends by quitting.
    if (!m_demo || !m_configBeforeDemo || !m_dashboard)
        return false;
    SV_INFO("[TrayShell] Action, Leave The Demo Data.");
    // Keys saved in the settings during the demo ("저장했습니다. 데모 모드를 끝내면 적용됩니다.")
    // are in the file: it is read again, as at a start, and everything is asked with them.
    const bool keysSaved = servicesFile() != m_servicesFileAtDemo;
    const ServiceConfig providers = keysSaved ? ServiceConfig::load(ServiceConfig::defaultFilePath()) : *m_configBeforeDemo;
    ServiceConfig::setCurrent(providers);
    m_configBeforeDemo.reset();
    m_demoProvider.reset();
    m_demo = false;
    Dashboard &dashboard = *m_dashboard;
    dashboard.providers().setConfig(providers);
    dashboard.setFallbackPosition(std::nullopt);
    dashboard.model().setDemo(false);
    services::quota::setStateFile(services::quota::defaultStateFile());
    m_places->leaveDemoFiles();
    if (m_window) {
        m_window->setDemoLeavable(false);
        m_window->updateGuide();
    }
    m_badge.reset();
    updateTrayIcon();
    updateToolTip();
    m_scheduler->refreshNow(keysSaved ? Dashboard::Ask::Everything : Dashboard::Ask::Due);
    return true;
}

} // namespace sorvel
