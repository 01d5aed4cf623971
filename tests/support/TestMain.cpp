// SPDX-License-Identifier: GPL-3.0-or-later
// The main of every test binary. Each runs in Seoul time, whatever the machine's zone, with a
// logging facility that writes only to the captures the tests add, and each test starts with
// no request counted and no service paused. The widget binaries (built with
// SORVEL_TEST_WIDGETS) also run on the offscreen platform unless another is chosen, in XDG
// folders of their own, and in English with SORVEL_TEST_LANGUAGE=en.
#include "core/Log.h"
#include "services/HttpClient.h"
#include "services/Quota.h"

#ifdef SORVEL_TEST_WIDGETS
#include "core/Language.h"

#include <QApplication>
#include <QTemporaryDir>
#else
#include <QCoreApplication>
#endif

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

int main(int argc, char **argv)
{
    ::setenv("TZ", "Asia/Seoul", 1);
    ::tzset();
#ifdef SORVEL_TEST_WIDGETS
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir xdg;
    qputenv("XDG_STATE_HOME", xdg.filePath(QStringLiteral("state")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", xdg.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", xdg.filePath(QStringLiteral("cache")).toLocal8Bit());
    QApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    sorvel::log::init({QStringLiteral("00000000-0000-4000-8000-000000000000"), sorvel::log::Console::None, false, {}, false, {}});
#ifdef SORVEL_TEST_WIDGETS
    // The screen-size checks run in both languages.
    if (qgetenv("SORVEL_TEST_LANGUAGE") == "en")
        sorvel::language::install(sorvel::language::Language::English);
#endif
    ::testing::InitGoogleTest(&argc, argv);
    // A rate-limited request is asked again after a twentieth of a second.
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
