// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ServiceConfig.h"
#include "dashboard/Providers.h"
#include "location/PositionService.h"
#include "support/TestSupport.h"

#include <memory>

namespace sorvel::test {

// A provider test for the dashboard: a temporary settings store and no position source (the
// stored coordinate is what counts). Each test makes its own Dashboard.
class DashboardTestBase : public ProviderTest
{
protected:
    void SetUp() override
    {
        ProviderTest::SetUp();
        settings = std::make_unique<TemporarySettings>();
        PositionService::shared().setSourceFactory([](QObject *) { return nullptr; });
    }
    void TearDown() override
    {
        ProviderTest::TearDown();
        settings.reset();
    }

    std::unique_ptr<TemporarySettings> settings;
};

// The providers configured now (the fake provider's, in a provider test), for a screen made
// without a dashboard of its own.
inline Providers &providers()
{
    static Providers kept{ServiceConfig::current()};
    kept.setConfig(ServiceConfig::current());
    return kept;
}

} // namespace sorvel::test
