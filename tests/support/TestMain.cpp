#include "core/Log.h"
#include "services/HttpClient.h"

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
    const int result = RUN_ALL_TESTS();
    sorvel::net::shutdown();
    sorvel::log::shutdown();
    return result;
}
