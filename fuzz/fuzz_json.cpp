// SPDX-License-Identifier: GPL-3.0-or-later
// The strict JSON reader behind every JSON client: one input, decoded as each reply record.
#include "FuzzSupport.h"

#include "services/Earthquakes.h"
#include "services/GeographicTransform.h"
#include "services/HealthWeatherIndex.h"
#include "services/MetalMeasuring.h"
#include "services/MidTermForecast.h"
#include "services/OpenWeather.h"
#include "services/TransformAdministrative.h"
#include "services/TransformRoadAddress.h"
#include "services/Typhoons.h"
#include "services/WaterFcltyList.h"
#include "services/WaterQualityList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace sorvel;
    const QJsonValue value = fuzz::json(fuzz::bytes(data, size));
    QString error;
    OpenWeather::decodeReply(value, &error);
    GeographicTransform::decodeReply(value, &error);
    TransformAdministrative::decodeReply(value, &error);
    TransformRoadAddress::decodeReply(value, &error);
    MetalMeasuring::decodeReply(value, &error);
    health::decodeReply(value, &error);
    WaterFcltyList::decodeReply(value, &error);
    WaterQualityList::decodeReply(value, &error);
    midterm::decodeReply(midterm::Operation::Land, value, &error);
    midterm::decodeReply(midterm::Operation::Temperature, value, &error);
    if (const auto quakes = quakes::decodeReply(value, &error))
        quakes::latestReports(quakes->items);
    if (const auto typhoons = typhoons::decodeReply(value, &error))
        typhoons::latestBulletins(typhoons->items);
    typhoons::decodeTrack(value, &error);
    return 0;
}
