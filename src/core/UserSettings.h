// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>

namespace sorvel {

// The choices the settings screen edits, as one value: loaded from the settings store, changed
// field by field, and saved back. Saving writes only the fields that differ from what was
// loaded, so a value the store holds in a form the screen does not offer stays as it is.
struct UserSettings {
    qint64 metalStation = 0;    // SV_STATION_AIR_DEFAULT_KEY: the heavy-metal station's code
    bool metalStationChosen = false; // whether the settings hold one at all (else the province's)
    qint64 waterFacility = 0;   // SV_STATION_WATER_DEFAULT_KEY: the water facility's code
    double refreshMinutes = 0;  // SV_REFRESH_TIME_KEY
    bool notifications = false; // SV_NOTIFICATIONS_KEY
    bool eveningForecast = false; // SV_EVENING_FORECAST_KEY: tomorrow's fine dust in the evening
    bool warningNotices = false;  // SV_WARNING_NOTICES_KEY: the saved places' weather warnings
    bool rainNotice = false;      // SV_RAIN_NOTICE_KEY: rain or snow within three hours
    QString forecastRegion;       // SV_FORECAST_REGION_KEY: empty for the address's region
    QString language;             // SV_LANGUAGE_KEY: "auto", "ko", "en"
    QHash<QString, bool> shown; // the health rows' switches, by their setting key

    static UserSettings load();
    // Writes what differs from `loaded` (by default, what the store holds now).
    void save() const;
    void save(const UserSettings &loaded) const;

    bool operator==(const UserSettings &) const = default;
};

} // namespace sorvel
