// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Runs the sorvel binary as a separate process with XDG folders of its own.
#include "core/ServiceConfig.h"
#include "support/TestSupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace sorvel::test {

struct Result {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs sorvel with its own XDG folders; the event loop keeps turning meanwhile, so a fake
// server in this process can answer it.
inline Result runSorvel(const QStringList &arguments, const QTemporaryDir &home, const QMap<QString, QString> &environment = {})
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto &field : ServiceConfig::fields())
        env.remove(QString::fromLatin1(field.environment));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_STATE_HOME"), home.filePath(QStringLiteral("state")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("TZ"), QStringLiteral("Asia/Seoul"));
    // A Korean desktop, whatever the machine's locale: the texts checked are Korean.
    env.remove(QStringLiteral("LC_ALL"));
    env.remove(QStringLiteral("LC_MESSAGES"));
    env.remove(QStringLiteral("LANGUAGE"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("ko_KR.UTF-8"));
    for (auto it = environment.cbegin(); it != environment.cend(); ++it)
        env.insert(it.key(), it.value());
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(SORVEL_BINARY), arguments);
    Result result;
    if (!process.waitForStarted(10000))
        return result;
    test::waitUntil([&] { return process.state() == QProcess::NotRunning; }, 60000);
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

inline QJsonObject parseWhole(const QByteArray &out)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(out, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << "standard output is not one JSON document: " << out.left(200).constData();
    return document.object();
}

} // namespace sorvel::test

using sorvel::test::parseWhole;
using sorvel::test::Result;
using sorvel::test::runSorvel;
