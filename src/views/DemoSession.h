// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ServiceConfig.h"

#include <QByteArray>

#include <memory>

namespace sorvel {

class Dashboard;
class PlaceSwitcher;
namespace demo {
class DemoProvider;
}

// The demo started from the first-start guide, for this run: the embedded demo provider's
// made-up providers and the demo's own files in place of the real ones, swapped back without
// quitting. Nothing is written to the settings or the configuration.
class DemoSession
{
public:
    DemoSession();
    ~DemoSession();
    DemoSession(const DemoSession &) = delete;
    DemoSession &operator=(const DemoSession &) = delete;

    bool isRunning() const { return m_provider != nullptr; }
    // Starts the provider and gives its providers and files to the dashboard and the places, at
    // Seoul City Hall unless a position is known. False when the provider could not listen.
    bool start(Dashboard &dashboard, PlaceSwitcher &places);
    // The real providers again: those of before, or the file's when keys were saved in the
    // settings during the demo ("데모 모드를 끝내면 적용됩니다"); true in that case.
    bool leave(Dashboard &dashboard, PlaceSwitcher &places);

private:
    std::unique_ptr<demo::DemoProvider> m_provider;
    ServiceConfig m_before;
    QByteArray m_servicesFile; // the service file as the demo began
};

} // namespace sorvel
