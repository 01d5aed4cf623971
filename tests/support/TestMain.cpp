// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Log.h"
#include "services/HttpClient.h"
#include "services/Quota.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

// Every test binary runs in Seoul time, whatever the machine's zone, and with a logging
// facility that writes nowhere but to the captures the tests add.
int main(int argc, char **argv)
{
    ::setenv("TZ", "Asia/Seoul", 1);
    ::tzset();
    QCoreApplication app(argc, argv);
    sorvel::log::init({QStringLiteral("00000000-0000-4000-8000-000000000000"), sorvel::log::Console::None, false, {}, false, {}});
    ::testing::InitGoogleTest(&argc, argv);
    // Each test starts with no request counted and no service paused, and a rate-limited
    // request is asked again after a twentieth of a second.
    struct FreshQuota : ::testing::EmptyTestEventListener {
        void OnTestStart(const ::testing::TestInfo &) override
        {
            sorvel::services::quota::reset();
            sorvel::services::quota::setRetryPauseMs(50);
        }
    };
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshQuota);
    const int result = RUN_ALL_TESTS();
    sorvel::net::shutdown();
    sorvel::log::shutdown();
    return result;
}
