// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/SettingsStore.h"

#include "core/Log.h"
#include "core/Paths.h"

#include <QUuid>
#include <QMutex>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStringDecoder>

#include <cmath>
#include <limits>

namespace sorvel {

SettingsStore &SettingsStore::shared()
{
    static SettingsStore store(configDir() + QStringLiteral("/sorvel.conf"));
    return store;
}

SettingsStore::SettingsStore(QString filePath)
    : m_filePath(std::move(filePath))
{
}

QString SettingsStore::filePath() const
{
    QMutexLocker lock(&m_mutex);
    return m_filePath;
}

void SettingsStore::setFilePath(const QString &filePath)
{
    QMutexLocker lock(&m_mutex);
    m_filePath = filePath;
    m_reported = false;
    m_formatChecked = false;
    m_fileChecked = false;
    m_malformed = false;
    m_refused = false;
}

namespace {

// The store writes a few short lines; anything this large was not written by it.
constexpr qint64 kLargestFile = 1024 * 1024;

// Whether the file holds anything but what a settings file holds: comments, "[section]" lines
// and "key=value" lines in UTF-8. Qt reads junk leniently as keys and would write the junk back
// re-serialised with the first change.
bool holdsJunk(QFile &file)
{
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError() || text.contains(QChar(0)))
        return true;
    static const QRegularExpression line(QStringLiteral("^\\s*(|[;#].*|\\[[^\\]]*\\]|[^=\\s][^=]*=.*)\\s*$"));
    for (const QStringView l : QStringView(text).split(QLatin1Char('\n'))) {
        if (!line.match(l.trimmed()).hasMatch())
            return true;
    }
    return false;
}

} // namespace

// A QSettings made per access: the object itself is not meant to be shared between threads,
// while Qt caches the parsed file, so making one is cheap.
QVariant SettingsStore::read(const char *key) const
{
    QMutexLocker lock(&m_mutex);
    checkFile();
    if (m_refused)
        return {};
    QSettings settings(m_filePath, QSettings::IniFormat);
    checkFormat(settings);
    return settings.value(QLatin1String(key));
}

// Once per file: one far larger than the store ever writes is not read at all; one with lines
// no settings file has is read for what it holds, never written.
void SettingsStore::checkFile() const
{
    if (m_fileChecked)
        return;
    m_fileChecked = true;
    QFile file(m_filePath);
    const PathKind kind = pathKind(m_filePath);
    if (kind == PathKind::Missing)
        return;
    // A FIFO would block in open(); a device reads as empty and never ends: regular files only.
    if (kind == PathKind::Other) {
        m_refused = m_malformed = true;
        reportProblem(QStringLiteral("[SettingsStore] Error, The settings file %1 is not a regular file; it is left as it "
                                     "is and the defaults are used.")
                          .arg(m_filePath));
        return;
    }
    if (file.size() > kLargestFile) {
        m_refused = m_malformed = true;
        reportProblem(QStringLiteral("[SettingsStore] Error, The settings file %1 is larger than %2 bytes; it is left as it "
                                     "is and the defaults are used.")
                          .arg(m_filePath)
                          .arg(kLargestFile));
        return;
    }
    if (file.open(QIODevice::ReadOnly) && holdsJunk(file)) {
        m_malformed = true;
        reportStatus(QSettings::FormatError, false);
    }
}

// Qt shares a parsed file between QSettings objects and reports a format error only to the
// one that parsed it, so the first access of the store remembers it for the whole run.
void SettingsStore::checkFormat(const QSettings &settings) const
{
    if (m_formatChecked)
        return;
    m_formatChecked = true;
    if (settings.status() != QSettings::NoError) {
        m_malformed = m_malformed || settings.status() == QSettings::FormatError;
        reportStatus(settings.status(), false);
    }
}

void SettingsStore::write(const char *key, const QVariant &value)
{
    QMutexLocker lock(&m_mutex);
    checkFile();
    // Writing would replace a malformed file by the part Qt could read: keep the user's file,
    // and run with what could be read.
    if (m_malformed)
        return;
    QSettings settings(m_filePath, QSettings::IniFormat);
    checkFormat(settings);
    if (m_malformed)
        return;
    if (value.isValid())
        settings.setValue(QLatin1String(key), value);
    else
        settings.remove(QLatin1String(key));
    settings.sync();
    if (settings.status() != QSettings::NoError) {
        reportStatus(settings.status(), true);
        return;
    }
    // The settings hold the last position: owner-only, in an owner-only folder.
    makePrivateFile(m_filePath);
    makePrivateFolder(QFileInfo(m_filePath).absolutePath());
}

void SettingsStore::reportStatus(int status, bool writing) const
{
    const QString what = status == QSettings::FormatError ? QStringLiteral("is malformed")
                         : writing                        ? QStringLiteral("cannot be written")
                                                          : QStringLiteral("cannot be read");
    reportProblem(QStringLiteral("[SettingsStore] Error, The settings file %1 %2; using defaults for what it lacks.")
                      .arg(m_filePath, what));
}

void SettingsStore::reportProblem(const QString &line) const
{
    if (m_reported)
        return;
    m_reported = true;
    SV_ERROR(line);
}

double SettingsStore::doubleValue(const char *key) const
{
    const QVariant v = read(key);
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok && std::isfinite(d) ? d : 0.0;
}

qint64 SettingsStore::integerValue(const char *key) const
{
    const QVariant v = read(key);
    bool ok = false;
    const qint64 i = v.toLongLong(&ok);
    if (ok)
        return i;
    // A number written as a double (360.0) reads as its integral part, as a typed getter would.
    const double d = v.toDouble(&ok);
    if (ok && std::isfinite(d) && std::fabs(d) < 9.2e18)
        return static_cast<qint64>(d);
    return 0;
}

std::optional<QString> SettingsStore::textValue(const char *key) const
{
    const QVariant v = read(key);
    if (!v.isValid())
        return std::nullopt;
    return v.toString();
}

bool SettingsStore::booleanValue(const char *key) const
{
    const QString text = read(key).toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("0"))
        return false;
    return settingDefault(key) != 0.0;
}

void SettingsStore::setDouble(const char *key, double value)
{
    write(key, QVariant(value));
}

void SettingsStore::setInteger(const char *key, qint64 value)
{
    write(key, QVariant(value));
}

void SettingsStore::setBoolean(const char *key, bool value)
{
    write(key, QVariant(value));
}

void SettingsStore::setText(const char *key, const QString &value)
{
    write(key, QVariant(value));
}

void SettingsStore::remove(const char *key)
{
    write(key, QVariant());
}

QString getInstallUUID()
{
    // Kept for the run: when the settings cannot be written, every reading would otherwise
    // make a new one (the store says once that it cannot write).
    static QMutex mutex;
    static QString made;
    QMutexLocker lock(&mutex);
    SettingsStore &store = SettingsStore::shared();
    if (auto stored = store.textValue(SV_UUID_KEY); stored && !stored->isEmpty())
        return *stored;
    if (made.isEmpty())
        made = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    store.setText(SV_UUID_KEY, made);
    return made;
}

} // namespace sorvel
