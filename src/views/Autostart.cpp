// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/Autostart.h"

#include "core/Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace sorvel::autostart {

QString filePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart/kr.sorvel.Sorvel.desktop");
}

bool isEnabled()
{
    return QFileInfo(filePath()).isFile();
}

std::optional<QString> entryText(const QString &binary)
{
    // The Desktop Entry format: a quoted argument escapes ", `, $ and \ with a backslash; the
    // value is then a string, in which each backslash is written twice; and % starts a field
    // code unless doubled. A control character cannot be written at all.
    QString quoted;
    for (const QChar c : binary) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || (c.unicode() >= 0x80 && c.unicode() <= 0x9f))
            return std::nullopt;
        if (c == QLatin1Char('\\'))
            quoted += QStringLiteral("\\\\\\\\");
        else if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$'))
            quoted += QStringLiteral("\\\\") + c;
        else if (c == QLatin1Char('%'))
            quoted += QStringLiteral("%%");
        else
            quoted += c;
    }
    QFile installed(QStringLiteral(":/kr.sorvel.Sorvel.desktop"));
    QString text;
    if (installed.open(QIODevice::ReadOnly))
        text = QString::fromUtf8(installed.readAll());
    QStringList lines;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("Exec=")))
            lines << QStringLiteral("Exec=\"") + quoted + QLatin1Char('"');
        // The login starts this binary itself, not whatever the bus would activate.
        else if (line.startsWith(QLatin1String("DBusActivatable=")))
            continue;
        else if (!line.isEmpty())
            lines << line;
    }
    if (lines.isEmpty())
        lines << QStringLiteral("[Desktop Entry]") << QStringLiteral("Type=Application") << QStringLiteral("Name=Sorvel")
              << QStringLiteral("Exec=\"") + quoted + QLatin1Char('"');
    lines << QStringLiteral("X-GNOME-Autostart-enabled=true");
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

bool setEnabled(bool enabled, const QString &binary, QString *error)
{
    const QString path = filePath();
    if (!enabled) {
        if (!QFileInfo::exists(path) || QFile::remove(path))
            return true;
        if (error)
            *error = QCoreApplication::translate("Autostart", "%1 을(를) 지울 수 없습니다.").arg(path);
        SV_ERROR(QStringLiteral("[Autostart] Error, Couldn't Remove The Autostart Entry %1.").arg(path));
        return false;
    }
    const std::optional<QString> text = entryText(binary);
    if (!text) {
        if (error)
            *error = QCoreApplication::translate("Autostart", "이 프로그램의 경로에 제어 문자가 있어 자동 시작 항목을 만들 수 없습니다.");
        SV_ERROR(QStringLiteral("[Autostart] Error, Couldn't Write The Autostart Entry %1.").arg(path));
        return false;
    }
    QSaveFile file(path);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !file.open(QIODevice::WriteOnly)
        || file.write(text->toUtf8()) < 0 || !file.commit()) {
        if (error)
            *error = QCoreApplication::translate("Autostart", "%1 에 쓸 수 없습니다: %2").arg(QFileInfo(path).absolutePath(), file.errorString());
        SV_ERROR(QStringLiteral("[Autostart] Error, Couldn't Write The Autostart Entry %1.").arg(path));
        return false;
    }
    return true;
}

} // namespace sorvel::autostart
