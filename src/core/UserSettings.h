// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>

#include <optional>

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
    bool quakeNotices = false;    // SV_QUAKE_NOTICES_KEY: earthquakes that concern a saved place
    bool typhoonNotices = false;  // SV_TYPHOON_NOTICES_KEY: typhoons coming near one
    QString forecastRegion;       // SV_FORECAST_REGION_KEY: empty for the address's region
    QString language;             // SV_LANGUAGE_KEY: "auto", "ko", "en"
    QHash<QString, bool> shown; // the health rows' switches, by their setting key

    static UserSettings load();
    // Writes what differs from `loaded` (by default, what the store holds now).
    void save() const;
    void save(const UserSettings &loaded) const;

    bool operator==(const UserSettings &) const = default;

    // The current place's own choices as the single-place keys hold them (the saved places keep
    // theirs in the places list, and a switch moves them here). None chosen is no value at all:
    // the heavy-metal station then follows the province, the forecast region the address.
    struct PlaceChoices {
        qint64 metalStation = 0;  // SV_STATION_AIR_DEFAULT_KEY
        qint64 waterFacility = 0; // SV_STATION_WATER_DEFAULT_KEY
        QString forecastRegion;   // SV_FORECAST_REGION_KEY
        std::optional<QString> fixedPosition; // SV_LOCATION_FIXED_KEY: "37.5665,126.978"; empty: none
    };
    static PlaceChoices placeChoices();
    static void savePlaceChoices(const PlaceChoices &choices);
    // The places list as its JSON text (SV_PLACES_KEY; nothing before places existed) and the
    // current place's id (SV_PLACE_CURRENT_KEY), written together.
    static std::optional<QString> placesText();
    static QString currentPlace();
    static void savePlaces(const QString &text, const QString &current);
    // The settings file (a lock beside it guards the places list).
    static QString filePath();
};

} // namespace sorvel
