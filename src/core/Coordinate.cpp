// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Coordinate.h"

#include "core/NumberText.h"

#include <QRegularExpression>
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

namespace {

// Two decimal numbers, each perhaps with a degree sign and a hemisphere letter, apart by a
// comma, a semicolon or blanks.
const QRegularExpression &pairPattern()
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^\s*([+-]?\d{1,3}(?:\.\d+)?)\s*[°º]?\s*([NSEWnsew])?\s*(?:[,;]\s*|\s+)([+-]?\d{1,3}(?:\.\d+)?)\s*[°º]?\s*([NSEWnsew])?\s*$)"));
    return pattern;
}

bool isLatitudeLetter(QChar letter)
{
    return letter.toUpper() == QLatin1Char('N') || letter.toUpper() == QLatin1Char('S');
}

} // namespace

std::variant<Coordinate, CoordinateProblem> readCoordinate(const QString &pair)
{
    const QRegularExpressionMatch match = pairPattern().match(pair);
    if (!match.hasMatch())
        return CoordinateProblem::NotNumbers;
    QString first = match.captured(1), second = match.captured(3);
    const QString firstLetter = match.captured(2), secondLetter = match.captured(4);
    if (!firstLetter.isEmpty() || !secondLetter.isEmpty()) {
        // With letters, both carry one, one of each axis, and a sign is not given twice.
        if (firstLetter.isEmpty() || secondLetter.isEmpty() || isLatitudeLetter(firstLetter[0]) == isLatitudeLetter(secondLetter[0])
            || first.startsWith(QLatin1Char('-')) || second.startsWith(QLatin1Char('-')))
            return CoordinateProblem::NotNumbers;
        const auto signedBy = [](const QString &number, QChar letter) {
            const QChar upper = letter.toUpper();
            return upper == QLatin1Char('S') || upper == QLatin1Char('W') ? QLatin1Char('-') + number : number;
        };
        first = signedBy(first, firstLetter[0]);
        second = signedBy(second, secondLetter[0]);
        if (!isLatitudeLetter(firstLetter[0]))
            std::swap(first, second);
        return readCoordinate(first, second);
    }
    const auto position = readCoordinate(first, second);
    if (const auto *problem = std::get_if<CoordinateProblem>(&position); problem && *problem == CoordinateProblem::Latitude) {
        // Only where the other way round is a place the services cover: a pair copied the
        // wrong way, not any number out of range.
        if (isInSouthKorea({second.toDouble(), first.toDouble()}))
            return CoordinateProblem::Swapped;
    }
    return position;
}

QString coordinateText(const Coordinate &coordinate, QStringView separator)
{
    return decimalText(coordinate.latitude) + separator.toString() + decimalText(coordinate.longitude);
}

bool looksLikeCoordinate(const QString &text)
{
    return pairPattern().match(text).hasMatch();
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
