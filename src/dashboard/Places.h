// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Coordinate.h"
#include "dashboard/PlaceState.h"

#include <QJsonObject>

#include <functional>
#include <QList>
#include <QString>

#include <optional>
#include <variant>

// The places a user keeps (home, the office, their parents' town) and which one the dashboard
// is about. Kept in the settings file (owner-only) as one JSON text under SV_PLACES_KEY, the
// current one's id under SV_PLACE_CURRENT_KEY. Besides the saved places there is always "현재
// 위치", the location service's position.
//
// The settings of one place (the fixed position, the heavy-metal station, the water facility,
// the forecast region) keep their single-place keys, which hold the current place's values:
// switchTo() keeps the old place's choices with it and writes the new one's there, so that every
// reader of those keys (the location service, the refresh, the settings screen, the command
// line) follows the current place without knowing of the list.
namespace sorvel::places {

struct Place {
    QString id;   // "p1", "p2", …: made here, names the place's cache file; never from outside
    QString name; // plain text, unique, at most kMaxName characters
    Coordinate position;
    // The place's own choices (0 and empty: none, the province's default as before).
    qint64 metalStation = 0;
    qint64 waterFacility = 0;
    QString forecastRegion;
    // What its address said last: the region its advisories are read for.
    QString province;
    QString city;
    // Named by the program (a fixed position from before places existed): renamed after its
    // address once that is known.
    bool provisionalName = false;
    friend bool operator==(const Place &, const Place &) = default;
};

inline constexpr int kMaxPlaces = 20;
inline constexpr int kMaxName = 40;
// The id of "현재 위치": the location service's position, never in the saved list.
inline const QString kHereId = QStringLiteral("here");

struct List {
    QList<Place> saved;
    QString current; // a saved place's id, or kHereId
    Place here;      // the choices made while "현재 위치" was current

    const Place *find(const QString &idOrName) const;
    // Whether `id` is one of the places by its id alone (a saved one's, or kHereId).
    bool hasId(const QString &id) const;
    const Place *currentPlace() const; // nothing while "현재 위치" is current
    QString currentName() const;       // "현재 위치" (translated) for the location service
    // Where the current place is: a saved one's position, else the location service's stored one.
    std::optional<Coordinate> currentPosition() const;
    friend bool operator==(const List &, const List &) = default;
};

// The location service's place by its name: "현재 위치", in the reader's language.
QString hereName();

// The list in the settings. The first load after places existed turns a fixed position into a
// saved place (named tr("고정 위치"), provisional) that is current. Entries that are not places
// (no name, a name taken twice, no position, a made-up id) are left out with one line each.
List load();
void save(const List &list);
// Changes the list as it is in the file now and saves it when `change` says it changed, holding
// a lock beside the settings file across the three steps: two processes (the application and a
// `--add-place`, or several of those at once) never save over each other's change. Returns the
// list as saved (or as read, when nothing changed). Every change of the kept list goes through
// here.
List update(const std::function<bool(List &)> &change);
// The lock's file, beside the settings file.
QString lockPath();

// Why a name cannot be a place's (empty when it can): empty, too long, taken (by another than
// `except`), or the location service's own name. Control characters are removed first.
QString nameProblem(const List &list, const QString &name, const QString &except = {});
// The name as it is kept: blanks trimmed and collapsed, control characters removed.
QString cleanName(const QString &name);
// A name like `wanted` that is free: "집", then "집 (2)", …
QString freeName(const List &list, const QString &wanted);

// The changes a person makes; each returns why it was refused, or nothing. None saves: make them
// inside update().
std::variant<Place, QString> add(List &list, const QString &name, const Coordinate &position);
// A place a search found, under its name made free ("강남역 (2)" when "강남역" is taken).
std::variant<Place, QString> addFound(List &list, const QString &name, const Coordinate &position);
std::optional<QString> rename(List &list, const QString &id, const QString &name);
std::optional<QString> remove(List &list, const QString &id);
std::optional<QString> move(List &list, const QString &id, int by);

// Makes `id` (a saved place's, or kHereId) current: the old place keeps the single-place
// settings it had, the new one's are written there. False for an unknown id. The list is to be
// saved after (inside update()).
bool switchTo(List &list, const QString &id);
// While "현재 위치" is current and the location service has given no position, the first saved
// place is to be current (a place saved then is meant to be shown, not a page of dashes): its
// id, or nothing.
std::optional<QString> firstWhenNowhere(const List &list);
// Makes it current; true when it did. To be saved after (inside update()).
bool useFirstWhenNowhere(List &list);
// Notes what a place's address says (its region, and its name while provisional); true when that
// changed it. `address` is the shortest form ("서울특별시 중구 세종대로 110").
bool noteAddress(List &list, const QString &id, const QString &province, const QString &city, const QString &address);

// The current place's choices as the single-place settings hold them.
PlaceState::Choices currentChoices();
// What `--places --json` prints: {"places": [{"name", "latitude", "longitude", "current"}]}, the
// location service's place first with its stored position (null while it has none).
QJsonObject toJson(const List &list, std::optional<Coordinate> here);

} // namespace sorvel::places
