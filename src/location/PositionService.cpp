#include "location/PositionService.h"

#include "core/Log.h"
#include "core/SettingsStore.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QVariantList>


namespace sorvel {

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
        return QStringLiteral("The application is not allowed to use the location service.");
    case QGeoPositionInfoSource::ClosedError:
        return QStringLiteral("The location service was closed.");
    case QGeoPositionInfoSource::UpdateTimeoutError:
        return QStringLiteral("The location service found no position in time.");
    case QGeoPositionInfoSource::UnknownSourceError:
    case QGeoPositionInfoSource::NoError:
        break;
    }
    return QStringLiteral("The location service failed.");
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
            receiveFailure(QStringLiteral("No location service is available; set a fixed position in the settings."));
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
    const Coordinate stored{SettingsStore::shared().doubleValue(SV_COORDINATE_LATITUDE_KEY),
                            SettingsStore::shared().doubleValue(SV_COORDINATE_LONGITUDE_KEY)};
    return isKnownPosition(stored) ? std::optional<Coordinate>(stored) : std::nullopt;
}

} // namespace sorvel
