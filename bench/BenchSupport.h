// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// A recorded reply from tests/fixtures.
inline QByteArray readFixture(const char *name)
{
    QFile file(QStringLiteral(SORVEL_FIXTURES_DIR "/") + QLatin1String(name));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

