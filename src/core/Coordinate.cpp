#include "core/Coordinate.h"

#include <QStringList>

#include <cmath>

namespace sorvel {

std::variant<Coordinate, CoordinateProblem> readCoordinate(const QString &latitude, const QString &longitude)
{
    bool okLat = false, okLon = false;
    const double lat = latitude.trimmed().toDouble(&okLat);
    const double lon = longitude.trimmed().toDouble(&okLon);
    if (!okLat || !okLon || !std::isfinite(lat) || !std::isfinite(lon))
        return CoordinateProblem::NotNumbers;
    if (std::fabs(lat) > 90.0)
        return CoordinateProblem::Latitude;
    if (std::fabs(lon) > 180.0)
        return CoordinateProblem::Longitude;
    if (lat == 0.0 && lon == 0.0)
        return CoordinateProblem::Unset;
    return Coordinate{lat, lon};
}

std::variant<Coordinate, CoordinateProblem> readCoordinate(const QString &pair)
{
    const QStringList parts = pair.split(QLatin1Char(','));
    if (parts.size() != 2)
        return CoordinateProblem::NotNumbers;
    return readCoordinate(parts[0], parts[1]);
}

bool isKnownPosition(const Coordinate &coordinate)
{
    return std::isfinite(coordinate.latitude) && std::isfinite(coordinate.longitude) && std::abs(coordinate.latitude) <= 90.0
           && std::abs(coordinate.longitude) <= 180.0 && !(coordinate.latitude == 0.0 && coordinate.longitude == 0.0);
}

bool isInSouthKorea(const Coordinate &coordinate)
{
    return coordinate.latitude >= 33.0 && coordinate.latitude <= 39.0 && coordinate.longitude >= 124.0
           && coordinate.longitude <= 132.0;
}

} // namespace sorvel
