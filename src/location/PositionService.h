// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Coordinate.h"
#include "core/SettingsStore.h"

#include <QGeoPositionInfoSource>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

namespace sorvel {

// The single source of position. Every update becomes one positionUpdated() with the newest
// coordinate; the service keeps no position itself.
//
// Where positions come from, chosen when updates start:
//  - a position fixed by the user (SV_LOCATION_FIXED_KEY), delivered at once;
//  - a recorded NMEA track replayed by Qt's nmea plugin (SORVEL_NMEA_TRACK);
//  - the system's default source (GeoClue on desktops).
// With none available, one error line; the stored coordinate stays as it was.
class PositionService : public QObject
{
    Q_OBJECT
public:
    static PositionService &shared();

    void start();
    void stop();
    bool isUpdating() const { return m_updating; }

    // The two callbacks of the position source; public so that any source can drive them.
    void receivePositions(const QList<Coordinate> &locations);
    void receiveFailure(const QString &localizedDescription);

    // The last failure of the position source, until a position comes; empty when none.
    QString lastError() const { return m_lastError; }
    // A failure as lastError() says it, in the reader's words ("위치 서비스가 제때 위치를 찾지
    // 못했습니다."); any other text as it is.
    static QString readerText(const QString &description);

    // The position source to use; nothing for "none available". Tests and the command line
    // replace the default choice.
    using SourceFactory = std::function<QGeoPositionInfoSource *(QObject *parent)>;
    void setSourceFactory(SourceFactory factory);
    static QGeoPositionInfoSource *defaultSource(QObject *parent);

    // A fixed position as the settings hold it, or nothing when the text is not one.
    static std::optional<Coordinate> parseFixedPosition(const QString &text);
    static std::optional<Coordinate> fixedPosition();
    // The newest position the location service gave, as stored for the next start; nothing when
    // none is known.
    static std::optional<Coordinate> storedPosition();
    // Keeps the location service's newest position for the next start.
    static void storePosition(const Coordinate &position);
    // Where to refresh: the given position (when it is a place at all), else the fixed one,
    // else the newest the location service stored; nothing when none is known.
    static std::optional<Coordinate> resolve(const std::optional<Coordinate> &given = std::nullopt);

    // Seconds a source may take for a first fix before that counts as a failure.
    static constexpr int kFirstFixTimeoutMs = 30000;

signals:
    // A position update: the newest coordinate of the update, or nothing when it carried none.
    void positionUpdated(const std::optional<sorvel::Coordinate> &position);
    // The position source failed (its description, as logged), or a position came ("").
    void errorChanged(const QString &description);

private:
    PositionService() = default;
    void attach(QGeoPositionInfoSource *source);
    static QString describe(QGeoPositionInfoSource::Error error);

    QPointer<QGeoPositionInfoSource> m_source;
    SourceFactory m_factory;
    bool m_updating = false;
    QString m_lastError;
};

} // namespace sorvel
