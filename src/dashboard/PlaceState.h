// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Coordinate.h"
#include "dashboard/AirOutlook.h"
#include "dashboard/AirTableModel.h"
#include "dashboard/CurrentWeather.h"
#include "dashboard/DashboardModel.h"
#include "dashboard/Hazards.h"
#include "dashboard/HealthRows.h"
#include "dashboard/RequestRhythm.h"
#include "dashboard/Warnings.h"
#include "dashboard/WeatherForecast.h"
#include "services/MetalMeasuring.h"
#include "services/MsrstnAcctoRltmMesureDnsty.h"
#include "services/WaterQualityList.h"

#include <QDate>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace sorvel {

// Everything known about one place, as a value: what was asked when and where, the records
// behind the tables, the address, the current weather and the health indices, what is coming
// (forecasts, advisories, the next hours and days) and each section's and row's age. The words
// the dashboard shows are made from it (dashboard/PlaceWords.h). A Dashboard holds the place it
// shows; wholePlace() copies it out and showPlace() puts one back, so a place can be kept,
// saved, restored and switched to as a whole.
struct PlaceState {
    // --- what was asked, and the place's data sets it asks with --------------------------------
    rhythm::Memory requests;
    QString areaCode;                           // of the last place asked (digits only)
    QList<AirTableModel::Station> stations;     // the nearest measuring stations, nearest first
    qint64 waterFacility = -1;                  // the facility the water values are of
    QHash<HealthRowId, QDate> withdrawnOn;      // the day an index's service said "withdrawn"
    QHash<HealthRowId, QDate> outOfSeasonOn;    // the day a pollen's service said "out of season" (not kept)
    std::optional<Coordinate> position;         // of the last refresh sent (not kept: the snapshot has it)

    // --- the records behind the tables, as received ------------------------------------------
    struct Records {
        AirTableModel::Station airStation;
        QList<MsrstnAcctoRltmMesureDnsty::MsrstnAcctoAttribute> air;
        AirTableModel::Station standInStation; // the next station, when the nearest measured no fine dust
        QList<MsrstnAcctoRltmMesureDnsty::MsrstnAcctoAttribute> standIn;
        QList<MetalMeasuring::MetalMeasuringItem> metal;
        QHash<MetalMeasuring::MeasuringStation, double> metalAverages;
        QList<WaterQualityList::WaterQualityListItem> water;
        // An older file has no records, only the tables' cells: those, per table.
        bool fromCells = false;
        QList<QList<Cell>> airCells, metalCells, waterCells;
    } records;

    // --- what the person chose for the place -------------------------------------------------
    // Set by whoever shows the place (a new dashboard starts with the current place's, the
    // place switcher and the settings screen set them); the places list keeps them, not the
    // cache, and showing a place read back keeps the ones set.
    struct Choices {
        std::optional<qint64> metalStation; // the heavy-metal station's code; nothing: the province's
        qint64 waterFacility = 0;           // the water facility's code (0: none)
        QString forecastRegion;             // empty: the address's region
        QString name;                       // the saved place's name; empty: "현재 위치"
        friend bool operator==(const Choices &, const Choices &) = default;
    };
    Choices choices;

    // --- what is known of the place ---------------------------------------------------------
    // The last address reply's road address and lot address ("서울특별시 중구 세종대로 110",
    // "서울 중구 태평로1가 31"), either may be empty; its province ("서울특별시": the forecast
    // region follows it) and city ("고양시 일산동구"). A line a reply lacked stays hidden at the
    // place (a later reply does not show it again).
    struct Address {
        QString road;
        QString lot;
        QString province;
        QString city;
        bool roadHidden = false;
        bool lotHidden = false;
    };
    Address address;
    // The current weather: OpenWeatherMap's, or the weather service's observation standing in
    // (the one shown last; receiving one forgets the other).
    std::optional<OpenWeatherNow> openWeatherNow;
    std::optional<ObservedNow> observedNow;
    bool weatherFromObservation = false; // the observation stands in now (it is recent enough)
    // Each health row's index values for today, tomorrow and the day after, as last received.
    struct HealthLevels {
        QDate today; // the day they start at
        std::array<std::optional<qint64>, 3> values;
        friend bool operator==(const HealthLevels &, const HealthLevels &) = default;
    };
    QHash<HealthRowId, HealthLevels> healthLevels;

    // --- what is coming -----------------------------------------------------------------------
    outlook::AirOutlook outlook;
    // The weather warnings' announcements of the last days, by warning zone: the current
    // place's zone and the other saved places' (each zone is asked on its own).
    QHash<QString, QList<warnings::Announcement>> warnings;
    weather::WeatherOutlook weather;
    // The earthquakes and typhoons of the last days (country-wide: every place's).
    hazards::Kept hazards;

    // --- the sections' and rows' ages, as shown ----------------------------------------------
    struct Shown {
        QMap<Section, DashboardModel::SectionState> sections;
        QHash<Row, DashboardModel::SectionState> rows; // the health rows', the outlook's, the forecasts'
    } shown;
    // What a file written before the values above were kept showed, for the outlets no value
    // makes yet (dashboard/PlaceWords.h makes the words of the values); empty once they came.
    DashboardModel::Words olderWords;

    // The place's own parts of the cache file: "requests", "items", "outlook", "warnings",
    // "weatherOutlook", "address" and, once received, "openWeatherNow", "observedNow" and
    // "healthLevels"; the older words, while there are any. The sections' and rows' times are
    // in the same file as the dashboard's snapshot writes them, and read back from there; the
    // words are made again from the values.
    QJsonObject toJson() const;
    // The place from a cache file's root object (today's version or the first), each section
    // and row marked as read from the cache. Every text is bounded; the area code and the
    // stations' names, which go into requests as encoded values, are checked.
    // `providers` make the weather service's picture address again (an older file's).
    static PlaceState fromJson(const QJsonObject &root, const ServiceConfig &providers);
};

} // namespace sorvel
