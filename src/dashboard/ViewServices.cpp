#include "dashboard/ViewServices.h"

#include "core/CommonData.h"
#include "core/Log.h"
#include "core/SettingsStore.h"

#include <cmath>

namespace sorvel {

MetalMeasuring::MeasuringStation getMeasureMetalStationCode()
{
    const qint64 code = SettingsStore::shared().integerValue(SV_STATION_AIR_DEFAULT_KEY);
    if (const auto station = MetalMeasuring::station(code))
        return *station;
    SV_LOG_SITE(spdlog::level::err, __FILE__, __LINE__, "getMeasureMetalStationCode()",
                "[BaseViewController] Error, Empty Measure Air Metal Station Code.");
    return *MetalMeasuring::station(qint64(settingDefault(SV_STATION_AIR_DEFAULT_KEY)));
}

QString transformTimeInterval(double value)
{
    return formatDate(QDateTime::fromMSecsSinceEpoch(qint64(std::llround(value * 1000.0))), QStringLiteral("HH:mm"));
}

} // namespace sorvel
