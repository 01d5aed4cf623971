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
    return Coordinate{lat, lon};
}

std::variant<Coordinate, CoordinateProblem> readCoordinate(const QString &pair)
{
    const QStringList parts = pair.split(QLatin1Char(','));
    if (parts.size() != 2)
        return CoordinateProblem::NotNumbers;
    return readCoordinate(parts[0], parts[1]);
}

} // namespace sorvel
