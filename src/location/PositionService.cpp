// SPDX-License-Identifier: GPL-3.0-or-later
#include "location/PositionService.h"

#include "core/Log.h"
#include "core/SettingsStore.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QVariantList>


namespace sorvel {

namespace {

// Why the position source failed: as the log says it (kept as it is), and as the reader is told.
struct Reason {
    const char *logged;
    const char *shown;
};
constexpr Reason kNotAllowed{"The application is not allowed to use the location service.",
                             QT_TRANSLATE_NOOP("PositionService", "위치 서비스 사용이 허락되지 않았습니다.")};
constexpr Reason kClosed{"The location service was closed.", QT_TRANSLATE_NOOP("PositionService", "위치 서비스가 닫혔습니다.")};
constexpr Reason kNoFix{"The location service found no position in time.",
                        QT_TRANSLATE_NOOP("PositionService", "위치 서비스가 제때 위치를 찾지 못했습니다.")};
constexpr Reason kFailed{"The location service failed.", QT_TRANSLATE_NOOP("PositionService", "위치 서비스가 실패했습니다.")};
constexpr Reason kNone{"No location service is available; set a fixed position in the settings.",
                       QT_TRANSLATE_NOOP("PositionService", "이 컴퓨터에는 위치 서비스가 없습니다.")};
constexpr Reason kReasons[] = {kNotAllowed, kClosed, kNoFix, kFailed, kNone};

} // namespace

QString PositionService::readerText(const QString &description)
{
    for (const Reason &reason : kReasons) {
        if (description == QLatin1String(reason.logged))
            return QCoreApplication::translate("PositionService", reason.shown);
    }
    return description;
}

PositionService &PositionService::shared()
{
    static PositionService *instance = [] {
        auto *location = new PositionService;
        location->moveToThread(QCoreApplication::instance()->thread());
        return location;
    }();
    return *instance;
}

std::optional<Coordinate> PositionService::parseFixedPosition(const QString &text)
{
    const auto position = readCoordinate(text);
    if (const auto *coordinate = std::get_if<Coordinate>(&position))
        return *coordinate;
    return std::nullopt;
}

std::optional<Coordinate> PositionService::fixedPosition()
{
    const auto text = SettingsStore::shared().textValue(SV_LOCATION_FIXED_KEY);
    return text ? parseFixedPosition(*text) : std::nullopt;
}

QGeoPositionInfoSource *PositionService::defaultSource(QObject *parent)
{
    const QString track = qEnvironmentVariable("SORVEL_NMEA_TRACK");
    if (!track.isEmpty()) {
        if (!QFileInfo::exists(track))
            return nullptr;
        return QGeoPositionInfoSource::createSource(QStringLiteral("nmea"),
                                                    {{QStringLiteral("nmea.source"), QFileInfo(track).absoluteFilePath()}},
                                                    parent);
    }
    return QGeoPositionInfoSource::createDefaultSource(parent);
}

void PositionService::setSourceFactory(SourceFactory factory)
{
    m_updating = false;
    delete m_source;
    m_factory = std::move(factory);
}

QString PositionService::describe(QGeoPositionInfoSource::Error error)
{
    switch (error) {
    case QGeoPositionInfoSource::AccessError:
        return QLatin1String(kNotAllowed.logged);
    case QGeoPositionInfoSource::ClosedError:
        return QLatin1String(kClosed.logged);
    case QGeoPositionInfoSource::UpdateTimeoutError:
        return QLatin1String(kNoFix.logged);
    case QGeoPositionInfoSource::UnknownSourceError:
    case QGeoPositionInfoSource::NoError:
        break;
    }
    return QLatin1String(kFailed.logged);
}

void PositionService::attach(QGeoPositionInfoSource *source)
{
    m_source = source;
    source->setPreferredPositioningMethods(QGeoPositionInfoSource::AllPositioningMethods);
    connect(source, &QGeoPositionInfoSource::positionUpdated, this, [this](const QGeoPositionInfo &info) {
        if (!m_updating)
            return;
        QList<Coordinate> locations;
        if (info.isValid())
            locations.append({info.coordinate().latitude(), info.coordinate().longitude()});
        receivePositions(locations);
    });
    connect(source, &QGeoPositionInfoSource::errorOccurred, this, [this](QGeoPositionInfoSource::Error error) {
        if (m_updating)
            receiveFailure(describe(error));
    });
}

void PositionService::start()
{
    SV_INFO("[CocoaLocation] Action, Starting get CoreLocation.");
    m_updating = true;
    if (const auto fixed = fixedPosition()) {
        receivePositions({*fixed});
        return;
    }
    if (!m_source) {
        QGeoPositionInfoSource *source = m_factory ? m_factory(this) : defaultSource(this);
        if (!source) {
            receiveFailure(QLatin1String(kNone.logged));
            return;
        }
        attach(source);
    }
    m_source->startUpdates();
    // Some sources stay silent without a fix; asking once with a time-out turns that into a failure line.
    if (m_updating && m_source)
        m_source->requestUpdate(kFirstFixTimeoutMs);
}

void PositionService::stop()
{
    SV_INFO("[CocoaLocation] Action, Stoping get CoreLocation.");
    m_updating = false;
    if (m_source)
        m_source->stopUpdates();
}

void PositionService::receivePositions(const QList<Coordinate> &locations)
{
    SV_INFO("[CocoaLocation] Action, Update CoreLocation.");
    if (!locations.isEmpty() && !m_lastError.isEmpty()) {
        m_lastError.clear();
        emit errorChanged(m_lastError);
    }
    emit positionUpdated(locations.isEmpty() ? std::nullopt : std::optional<Coordinate>(locations.last()));
}

void PositionService::receiveFailure(const QString &localizedDescription)
{
    SV_ERROR(localizedDescription);
    m_lastError = localizedDescription;
    emit errorChanged(m_lastError);
}

std::optional<Coordinate> PositionService::resolve(const std::optional<Coordinate> &given)
{
    if (given)
        return isKnownPosition(*given) ? given : std::nullopt;
    if (const auto fixed = fixedPosition())
        return fixed;
    return storedPosition();
}

std::optional<Coordinate> PositionService::storedPosition()
{
    const Coordinate stored{SettingsStore::shared().doubleValue(SV_COORDINATE_LATITUDE_KEY),
                            SettingsStore::shared().doubleValue(SV_COORDINATE_LONGITUDE_KEY)};
    return isKnownPosition(stored) ? std::optional<Coordinate>(stored) : std::nullopt;
}

void PositionService::storePosition(const Coordinate &position)
{
    SettingsStore::shared().setDouble(SV_COORDINATE_LATITUDE_KEY, position.latitude);
    SettingsStore::shared().setDouble(SV_COORDINATE_LONGITUDE_KEY, position.longitude);
}

} // namespace sorvel
