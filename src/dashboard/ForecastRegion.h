// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Where a place lies in AirKorea's forecast and advisory regions, from the province and city of
// its address (Kakao's region_1depth_name and region_2depth_name), in one table.
namespace sorvel::outlook {

struct ForecastRegion {
    QString daily;    // the daily forecast's region: "서울", "경기북부", "영서", …
    QString weekly;   // the weekly forecast's: the same, but 강원영서 and 강원영동
    QString district; // the advisories' districtName: "서울", "경기", "강원", …
};

// The region of a province ("서울특별시", "경기도", "강원특별자치도", …) and city ("고양시 일산동구");
// nothing for a province that is none of Korea's (or empty).
std::optional<ForecastRegion> forecastRegion(const QString &province, const QString &city);
// The region of a daily forecast name chosen in the settings; nothing for an unknown name.
std::optional<ForecastRegion> forecastRegionNamed(const QString &daily);
// The nineteen daily forecast regions, in the service's order.
const QStringList &forecastRegionNames();
// A region's or province's name as the services write it ("서울", "경기북부", "강원"), in the
// reader's language ("Seoul", "Northern Gyeonggi", "Gangwon"); an unknown one as given.
QString regionText(const QString &name);

} // namespace sorvel::outlook
