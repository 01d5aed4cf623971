// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Language.h"
#include "core/Log.h"
#include "services/HttpClient.h"
#include "services/Quota.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

// GUI tests: Seoul time, the offscreen platform unless another is chosen, XDG folders of their
// own, and a logging facility that writes only to the tests' captures.
int main(int argc, char **argv)
{
    ::setenv("TZ", "Asia/Seoul", 1);
    ::tzset();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir xdg;
    qputenv("XDG_STATE_HOME", xdg.filePath(QStringLiteral("state")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", xdg.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", xdg.filePath(QStringLiteral("cache")).toLocal8Bit());
    QApplication app(argc, argv);
    sorvel::log::init({QStringLiteral("00000000-0000-4000-8000-000000000000"), sorvel::log::Console::None, false, {}, false, {}});
    // SORVEL_TEST_LANGUAGE=en: the screens in English (the screen-size checks run in both).
    if (qgetenv("SORVEL_TEST_LANGUAGE") == "en")
        sorvel::language::install(sorvel::language::Language::English);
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
