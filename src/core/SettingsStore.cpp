#include "core/SettingsStore.h"

#include "core/Log.h"
#include "core/Paths.h"

#include <QFileInfo>
#include <QSettings>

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
    m_malformed = false;
}

// A QSettings made per access: the object itself is not meant to be shared between threads,
// while Qt caches the parsed file, so making one is cheap.
QVariant SettingsStore::read(const char *key) const
{
    QMutexLocker lock(&m_mutex);
    QSettings settings(m_filePath, QSettings::IniFormat);
    checkFormat(settings);
    return settings.value(QLatin1String(key));
}

// Qt shares a parsed file between QSettings objects and reports a format error only to the
// one that parsed it, so the first access of the store remembers it for the whole run.
void SettingsStore::checkFormat(const QSettings &settings) const
{
    if (m_formatChecked)
        return;
    m_formatChecked = true;
    if (settings.status() != QSettings::NoError) {
        m_malformed = settings.status() == QSettings::FormatError;
        reportStatus(settings.status(), false);
    }
}

void SettingsStore::write(const char *key, const QVariant &value)
{
    QMutexLocker lock(&m_mutex);
    QSettings settings(m_filePath, QSettings::IniFormat);
    checkFormat(settings);
    // Writing would replace a malformed file by the part Qt could read: keep the user's file,
    // and run with what could be read.
    if (m_malformed)
        return;
    settings.setValue(QLatin1String(key), value);
    settings.sync();
    if (settings.status() != QSettings::NoError)
        reportStatus(settings.status(), true);
}

void SettingsStore::reportStatus(int status, bool writing) const
{
    if (m_reported)
        return;
    m_reported = true;
    const QString what = status == QSettings::FormatError ? QStringLiteral("is malformed")
                         : writing                        ? QStringLiteral("cannot be written")
                                                          : QStringLiteral("cannot be read");
    SV_ERROR(QStringLiteral("[SettingsStore] Error, The settings file %1 %2; using defaults for what it lacks.")
                 .arg(m_filePath, what));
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

void SettingsStore::setDouble(const char *key, double value)
{
    write(key, QVariant(value));
}

void SettingsStore::setInteger(const char *key, qint64 value)
{
    write(key, QVariant(value));
}

void SettingsStore::setText(const char *key, const QString &value)
{
    write(key, QVariant(value));
}

} // namespace sorvel
