// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMutex>

class QSettings;
#include <QString>
#include <QVariant>

#include <optional>
#include <string_view>

// Names of the persistent settings. The text of each key is its constant's name.
inline constexpr const char *SV_REFRESH_TIME_KEY = "SV_REFRESH_TIME_KEY";
inline constexpr const char *SV_COORDINATE_LATITUDE_KEY = "SV_COORDINATE_LATITUDE_KEY";
inline constexpr const char *SV_COORDINATE_LONGITUDE_KEY = "SV_COORDINATE_LONGITUDE_KEY";
inline constexpr const char *SV_STATION_AIR_DEFAULT_KEY = "SV_STATION_AIR_DEFAULT_KEY";
inline constexpr const char *SV_STATION_WATER_DEFAULT_KEY = "SV_STATION_WATER_DEFAULT_KEY";
inline constexpr const char *SV_UUID_KEY = "SV_UUID_KEY";
inline constexpr const char *SV_LOCATION_FIXED_KEY = "SV_LOCATION_FIXED_KEY";
// Whether the desktop is told when the air or today's UV or pollen turns bad.
inline constexpr const char *SV_NOTIFICATIONS_KEY = "SV_NOTIFICATIONS_KEY";
// Which rows the health section shows.
inline constexpr const char *SV_HEALTH_FOOD_POISONING_SHOWN_KEY = "SV_HEALTH_FOOD_POISONING_SHOWN_KEY";
inline constexpr const char *SV_HEALTH_COMMON_COLD_SHOWN_KEY = "SV_HEALTH_COMMON_COLD_SHOWN_KEY";
inline constexpr const char *SV_HEALTH_UV_INDEX_SHOWN_KEY = "SV_HEALTH_UV_INDEX_SHOWN_KEY";
inline constexpr const char *SV_HEALTH_OAK_POLLEN_SHOWN_KEY = "SV_HEALTH_OAK_POLLEN_SHOWN_KEY";
inline constexpr const char *SV_HEALTH_PINE_POLLEN_SHOWN_KEY = "SV_HEALTH_PINE_POLLEN_SHOWN_KEY";
inline constexpr const char *SV_HEALTH_WEEDS_POLLEN_SHOWN_KEY = "SV_HEALTH_WEEDS_POLLEN_SHOWN_KEY";
// Whether the desktop is told in the evening when tomorrow's fine dust is forecast 나쁨 or worse.
inline constexpr const char *SV_EVENING_FORECAST_KEY = "SV_EVENING_FORECAST_KEY";
// Whether the desktop is told of weather warnings (issued, raised, lifted) at the saved places,
// and of rain or snow on the way within three hours (and tomorrow's, in the evening's notice).
inline constexpr const char *SV_WARNING_NOTICES_KEY = "SV_WARNING_NOTICES_KEY";
inline constexpr const char *SV_RAIN_NOTICE_KEY = "SV_RAIN_NOTICE_KEY";
// Whether the desktop is told of an earthquake that concerns a saved place, and of a typhoon
// whose winds or track come near one.
inline constexpr const char *SV_QUAKE_NOTICES_KEY = "SV_QUAKE_NOTICES_KEY";
inline constexpr const char *SV_TYPHOON_NOTICES_KEY = "SV_TYPHOON_NOTICES_KEY";
// Without a tray: whether closing the dashboard's window keeps Sorvel running for its notifications.
inline constexpr const char *SV_KEEP_RUNNING_KEY = "SV_KEEP_RUNNING_KEY";
// The air forecast's region chosen by hand ("서울", "경기북부", …); none: by the address.
inline constexpr const char *SV_FORECAST_REGION_KEY = "SV_FORECAST_REGION_KEY";
// The language of the texts: "auto" (the desktop's), "ko" or "en".
inline constexpr const char *SV_LANGUAGE_KEY = "SV_LANGUAGE_KEY";
// The places kept (a JSON text), and the id of the one the dashboard is about.
inline constexpr const char *SV_PLACES_KEY = "SV_PLACES_KEY";
inline constexpr const char *SV_PLACE_CURRENT_KEY = "SV_PLACE_CURRENT_KEY";
// Whether the first-start guide was opened by itself once (at the first start without keys).
inline constexpr const char *SV_GUIDE_OPENED_KEY = "SV_GUIDE_OPENED_KEY";

namespace sorvel {

// Every setting with its type and the value the program uses when none is stored. The store
// itself registers no defaults (an absent number reads 0): the readers named here apply them.
enum class SettingType { Double, Integer, Text, Boolean };
struct SettingKey {
    const char *name;
    SettingType type;
    double fallback;     // numbers only
    const char *meaning;
};
inline constexpr SettingKey kSettingKeys[] = {
    {SV_REFRESH_TIME_KEY, SettingType::Double, 60.0,
     "refresh period in minutes (the settings store hours x 60); 60 is stored at start-up when it reads 0"},
    {SV_COORDINATE_LATITUDE_KEY, SettingType::Double, 0.0, "last known latitude; 0 with 0 longitude: no position yet"},
    {SV_COORDINATE_LONGITUDE_KEY, SettingType::Double, 0.0, "last known longitude"},
    {SV_STATION_AIR_DEFAULT_KEY, SettingType::Integer, 7.0,
     "heavy-metal station code 1 to 11; any other value reads as 7 (Gyeonggi-do) with an error line"},
    {SV_STATION_WATER_DEFAULT_KEY, SettingType::Integer, 0.0, "water-supply facility code (sujCode); 0: none chosen"},
    {SV_UUID_KEY, SettingType::Text, 0.0, "the install id, made on first use"},
    {SV_LOCATION_FIXED_KEY, SettingType::Text, 0.0,
     "a position the user fixed, \"latitude,longitude\"; when valid it is the source of every update"},
    {SV_NOTIFICATIONS_KEY, SettingType::Boolean, 1.0, "whether desktop notifications are sent when the air or today's UV or pollen turns bad"},
    {SV_HEALTH_FOOD_POISONING_SHOWN_KEY, SettingType::Boolean, 1.0, "whether the health section shows the food-poisoning row"},
    {SV_HEALTH_COMMON_COLD_SHOWN_KEY, SettingType::Boolean, 1.0, "whether the health section shows the common-cold row"},
    {SV_HEALTH_UV_INDEX_SHOWN_KEY, SettingType::Boolean, 1.0, "whether the health section shows the UV index row"},
    {SV_HEALTH_OAK_POLLEN_SHOWN_KEY, SettingType::Boolean, 1.0, "whether the health section shows the oak pollen row (in its season)"},
    {SV_HEALTH_PINE_POLLEN_SHOWN_KEY, SettingType::Boolean, 1.0, "whether the health section shows the pine pollen row (in its season)"},
    {SV_HEALTH_WEEDS_POLLEN_SHOWN_KEY, SettingType::Boolean, 1.0, "whether the health section shows the weeds pollen row (in its season)"},
    {SV_EVENING_FORECAST_KEY, SettingType::Boolean, 1.0,
     "whether a notification is sent in the evening when the 17 o'clock forecast gives tomorrow 나쁨 or worse"},
    {SV_WARNING_NOTICES_KEY, SettingType::Boolean, 1.0, "whether a notification is sent when a weather warning is issued, raised to 경보 or lifted at a saved place"},
    {SV_RAIN_NOTICE_KEY, SettingType::Boolean, 1.0,
     "whether a notification is sent when rain or snow is expected within three hours after a dry spell (and the evening's notice says tomorrow's rain)"},
    {SV_QUAKE_NOTICES_KEY, SettingType::Boolean, 1.0,
     "whether a notification is sent for an earthquake that concerns a saved place (near it, felt in its province, or of magnitude 4 or more)"},
    {SV_TYPHOON_NOTICES_KEY, SettingType::Boolean, 1.0,
     "whether a notification is sent when a typhoon's 15 m/s winds reach a saved place, or it is to pass within 300 km in the next 48 hours"},
    {SV_KEEP_RUNNING_KEY, SettingType::Boolean, 0.0,
     "without a tray: whether closing the dashboard's window keeps Sorvel running for its notifications (a later start or the menu opens it)"},
    {SV_FORECAST_REGION_KEY, SettingType::Text, 0.0,
     "the air forecast's region chosen by hand (one of the 19 forecast regions); empty or unknown: the address's"},
    {SV_LANGUAGE_KEY, SettingType::Text, 0.0, "the language of the texts: auto (the desktop's: English for en_*, else Korean), ko or en"},
    {SV_PLACES_KEY, SettingType::Text, 0.0,
     "the places kept, a JSON array of {id, name, latitude, longitude, metalStation, waterFacility, forecastRegion, province, city}; "
     "absent: none yet (a fixed position becomes the first)"},
    {SV_PLACE_CURRENT_KEY, SettingType::Text, 0.0, "the id of the place the dashboard is about; here or absent: the location service's"},
    {SV_GUIDE_OPENED_KEY, SettingType::Boolean, 0.0, "whether the first-start guide has opened by itself once (it does at the first start without keys)"},
};

// The fallback of a setting in that table (0 for a name that is not in it).
constexpr double settingDefault(const char *key)
{
    for (const SettingKey &setting : kSettingKeys) {
        if (std::string_view(setting.name) == key)
            return setting.fallback;
    }
    return 0.0;
}

} // namespace sorvel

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
    // A switch: "true" or "false" (also 1 and 0); the table's fallback when it was never
    // written or reads as neither.
    bool booleanValue(const char *key) const;

    void setDouble(const char *key, double value);
    void setInteger(const char *key, qint64 value);
    void setText(const char *key, const QString &value);
    void setBoolean(const char *key, bool value);
    // Forgets the key: it reads as never written.
    void remove(const char *key);

private:
    QVariant read(const char *key) const;
    void write(const char *key, const QVariant &value);
    void reportStatus(int status, bool writing) const;
    void reportProblem(const QString &line) const;
    void checkFile() const;
    void checkFormat(const QSettings &settings) const;

    mutable QMutex m_mutex;
    QString m_filePath;
    mutable bool m_reported = false;
    mutable bool m_formatChecked = false;
    mutable bool m_malformed = false;
    mutable bool m_fileChecked = false;
    mutable bool m_refused = false; // too large to be read
};

// The per-install identifier: a random UUID in upper case (36 characters), made and stored
// under SV_UUID_KEY the first time it is asked for and returned unchanged ever after.
QString getInstallUUID();

} // namespace sorvel
