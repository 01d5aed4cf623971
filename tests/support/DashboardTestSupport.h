#pragma once

#include "location/CocoaLocation.h"
#include "support/TestSupport.h"
#include "dashboard/DustMeasuringDelegate.h"
#include "dashboard/MetalMeasuringDelegate.h"
#include "dashboard/WaterMeasuringDelegate.h"

#include <memory>

namespace sorvel::test {

// A provider test for the dashboard: a temporary settings store, no position source (the
// stored coordinate is what counts), and the three shared tables emptied.
class DashboardTestBase : public ProviderTest
{
protected:
    void SetUp() override
    {
        ProviderTest::SetUp();
        settings = std::make_unique<TemporarySettings>();
        CocoaLocation::shared().setSourceFactory([](QObject *) { return nullptr; });
        DustMeasuringDelegate::shared().setItems({});
        MetalMeasuringDelegate::shared().setItems({});
        MetalMeasuringDelegate::shared().setPreviousMetalAverage({});
        WaterMeasuringDelegate::shared().setItems({});
    }
    void TearDown() override
    {
        ProviderTest::TearDown();
        settings.reset();
    }

    std::unique_ptr<TemporarySettings> settings;
};

} // namespace sorvel::test
