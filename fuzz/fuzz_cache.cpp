// SPDX-License-Identifier: GPL-3.0-or-later
// The last-known-dashboard reader: any file's bytes are shown as plain data in a dashboard, or
// ignored with one line; nothing in them is followed or executed.
#include "FuzzSupport.h"

#include "core/SettingsStore.h"
#include "dashboard/Dashboard.h"
#include "dashboard/DashboardCache.h"

#include <QCoreApplication>
#include <QDir>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // A QCoreApplication for the objects the dashboard makes; settings in a folder of the run.
    static QCoreApplication app(*argc, *argv);
    sorvel::SettingsStore::shared().setFilePath(QDir::tempPath() + QStringLiteral("/sorvel-fuzz-cache/sorvel.conf"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace sorvel;
    static Dashboard dashboard{ServiceConfig{}};
    static Dashboard demo{ServiceConfig{}};
    demo.model().setDemo(true);
    const QByteArray bytes = fuzz::bytes(data, size);
    dashboard_cache::restoreBytes(dashboard, bytes);
    dashboard_cache::restoreBytes(demo, bytes);
    return 0;
}
