#include "dashboard/PopOverViewController.h"

#include "core/Clock.h"
#include "core/CommonData.h"
#include "core/Log.h"
#include "core/SettingsStore.h"
#include "dashboard/Sections.h"
#include "dashboard/ViewServices.h"
#include "location/CocoaLocation.h"
#include "services/GeographicTransform.h"
#include "services/HttpClient.h"
#include "services/MetalMeasuring.h"
#include "services/MsrstnAcctoRltmMesureDnsty.h"
#include "services/MsrstnInfoInqireSvc.h"
#include "services/TransformAdministrative.h"
#include "services/WaterQualityList.h"
#include "dashboard/DustMeasuringDelegate.h"
#include "dashboard/MetalMeasuringDelegate.h"
#include "dashboard/WaterMeasuringDelegate.h"

#include <QVariantList>

#include <algorithm>

namespace sorvel {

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
    connect(&services::FailureCenter::instance(), &services::FailureCenter::failed, this,
            &PopOverViewController::receiveFailure);
}

void PopOverViewController::receiveFailure(const services::Failure &failure)
{
    m_failures.append(failure);
    if (const auto index = sections::healthIndexOf(failure); index && services::isWithdrawn(failure)) {
        m_healthWithdrawnOn.insert(int(*index), Clock::today());
        sections::setHealthIndexWithdrawn(m_model, *index);
    }
    if (failure.kind == services::Failure::Kind::MissingKey)
        m_model.setNotice(sections::missingKeyNotice(m_failures));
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
        minutes = settingDefault(SV_REFRESH_TIME_KEY);
    // A period of seconds would ask every provider many times a minute: what is stored is read
    // within the bounds, and left as it is.
    minutes = std::clamp(minutes, kMinimumRefreshMinutes, kMaximumRefreshMinutes);
    return int(minutes * 60.0 * 1000.0);
}

bool PopOverViewController::isRefreshing() const
{
    return !m_refreshInFlight.expired();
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
        // Never two timed refreshes at once: one whose replies are still coming is left to end.
        if (self->isRefreshing()) {
            logAt("setRefreshDispatchTimer()", spdlog::level::info,
                  "[PopOverViewController] Action, Skip Refresh, The Last One Is Still Running.");
            return;
        }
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
    // The failures of this refresh: a key that was missing last time and is set now no longer
    // shows in the notice. The calls below report a missing key before they return.
    m_failures.clear();
    m_model.setNotice(QString());
    // Held by every reply handler of this refresh, including the chains that follow.
    const auto token = std::make_shared<int>(0);
    m_refreshInFlight = token;

    TransformRoadAddress::transformCoordinateToRoadAddress(
        CoordinateSystem::WGS84, storedOrGiven(coordinate), [self, token](TransformRoadAddress::KakaoAKTransformRoadAddress reply) {
            if (!self)
                return;
            postToMainQueue(self, [self, token, documents = reply.documents] {
                if (self)
                    self->setAddressInformation(documents);
            });
        });

    GeographicTransform::transformGeoGraphic(CoordinateSystem::WGS84, CoordinateSystem::TM, storedOrGiven(coordinate),
                                             [self, token](GeographicTransform::Geographic reply) {
                                                 if (!self || reply.documents.isEmpty())
                                                     return;
                                                 self->measureAirDust(reply.documents.first().mapX,
                                                                      reply.documents.first().mapY);
                                             });

    const Coordinate area = storedOrGiven(coordinate);
    TransformAdministrative::getTransformAdministrativeAreaCode(
        area.latitude, area.longitude, [self, token](QList<TransformAdministrative::KakaoAKDocuments> documents) {
            if (!self || documents.isEmpty())
                return;
            self->measureHealthIndex(documents.last().code);
        });

    const Coordinate weather = storedOrGiven(coordinate);
    OpenWeather::getOpenWeather(weather.latitude, weather.longitude, [self, token](OpenWeather::OpenWeatherResponse reply) {
        if (!self)
            return;
        postToMainQueue(self, [self, token, reply, notMeasured = sections::kNotMeasured] {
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
    sections::setAddressInformation(m_model, documents);
}

void PopOverViewController::setWeatherInformation(const OpenWeather::OpenWeatherResponse &weather, const QString &notMeasured)
{
    sections::setWeatherInformation(m_model, weather, notMeasured);
}

// --- air quality ----------------------------------------------------------------------------

void PopOverViewController::measureAirDust(double mapX, double mapY)
{
    QPointer<PopOverViewController> self(this);
    const auto token = m_refreshInFlight.lock();
    // The conversion's x and y cross over again here, so the station service gets x as tmX.
    MsrstnInfoInqireSvc::getNearbyMsrstnList(mapY, mapX, [self, token](MsrstnInfoInqireSvc::MsrstnResponse reply) {
        if (!self)
            return;
        std::optional<QString> stationName;
        if (!reply.body.items.isEmpty())
            stationName = reply.body.items.first().stationName;
        postToMainQueue(self, [stationName, token] {
            if (!stationName) {
                static constexpr const char *line = "[PopOverViewController] Error, Empty Measure Station Name.";
                logAt("measureAirDust(mapX:mapY:)", spdlog::level::err, line);
                services::report({services::Failure::Kind::Provider, QStringLiteral("MsrstnInfoInqireSvc"),
                                  QStringLiteral("getNearbyMsrstnList(tmX:tmY:handler:)"),
                                  QStringLiteral("no measuring station in the reply"), QString::fromUtf8(line), {}, QStringLiteral("3"), {}});
                return;
            }
            MsrstnAcctoRltmMesureDnsty::getMsrstnAcctoRltmMesureDnsty(
                *stationName, [token](MsrstnAcctoRltmMesureDnsty::MsrstnAcctoResponse measurements) {
                    DustMeasuringDelegate::shared().setItems(measurements.body.items);
                });
        });
    });
}

void PopOverViewController::measureAirMetal(bool type)
{
    QPointer<PopOverViewController> self(this);
    const QDateTime previousDay = Clock::now().addDays(-1);
    if (!previousDay.isValid()) {
        logAt("measureAirMetal(type:)", spdlog::level::err, "[PopOverViewController] Error, Could' get Calendar Date Component.");
        return;
    }
    const auto token = m_refreshInFlight.lock();
    // Today's values are asked for once the previous day's reply has been handled. When that
    // failed, today's rows still come, graded with the empty dot (the failure is on record).
    const auto today = [self, type, token] {
        MetalMeasuring::measuringMetalAir(Clock::now(), type, [self, token](MetalMeasuring::MetalMeasuringResponse reply) {
            if (!self)
                return;
            QList<MetalMeasuring::MetalMeasuringItem> items = reply.metalService.item;
            std::reverse(items.begin(), items.end());
            MetalMeasuringDelegate::shared().setItems(items);
        });
    };
    MetalMeasuring::measuringMetalAir(
        previousDay, type,
        [self, today](MetalMeasuring::MetalMeasuringResponse reply) {
            MetalMeasuringDelegate::shared().setPreviousMetalAverage(reply.metalService.item);
            if (self)
                postToMainQueue(self, today);
        },
        [self, today] {
            MetalMeasuringDelegate::shared().setPreviousMetalAverageUnavailable();
            if (self)
                postToMainQueue(self, today);
        });
}

// --- health indices -------------------------------------------------------------------------

void PopOverViewController::measureHealthIndex(const QString &areaCode)
{
    QPointer<PopOverViewController> self(this);
    const auto token = m_refreshInFlight.lock();
    // An index whose service said today that it is withdrawn is not asked again before tomorrow.
    if (!isHealthIndexWithdrawnToday(HealthIndex::CommonCold)) {
        CommonCold::getFoodPoisoningIdx(areaCode, Clock::now(), [self, token](health::Response reply) {
            if (self)
                self->setHealthIndexInformation(reply, HealthIndex::CommonCold);
        });
    }
    if (!isHealthIndexWithdrawnToday(HealthIndex::FoodPoisoning)) {
        FoodPoisoning::getFoodPoisoningIdx(areaCode, Clock::now(), [self, token](health::Response reply) {
            if (self)
                self->setHealthIndexInformation(reply, HealthIndex::FoodPoisoning);
        });
    }
}

bool PopOverViewController::isHealthIndexWithdrawnToday(HealthIndex index) const
{
    return m_healthWithdrawnOn.value(int(index)) == Clock::today();
}

void PopOverViewController::setHealthIndexInformation(const health::Response &reply, HealthIndex index)
{
    sections::setHealthIndexInformation(m_model, reply, index);
}

// --- water ----------------------------------------------------------------------------------

void PopOverViewController::measureWaterQuality()
{
    const qint64 fcode = SettingsStore::shared().integerValue(SV_STATION_WATER_DEFAULT_KEY);
    const QDateTime now = Clock::now();
    WaterQualityList::getWaterQualityList(now, now, fcode, [token = m_refreshInFlight.lock()](WaterQualityList::WaterQualityListResponse reply) {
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
    return sections::heavyMetalChart().lines.first().points;
}

std::optional<sections::Chart> PopOverViewController::chart(DetailKind kind)
{
    switch (kind) {
    case DetailKind::HeavyMetalChart: return sections::heavyMetalChart();
    case DetailKind::AirPollutionChart: return sections::airPollutionChart();
    case DetailKind::FoodPoisoning:
    case DetailKind::CommonCold: break;
    }
    return std::nullopt;
}

} // namespace sorvel
