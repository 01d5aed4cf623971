// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Coordinate.h"
#include "services/Earthquakes.h"
#include "services/Typhoons.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Earthquakes and typhoons as they concern a place: how far, how strong there, when closest;
// what the banner, the text panel, the waybar and the JSON say of them.
namespace sorvel::hazards {

// What was received, as the place and the cache keep it (the service's own fields, so the cache
// is read back by the clients' readers): one report per quake, newest first; the newest bulletin
// of each typhoon and its forecast track.
struct Kept {
    QList<quakes::Report> quakes;
    QList<typhoons::Bulletin> typhoons;
    QHash<qint64, QList<typhoons::TrackPoint>> tracks; // by typhoon number
    QJsonObject toJson() const;
    static Kept fromJson(const QJsonObject &json);
};

// The place they are told for: its position, its province as its address says ("충청북도"),
// and its name where it is a saved place (empty: "현재 위치").
struct Where {
    std::optional<Coordinate> position;
    QString province;
    QString name;
};

// A quake as it concerns the place: its distance (great circle, whole km), the intensity the
// report gives for the place's province ("Ⅳ" as 4), and whether it matters: a domestic quake
// within kQuakeNearKm, felt in the province, or of magnitude kQuakeStrong or more; a foreign one
// unless the service says it has no effect here ("국내영향없음").
inline constexpr int kQuakeNearKm = 150;
inline constexpr double kQuakeStrong = 4.0;
struct QuakeSeen {
    quakes::Report report;
    std::optional<int> distanceKm;
    std::optional<int> intensityHere;
    bool relevant = false;
};
QuakeSeen seen(const quakes::Report &report, const Where &where);
// The intensities an `inT` text gives by province short name ("충북" → 5).
QHash<QString, int> intensities(const QString &inT);

// A typhoon as it concerns the place: its distance now, the track's closest approach (its time
// and distance, from now on), and whether the place lies within the 15 m/s winds now or on the
// track. It matters while its bulletin is recent and it comes within kTyphoonNearKm, or its winds
// reach the place.
inline constexpr int kTyphoonNearKm = 500;
struct Approach {
    QDateTime at;
    int distanceKm = 0;
};
struct TyphoonSeen {
    typhoons::Bulletin bulletin;
    std::optional<int> distanceKm;
    std::optional<Approach> closest;
    bool windsNow = false;
    bool windsOnTrack = false;
    bool relevant = false;
};
TyphoonSeen seen(const typhoons::Bulletin &bulletin, const QList<typhoons::TrackPoint> &track, const Where &where);
// A bulletin older than this no longer tells where the typhoon is.
inline constexpr qint64 kBulletinFreshSeconds = 24 * 3600;
bool isInForce(const typhoons::Bulletin &bulletin, const QDateTime &now);

// One line each: "⚠ 지진 규모 4.1 · 충북 괴산군 북동쪽 11km · 08:27 · 집에서 92 km · 최대진도 Ⅴ(충북)",
// "🌀 태풍 제11호 힌남노 · 서귀포 남남서쪽 약 300 km · 935 hPa · 북북동 23 km/h · 집에 가장 가까이: 6일 03시 120 km".
QString quakeText(const QuakeSeen &quake, const Where &where, const QDate &today);
QString typhoonText(const TyphoonSeen &typhoon, const Where &where);
// What is said of a quake wherever it is told: the service's notice, minutes late, not the early
// warning.
QString quakeSource();

// What is in force for the place, worst first: the relevant quakes of the last kQuakeShownHours
// (newest first), then the relevant typhoons in force.
inline constexpr int kQuakeShownHours = 12;
QStringList alertLines(const Kept &kept, const Where &where, const QDateTime &now);
bool hasQuakeInForce(const Kept &kept, const Where &where, const QDateTime &now);
bool hasTyphoonInForce(const Kept &kept, const Where &where, const QDateTime &now);

// The snapshot's lists, for the place, newest quake first, typhoons by number.
QJsonArray quakesJson(const Kept &kept, const Where &where, const QDate &today);
QJsonArray typhoonsJson(const Kept &kept, const Where &where);

} // namespace sorvel::hazards
