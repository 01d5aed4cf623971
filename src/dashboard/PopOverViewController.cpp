#include "dashboard/PopOverViewController.h"

#include "core/CommonData.h"
#include "core/Log.h"
#include "core/NumberText.h"
#include "core/ServiceConfig.h"
#include "core/SettingsStore.h"
#include "dashboard/ViewServices.h"
#include "location/CocoaLocation.h"
#include "services/GeographicTransform.h"
#include "services/HttpClient.h"
#include "services/MetalMeasuring.h"
#include "services/MsrstnAcctoRltmMesureDnsty.h"
#include "services/MsrstnInfoInqireSvc.h"
#include "services/TransformAdministrative.h"
#include "services/WaterQualityList.h"
#include "services/XmlReader.h"
#include "dashboard/DustMeasuringDelegate.h"
#include "dashboard/MetalMeasuringDelegate.h"
#include "dashboard/WaterMeasuringDelegate.h"

#include <QRegularExpression>
#include <QVariantList>

#include <algorithm>

namespace sorvel {

const QString PopOverViewController::kNotMeasured = QStringLiteral("해당 정보가 측정되지 않았습니다.");

namespace {

// Runs `work` on the GUI thread's event loop after the current handler, unless the controller
// is gone by then. Until it has run, it counts as pending work for callers that wait for a
// refresh to settle.
template<class Work> void postToMainQueue(PopOverViewController *controller, Work work)
{
    QMetaObject::invokeMethod(
        controller, [token = net::holdPending(), work = std::move(work)]() mutable { work(); }, Qt::QueuedConnection);
}

void logAt(const char *function, spdlog::level::level_enum level, const char *message)
{
    SV_LOG_SITE(level, __FILE__, __LINE__, function, message);
}

} // namespace

PopOverViewController::PopOverViewController(QObject *parent)
    : QObject(parent)
{
}

PopOverViewController::~PopOverViewController()
{
    if (m_observer)
        NotificationCenter::defaultCenter().removeObserver(*m_observer);
}

// --- lifecycle ------------------------------------------------------------------------------

void PopOverViewController::registerNotification()
{
    if (m_observer)
        return;
    QPointer<PopOverViewController> self(this);
    m_observer = NotificationCenter::defaultCenter().addObserver(
        QString::fromLatin1(NOTIFICATION_UPDATE_CORELOCATION), [self](const NotificationCenter::Notification &n) {
            if (self)
                self->receiveCoreLocation(n);
        });
    logAt("viewDidLoad()", spdlog::level::info, "[PopOverViewController] Success, Register NotificationCenter.");
}

void PopOverViewController::unregisterNotification()
{
    if (m_observer) {
        NotificationCenter::defaultCenter().removeObserver(*m_observer);
        m_observer.reset();
    }
    logAt("viewDidDisappear()", spdlog::level::info, "[PopOverViewController] Success, UnRegister NotificationCenter.");
}

void PopOverViewController::startCycle()
{
    registerNotification();
    CocoaLocation::shared().start();
    setRefreshDispatchTimer();
    m_running = true;
}

void PopOverViewController::viewDidLoad()
{
    if (m_loaded)
        return;
    m_loaded = true;
    startCycle();
}

void PopOverViewController::viewWillAppear()
{
    if (!m_loaded) {
        viewDidLoad();
        return;
    }
    if (!m_running)
        startCycle();
}

void PopOverViewController::viewDidDisappear()
{
    if (!m_running)
        return;
    unregisterNotification();
    CocoaLocation::shared().stop();
    if (m_refreshTimer) {
        m_refreshTimer->stop();
        delete m_refreshTimer;
    }
    m_running = false;
}

int PopOverViewController::refreshPeriodMs()
{
    double minutes = SettingsStore::shared().doubleValue(SV_REFRESH_TIME_KEY);
    if (!(minutes > 0.0))
        minutes = 60.0;
    // QTimer takes an int of milliseconds: about 24 days at most.
    return int(std::min(minutes * 60.0 * 1000.0, 2147483647.0));
}

void PopOverViewController::setRefreshDispatchTimer()
{
    if (m_refreshTimer) {
        m_refreshTimer->stop();
        delete m_refreshTimer;
    }
    auto *timer = new QTimer(this);
    // Whole-second accuracy is plenty for a period of minutes and lets the system batch wake-ups.
    timer->setTimerType(Qt::VeryCoarseTimer);
    timer->setInterval(refreshPeriodMs());
    m_refreshTimer = timer;
    logAt("setRefreshDispatchTimer()", spdlog::level::info, "[PopOverViewController] Success, Create DispatchSourceTimer.");
    const auto fire = [self = QPointer<PopOverViewController>(this)] {
        if (!self)
            return;
        self->requestTodayInformation();
        logAt("setRefreshDispatchTimer()", spdlog::level::info, "[PopOverViewController] Action, Refresh Sorvel Data.");
    };
    connect(timer, &QTimer::timeout, this, fire);
    timer->start();
    // The first firing is now (and counts as pending work until it has started its requests).
    QMetaObject::invokeMethod(timer, [fire, token = net::holdPending()] { fire(); }, Qt::QueuedConnection);
}

void PopOverViewController::receiveCoreLocation(const NotificationCenter::Notification &notification)
{
    const QString key = QString::fromLatin1(NOTIFICATION_UPDATE_CORELOCATION);
    const QVariant value = notification.userInfo ? notification.userInfo->value(key) : QVariant();
    const QVariantList pair = value.toList();
    bool okLat = false, okLon = false;
    const double latitude = pair.size() == 2 ? pair[0].toDouble(&okLat) : 0.0;
    const double longitude = pair.size() == 2 ? pair[1].toDouble(&okLon) : 0.0;
    if (!okLat || !okLon) {
        logAt("receiveCoreLocation(_:)", spdlog::level::err, "[PopOverViewController] Error, Empty Notification UserInfo Dictionary.");
        return;
    }
    logAt("receiveCoreLocation(_:)", spdlog::level::info, "[PopOverViewController] Action, Receive CoreLocation Notification.");
    SettingsStore::shared().setDouble(SV_COORDINATE_LATITUDE_KEY, latitude);
    SettingsStore::shared().setDouble(SV_COORDINATE_LONGITUDE_KEY, longitude);
}

void PopOverViewController::reloadTodayInformation()
{
    logAt("reloadTodayInformation(_:)", spdlog::level::info, "[PopOverViewController] Action, Reload Today Information.");
    requestTodayInformation();
}

Coordinate PopOverViewController::storedOrGiven(const std::optional<Coordinate> &given) const
{
    if (given)
        return *given;
    return {SettingsStore::shared().doubleValue(SV_COORDINATE_LATITUDE_KEY),
            SettingsStore::shared().doubleValue(SV_COORDINATE_LONGITUDE_KEY)};
}

bool PopOverViewController::requestTodayInformation(std::optional<Coordinate> coordinate)
{
    QPointer<PopOverViewController> self(this);

    TransformRoadAddress::transformCoordinateToRoadAddress(
        CoordinateSystem::WGS84, storedOrGiven(coordinate), [self](TransformRoadAddress::KakaoAKTransformRoadAddress reply) {
            if (!self)
                return;
            postToMainQueue(self, [self, documents = reply.documents] {
                if (self)
                    self->setAddressInformation(documents);
            });
        });

    GeographicTransform::transformGeoGraphic(CoordinateSystem::WGS84, CoordinateSystem::TM, storedOrGiven(coordinate),
                                             [self](GeographicTransform::Geographic reply) {
                                                 if (!self || reply.documents.isEmpty())
                                                     return;
                                                 self->measureAirDust(reply.documents.first().mapX,
                                                                      reply.documents.first().mapY);
                                             });

    const Coordinate area = storedOrGiven(coordinate);
    TransformAdministrative::getTransformAdministrativeAreaCode(
        area.latitude, area.longitude, [self](QList<TransformAdministrative::KakaoAKDocuments> documents) {
            if (!self || documents.isEmpty())
                return;
            self->measureHealthIndex(documents.last().code);
        });

    const Coordinate weather = storedOrGiven(coordinate);
    OpenWeather::getOpenWeather(weather.latitude, weather.longitude, [self](OpenWeather::OpenWeatherResponse reply) {
        if (!self)
            return;
        postToMainQueue(self, [self, reply, notMeasured = kNotMeasured] {
            if (self)
                self->setWeatherInformation(reply, notMeasured);
        });
    });

    measureAirMetal(false);
    measureWaterQuality();
    return true;
}

// --- address and weather --------------------------------------------------------------------

void PopOverViewController::setAddressInformation(const QList<TransformRoadAddress::KakaoAKDocuments> &documents)
{
    const TransformRoadAddress::KakaoAKDocuments *last = documents.isEmpty() ? nullptr : &documents.last();
    const QString road = QStringLiteral("addressRoadLabel");
    const QString admin = QStringLiteral("addressAdminStrativeLabel");
    if (last && last->roadAddress)
        m_model.setText(road, QStringLiteral("📍 도로명주소 - ") + last->roadAddress->addressName);
    else
        m_model.setHidden(road, true);
    if (last && last->address)
        m_model.setText(admin, QStringLiteral("📍 행정주소 - ") + last->address->addressName);
    else
        m_model.setHidden(admin, true);
}

QString PopOverViewController::windDirectionName(qint64 degree)
{
    // Each word covers its range and the whole degrees up to the next range, so the gaps of the
    // table (44, 66, 89, ...) take the following direction and only 0-21, 359 and up and
    // negative values read "N".
    static const std::pair<qint64, const char *> starts[] = {
        {336, "NNW"}, {314, "NW"}, {291, "WNW"}, {269, "W"}, {246, "WSW"}, {224, "SW"}, {201, "SSW"}, {179, "S"},
        {156, "SSE"}, {134, "SE"}, {111, "ESE"}, {89, "E"}, {66, "ENE"}, {44, "NE"}, {22, "NNE"},
    };
    if (degree < 0 || degree >= 359)
        return QStringLiteral("N");
    for (const auto &[start, word] : starts) {
        if (degree >= start)
            return QString::fromLatin1(word);
    }
    return QStringLiteral("N"); // 0 to 21
}

std::optional<QString> PopOverViewController::weatherIconAddress(const QString &icon)
{
    static const QRegularExpression iconCode(QStringLiteral("^[A-Za-z0-9]+$"));
    if (!iconCode.match(icon).hasMatch())
        return std::nullopt;
    return ServiceConfig::current().openWeatherIconBaseUrl + QStringLiteral("/img/wn/") + icon + QStringLiteral("@2x.png");
}

void PopOverViewController::setWeatherInformation(const OpenWeather::OpenWeatherResponse &weather, const QString &notMeasured)
{
    const OpenWeather::OpenWeatherWeather *last = weather.weather.isEmpty() ? nullptr : &weather.weather.last();
    if (last) {
        if (const auto address = weatherIconAddress(last->icon))
            m_model.setWeatherIcon(*address);
    }
    m_model.setText(QStringLiteral("weatherStateLabel"), last ? last->description : QStringLiteral("N/A"));
    m_model.setText(QStringLiteral("weatherTemperatureLabel"), decimalText(weather.main.temp) + QStringLiteral(" \u2103"));
    m_model.setText(QStringLiteral("weatherMinTemperatureLabel"), decimalText(weather.main.tempMin) + QStringLiteral("\u02DA"));
    m_model.setText(QStringLiteral("weatherMaxTemperatureLabel"), decimalText(weather.main.tempMax) + QStringLiteral("\u02DA"));
    const QString hourMinute = QStringLiteral("HH:mm");
    m_model.setText(QStringLiteral("weatherSunRiseLabel"), formatDate(QDateTime::fromSecsSinceEpoch(weather.sys.sunrise), hourMinute));
    m_model.setText(QStringLiteral("weatherSunSetLabel"), formatDate(QDateTime::fromSecsSinceEpoch(weather.sys.sunset), hourMinute));
    m_model.setText(QStringLiteral("weatherHumidityLabel"), decimalText(weather.main.humidity) + QStringLiteral("%"));
    m_model.setText(QStringLiteral("weatherWindLabel"), decimalText(weather.wind.speed) + QStringLiteral("hPa [")
                                                            + windDirectionName(weather.wind.deg) + QStringLiteral("]"));
    const auto precipitation = [&notMeasured](const std::optional<OpenWeather::OpenWeatherRain> &amount) {
        if (!amount || !amount->oneHour)
            return notMeasured;
        return QStringLiteral("1H - ") + decimalText(*amount->oneHour) + QStringLiteral("mm, 3H - ")
               + decimalText(amount->threeHour.value_or(0.0)) + QStringLiteral("mm");
    };
    m_model.setText(QStringLiteral("weatherRainLabel"), precipitation(weather.rain));
    m_model.setText(QStringLiteral("weatherSnowLabel"), precipitation(weather.snow));
}

// --- air quality ----------------------------------------------------------------------------

void PopOverViewController::measureAirDust(double mapX, double mapY)
{
    QPointer<PopOverViewController> self(this);
    // The conversion's x and y cross over again here, so the station service gets x as tmX.
    MsrstnInfoInqireSvc::getNearbyMsrstnList(mapY, mapX, [self](MsrstnInfoInqireSvc::MsrstnResponse reply) {
        if (!self)
            return;
        std::optional<QString> stationName;
        if (!reply.body.items.isEmpty())
            stationName = reply.body.items.first().stationName;
        postToMainQueue(self, [stationName] {
            if (!stationName) {
                logAt("measureAirDust(mapX:mapY:)", spdlog::level::err, "[PopOverViewController] Error, Empty Measure Station Name.");
                return;
            }
            MsrstnAcctoRltmMesureDnsty::getMsrstnAcctoRltmMesureDnsty(
                *stationName, [](MsrstnAcctoRltmMesureDnsty::MsrstnAcctoResponse measurements) {
                    DustMeasuringDelegate::shared().setItems(measurements.body.items);
                });
        });
    });
}

void PopOverViewController::measureAirMetal(bool type)
{
    QPointer<PopOverViewController> self(this);
    const QDateTime previousDay = QDateTime::currentDateTime().addDays(-1);
    if (!previousDay.isValid()) {
        logAt("measureAirMetal(type:)", spdlog::level::err, "[PopOverViewController] Error, Could' get Calendar Date Component.");
        return;
    }
    // Today's values are asked for only once the previous day's averages are in.
    MetalMeasuring::measuringMetalAir(previousDay, type, [self, type](MetalMeasuring::MetalMeasuringResponse reply) {
        MetalMeasuringDelegate::shared().setPreviousMetalAverage(reply.metalService.item);
        if (!self)
            return;
        postToMainQueue(self, [self, type] {
            MetalMeasuring::measuringMetalAir(QDateTime::currentDateTime(), type,
                                              [self](MetalMeasuring::MetalMeasuringResponse today) {
                                                  if (!self)
                                                      return;
                                                  QList<MetalMeasuring::MetalMeasuringItem> items = today.metalService.item;
                                                  std::reverse(items.begin(), items.end());
                                                  MetalMeasuringDelegate::shared().setItems(items);
                                              });
        });
    });
}

// --- health indices -------------------------------------------------------------------------

std::pair<QString, StatusDot> PopOverViewController::foodPoisoningLevel(qint64 value)
{
    if (value > 85)
        return {QStringLiteral("위험"), StatusDot::Unavailable};
    if (value > 70)
        return {QStringLiteral("경고"), StatusDot::PartiallyAvailable};
    if (value > 54)
        return {QStringLiteral("주의"), StatusDot::None};
    return {QStringLiteral("관심"), StatusDot::Available};
}

std::pair<QString, StatusDot> PopOverViewController::commonColdLevel(qint64 value)
{
    switch (value) {
    case 1: return {QStringLiteral("보통"), StatusDot::None};
    case 2: return {QStringLiteral("높음"), StatusDot::PartiallyAvailable};
    case 3: return {QStringLiteral("매우높음"), StatusDot::Unavailable};
    default: return {QStringLiteral("낮음"), StatusDot::Available};
    }
}

void PopOverViewController::measureHealthIndex(const QString &areaCode)
{
    QPointer<PopOverViewController> self(this);
    CommonCold::getFoodPoisoningIdx(areaCode, QDateTime::currentDateTime(), [self](health::Response reply) {
        if (self)
            self->setHealthIndexInformation(reply, HealthIndex::CommonCold);
    });
    FoodPoisoning::getFoodPoisoningIdx(areaCode, QDateTime::currentDateTime(), [self](health::Response reply) {
        if (self)
            self->setHealthIndexInformation(reply, HealthIndex::FoodPoisoning);
    });
}

void PopOverViewController::setHealthIndexInformation(const health::Response &reply, HealthIndex index)
{
    const auto &entries = reply.response.body.items.item;
    if (entries.isEmpty())
        return;
    const auto level = index == HealthIndex::FoodPoisoning ? foodPoisoningLevel : commonColdLevel;
    const QString prefix = index == HealthIndex::FoodPoisoning ? QStringLiteral("foodPoisoning") : QStringLiteral("commonCold");
    const health::Attribute &first = entries.first();
    const struct {
        const char *day;
        const char *dayPrefix;
        const QString &value;
    } days[] = {
        {"Today", "[오늘] ", first.today},
        {"Tomorrow", "[내일] ", first.tomorrow},
        {"After", "[모레] ", first.theDayAfterTomorrow},
    };
    for (const auto &day : days) {
        const auto [name, dot] = level(xml::readInteger(day.value).value_or(0));
        m_model.setText(prefix + QLatin1String(day.day) + QStringLiteral("Label"), QString::fromUtf8(day.dayPrefix) + name);
    }
    for (const auto &day : days) {
        const auto [name, dot] = level(xml::readInteger(day.value).value_or(0));
        m_model.setImage(prefix + QLatin1String(day.day) + QStringLiteral("ImageView"), dot);
    }
}

// --- water ----------------------------------------------------------------------------------

void PopOverViewController::measureWaterQuality()
{
    const qint64 fcode = SettingsStore::shared().integerValue(SV_STATION_WATER_DEFAULT_KEY);
    const QDateTime now = QDateTime::currentDateTime();
    WaterQualityList::getWaterQualityList(now, now, fcode, [](WaterQualityList::WaterQualityListResponse reply) {
        WaterMeasuringDelegate::shared().setItems(reply.body.items);
    });
}

// --- detail screens -------------------------------------------------------------------------

std::optional<PopOverViewController::DetailKind> PopOverViewController::detailKind(int tag)
{
    switch (tag) {
    case 1000: return DetailKind::FoodPoisoning;
    case 2000: return DetailKind::CommonCold;
    case 3000: return DetailKind::HeavyMetalChart;
    case 4000: return DetailKind::AirPollutionChart;
    default:
        logAt("showAdditionInfoAction(_:)", spdlog::level::err, "[PopOverViewController] Error, Invaild NSButton Tag.");
        return std::nullopt;
    }
}

QString PopOverViewController::detailIdentifier(DetailKind kind)
{
    return kind == DetailKind::FoodPoisoning || kind == DetailKind::CommonCold
               ? QStringLiteral("AdditionInformationViewController")
               : QStringLiteral("AdditionChartViewController");
}

QList<QPointF> PopOverViewController::leadSeries()
{
    return MetalMeasuringDelegate::shared().stationSeries(getMeasureMetalStationCode());
}

} // namespace sorvel
