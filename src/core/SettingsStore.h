#pragma once

#include <QMutex>

class QSettings;
#include <QString>
#include <QVariant>

#include <optional>

// Names of the persistent settings. The text of each key is its constant's name.
inline constexpr const char *SV_REFRESH_TIME_KEY = "SV_REFRESH_TIME_KEY";                   // double
inline constexpr const char *SV_COORDINATE_LATITUDE_KEY = "SV_COORDINATE_LATITUDE_KEY";     // double
inline constexpr const char *SV_COORDINATE_LONGITUDE_KEY = "SV_COORDINATE_LONGITUDE_KEY";   // double
inline constexpr const char *SV_STATION_AIR_DEFAULT_KEY = "SV_STATION_AIR_DEFAULT_KEY";     // integer
inline constexpr const char *SV_STATION_WATER_DEFAULT_KEY = "SV_STATION_WATER_DEFAULT_KEY"; // integer
inline constexpr const char *SV_UUID_KEY = "SV_UUID_KEY";                                   // text

namespace sorvel {

// The per-user defaults store: an INI file (default $XDG_CONFIG_HOME/sorvel/sorvel.conf) read
// and written through QSettings.
//
// Typed reads: a number that was never written, or that does not read as a number, is 0; a
// text that was never written is absent. Every access is whole and serialised, so the store
// is safe from several threads. A file that cannot be read or written is reported once by
// name; the program then goes on with what it could read.
class SettingsStore
{
public:
    // The store of this process.
    static SettingsStore &shared();

    explicit SettingsStore(QString filePath);

    QString filePath() const;
    // Points the store at another file (tests use a temporary folder).
    void setFilePath(const QString &filePath);

    double doubleValue(const char *key) const;
    qint64 integerValue(const char *key) const;
    std::optional<QString> textValue(const char *key) const;

    void setDouble(const char *key, double value);
    void setInteger(const char *key, qint64 value);
    void setText(const char *key, const QString &value);

private:
    QVariant read(const char *key) const;
    void write(const char *key, const QVariant &value);
    void reportStatus(int status, bool writing) const;
    void checkFormat(const QSettings &settings) const;

    mutable QMutex m_mutex;
    QString m_filePath;
    mutable bool m_reported = false;
    mutable bool m_formatChecked = false;
    mutable bool m_malformed = false;
};

} // namespace sorvel
