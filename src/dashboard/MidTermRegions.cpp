// SPDX-License-Identifier: GPL-3.0-or-later
// The mid-term forecast's regions as data: the land regions by the air forecast's region names,
// and the temperature cities with their positions (from the service's forecast-zone list).
// A region the service adds or renames is a line here.
#include "dashboard/MidTermRegions.h"

#include "dashboard/ForecastRegion.h"
#include "dashboard/RequestRhythm.h"

#include <limits>

namespace sorvel::weather {
namespace {

struct Land {
    const char *region; // the air forecast's region name (outlook::forecastRegion)
    const char *code;
};

constexpr Land kLand[] = {
    {"서울", "11B00000"}, {"인천", "11B00000"}, {"경기북부", "11B00000"}, {"경기남부", "11B00000"},
    {"영서", "11D10000"}, {"영동", "11D20000"},
    {"대전", "11C20000"}, {"세종", "11C20000"}, {"충남", "11C20000"}, {"충북", "11C10000"},
    {"광주", "11F20000"}, {"전남", "11F20000"}, {"전북", "11F10000"},
    {"대구", "11H10000"}, {"경북", "11H10000"}, {"부산", "11H20000"}, {"울산", "11H20000"}, {"경남", "11H20000"},
    {"제주", "11G00000"},
};

struct City {
    const char *name;
    double latitude;
    double longitude;
    const char *code;
    const char *land; // the land region it lies in
};

constexpr City kCities[] = {
    {"서울", 37.57, 126.98, "11B10101", "11B00000"}, {"인천", 37.46, 126.71, "11B20201", "11B00000"},
    {"수원", 37.26, 127.03, "11B20601", "11B00000"}, {"파주", 37.76, 126.78, "11B20305", "11B00000"},
    {"이천", 37.27, 127.44, "11B20701", "11B00000"}, {"평택", 36.99, 127.09, "11B20606", "11B00000"},
    {"춘천", 37.88, 127.73, "11D10301", "11D10000"}, {"원주", 37.34, 127.92, "11D10401", "11D10000"},
    {"강릉", 37.75, 128.88, "11D20501", "11D20000"}, {"속초", 38.21, 128.59, "11D20401", "11D20000"},
    {"대전", 36.35, 127.38, "11C20401", "11C20000"}, {"세종", 36.48, 127.29, "11C20404", "11C20000"},
    {"홍성", 36.60, 126.66, "11C20104", "11C20000"}, {"서산", 36.78, 126.45, "11C20101", "11C20000"},
    {"천안", 36.81, 127.11, "11C20301", "11C20000"}, {"청주", 36.64, 127.49, "11C10301", "11C10000"},
    {"충주", 36.99, 127.93, "11C10101", "11C10000"}, {"광주", 35.16, 126.85, "11F20501", "11F20000"},
    {"목포", 34.81, 126.39, "21F20801", "11F20000"}, {"여수", 34.76, 127.66, "11F20401", "11F20000"},
    {"전주", 35.82, 127.15, "11F10201", "11F10000"}, {"군산", 35.97, 126.74, "21F10501", "11F10000"},
    {"대구", 35.87, 128.60, "11H10701", "11H10000"}, {"안동", 36.57, 128.73, "11H10501", "11H10000"},
    {"포항", 36.02, 129.34, "11H10201", "11H10000"}, {"울릉", 37.48, 130.90, "11E00101", "11H10000"},
    {"부산", 35.18, 129.08, "11H20201", "11H20000"}, {"울산", 35.54, 129.31, "11H20101", "11H20000"},
    {"창원", 35.23, 128.68, "11H20301", "11H20000"}, {"진주", 35.18, 128.11, "11H20701", "11H20000"},
    {"통영", 34.85, 128.43, "11H20401", "11H20000"}, {"제주", 33.50, 126.53, "11G00201", "11G00000"},
    {"서귀포", 33.25, 126.56, "11G00401", "11G00000"},
};

} // namespace

std::optional<MidTermRegion> midTermRegion(const QString &province, const QString &city, const std::optional<Coordinate> &position)
{
    const auto region = outlook::forecastRegion(province, city);
    if (!region)
        return std::nullopt;
    const char *land = nullptr;
    for (const Land &entry : kLand) {
        if (region->daily == QString::fromUtf8(entry.region))
            land = entry.code;
    }
    if (!land)
        return std::nullopt;
    // The nearest city of the land region (Ulleung's own, off the coast, only when it is nearest).
    const City *best = nullptr;
    double nearest = std::numeric_limits<double>::max();
    for (const City &c : kCities) {
        if (qstrcmp(c.land, land) != 0)
            continue;
        const double km = position ? rhythm::metresBetween(*position, Coordinate{c.latitude, c.longitude}) : 0.0;
        if (!best || km < nearest) {
            best = &c;
            nearest = km;
        }
    }
    if (!best)
        return std::nullopt;
    return MidTermRegion{QString::fromLatin1(land), QString::fromLatin1(best->code), QString::fromUtf8(best->name)};
}

} // namespace sorvel::weather
