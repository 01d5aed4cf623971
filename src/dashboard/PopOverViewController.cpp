#include "dashboard/PopOverViewController.h"

#include "core/Clock.h"
#include "core/CommonData.h"
#include "core/ServiceConfig.h"
#include "core/Log.h"
#include "core/SettingsStore.h"
#include "dashboard/DashboardCache.h"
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
    connect(&m_model, &DashboardModel::sectionChanged, this, [this](const QString &name) {
        const DashboardModel::SectionState state = m_model.section(name);
        if (!state.failure && !state.fromCache)
            m_anythingNew = true;
    });
    // Rows hidden in the settings, and pollens out of season, take no room from the start.
    applyHealthRowSettings();
    // Without a position the location service's failure is what the dashboard shows.
    connect(&CocoaLocation::shared(), &CocoaLocation::errorChanged, this, [this](const QString &description) {
        if (m_model.position() == DashboardModel::Position::Unknown)
            m_model.setPosition(DashboardModel::Position::Unknown, description);
    });
}

void PopOverViewController::receiveFailure(const services::Failure &failure)
{
    m_failures.append(failure);
    if (const auto index = sections::healthIndexOf(failure); index && services::isWithdrawn(failure)) {
        // Not a fault of the moment: the row says it for each day, and the section is not stale.
        m_healthWithdrawnOn.insert(int(*index), Clock::today());
        sections::setHealthIndexWithdrawn(m_model, *index);
        m_model.rowSucceeded(sections::healthRows().at(int(*index)).prefix, Clock::nowUtc());
    } else if (const sections::HealthRow *row = sections::healthRowOfService(failure.service)) {
        // One index failing is said on its own row; the section's line is for what stops them all.
        m_model.rowFailed(row->prefix, failure);
    } else if (const QString section = DashboardModel::sectionOfService(failure.service); !section.isEmpty()) {
        m_model.sectionFailed(section, failure);
    }
    if (failure.kind == services::Failure::Kind::MissingKey)
        m_model.setNotice(sections::missingKeyNotice(m_failures));
}

PopOverViewController::~PopOverViewController()
{
    ServiceConfig::endKeyLineRound();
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
    if (!m_running) {
        startCycle();
        return;
    }
    if (!m_observer) {
        registerNotification();
        CocoaLocation::shared().start();
    }
    // Opening shows current data: older than ten minutes (or none yet) is refreshed once.
    if (isOlderThan(kOpenRefreshAgeSeconds))
        refreshIfIdle("viewWillAppear()");
}

void PopOverViewController::viewDidDisappear()
{
    // Closing stops the observer and the location updates, not the timer: the data (and the
    // tray's grade) stay current in the background, at the last known position.
    if (!m_running || !m_observer)
        return;
    unregisterNotification();
    CocoaLocation::shared().stop();
}

void PopOverViewController::stopCycle()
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

bool PopOverViewController::refreshIfIdle(const char *trigger)
{
    if (isRefreshing()) {
        logAt(trigger, spdlog::level::info, "[PopOverViewController] Action, Skip Refresh, The Last One Is Still Running.");
        return false;
    }
    return requestTodayInformation();
}

void PopOverViewController::catchUp(const char *trigger)
{
    if (m_running && isOlderThan(refreshPeriodMs() / 1000))
        refreshIfIdle(trigger);
}

bool PopOverViewController::isOlderThan(qint64 seconds) const
{
    const QDateTime last = m_model.lastUpdate();
    const QDateTime now = Clock::nowUtc();
    return !last.isValid() || last.secsTo(now) > seconds || last > now.addSecs(60);
}

int PopOverViewController::refreshPeriodMs()
{
    // bench/desktop-measure.sh shortens the period to watch whole periods; nothing else sets it.
    bool benchmark = false;
    const int benchmarkSeconds = qEnvironmentVariableIntValue("SORVEL_REFRESH_SECONDS_FOR_BENCHMARK", &benchmark);
    if (benchmark && benchmarkSeconds >= 10)
        return benchmarkSeconds * 1000;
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
        // Never two refreshes at once: one whose replies are still coming is left to end.
        if (self->refreshIfIdle("setRefreshDispatchTimer()"))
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
    // The first position after none: the dashboard need not wait for the next period.
    if (m_model.position() == DashboardModel::Position::Unknown && isKnownPosition({latitude, longitude}))
        refreshIfIdle("receiveCoreLocation(_:)");
}

void PopOverViewController::reloadTodayInformation()
{
    logAt("reloadTodayInformation(_:)", spdlog::level::info, "[PopOverViewController] Action, Reload Today Information.");
    requestTodayInformation();
}

std::optional<Coordinate> PopOverViewController::resolvePosition(const std::optional<Coordinate> &given)
{
    if (given)
        return isKnownPosition(*given) ? given : std::nullopt;
    if (const auto fixed = CocoaLocation::fixedPosition())
        return fixed;
    const Coordinate stored{SettingsStore::shared().doubleValue(SV_COORDINATE_LATITUDE_KEY),
                            SettingsStore::shared().doubleValue(SV_COORDINATE_LONGITUDE_KEY)};
    return isKnownPosition(stored) ? std::optional<Coordinate>(stored) : std::nullopt;
}

bool PopOverViewController::requestTodayInformation(std::optional<Coordinate> coordinate)
{
    QPointer<PopOverViewController> self(this);
    // The failures of this refresh: a key that was missing last time and is set now no longer
    // shows in the notice. The calls below report a missing key before they return.
    m_failures.clear();
    m_model.setNotice(QString());
    auto position = resolvePosition(coordinate);
    if (!position && !coordinate)
        position = m_fallbackPosition;
    if (!position) {
        // No guess: a request for 0,0 would show a place the user is not at.
        logAt("requestTodayInformation()", spdlog::level::err, "[PopOverViewController] Error, Unknown Position, Nothing Requested.");
        m_model.setPosition(DashboardModel::Position::Unknown, CocoaLocation::shared().lastError());
        return false;
    }
    m_model.setPosition(isInSouthKorea(*position) ? DashboardModel::Position::Known : DashboardModel::Position::OutsideKorea);
    // A missing key is named once in the log per refresh, however many requests need it.
    ServiceConfig::beginKeyLineRound();
    // Held by every reply handler of this refresh, including the chains that follow; when the
    // last one lets go, the refresh has ended.
    const auto token = std::shared_ptr<int>(new int(0), [self](int *p) {
        delete p;
        if (self)
            QMetaObject::invokeMethod(self.data(), [self] { if (self) self->refreshEnded(); }, Qt::QueuedConnection);
    });
    m_refreshInFlight = token;
    m_model.setRefreshing(true);
    const Coordinate here = *position;
    m_lastPosition = here;

    TransformRoadAddress::transformCoordinateToRoadAddress(
        CoordinateSystem::WGS84, here, [self, token](TransformRoadAddress::KakaoAKTransformRoadAddress reply) {
            if (!self)
                return;
            postToMainQueue(self, [self, token, documents = reply.documents] {
                if (self)
                    self->setAddressInformation(documents);
            });
        });

    GeographicTransform::transformGeoGraphic(CoordinateSystem::WGS84, CoordinateSystem::TM, here,
                                             [self, token](GeographicTransform::Geographic reply) {
                                                 if (!self || reply.documents.isEmpty())
                                                     return;
                                                 self->measureAirDust(reply.documents.first().mapX,
                                                                      reply.documents.first().mapY);
                                             });

    // The area code serves only the health rows: not asked for when the settings hide them all.
    applyHealthRowSettings();
    const auto &rows = sections::healthRows();
    if (std::any_of(rows.begin(), rows.end(), [](const sections::HealthRow &row) { return sections::isHealthRowShown(row); })) {
        TransformAdministrative::getTransformAdministrativeAreaCode(
            here.latitude, here.longitude, [self, token](QList<TransformAdministrative::KakaoAKDocuments> documents) {
                if (!self || documents.isEmpty())
                    return;
                self->measureHealthIndex(documents.last().code);
                self->measureLivingIndices(documents.last().code);
            });
    }

    OpenWeather::getOpenWeather(here.latitude, here.longitude, [self, token](OpenWeather::OpenWeatherResponse reply) {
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

void PopOverViewController::refreshEnded()
{
    // A later refresh may have begun in the meantime: it is still running.
    if (isRefreshing())
        return;
    m_model.setRefreshing(false);
    if (m_anythingNew && !m_cacheFile.isEmpty()) {
        m_anythingNew = false;
        dashboard_cache::save(*this, m_cacheFile);
    }
    emit refreshFinished();
}

// --- address and weather --------------------------------------------------------------------

void PopOverViewController::setAddressInformation(const QList<TransformRoadAddress::KakaoAKDocuments> &documents)
{
    sections::setAddressInformation(m_model, documents);
    m_model.sectionSucceeded(QStringLiteral("address"), Clock::nowUtc());
}

void PopOverViewController::setWeatherInformation(const OpenWeather::OpenWeatherResponse &weather, const QString &notMeasured)
{
    sections::setWeatherInformation(m_model, weather, notMeasured);
    m_model.sectionSucceeded(QStringLiteral("weather"), Clock::nowUtc());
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
        postToMainQueue(self, [self, stationName, token] {
            if (!stationName) {
                static constexpr const char *line = "[PopOverViewController] Error, Empty Measure Station Name.";
                logAt("measureAirDust(mapX:mapY:)", spdlog::level::err, line);
                services::report({services::Failure::Kind::Provider, QStringLiteral("MsrstnInfoInqireSvc"),
                                  QStringLiteral("getNearbyMsrstnList(tmX:tmY:handler:)"),
                                  QStringLiteral("no measuring station in the reply"), QString::fromUtf8(line), {}, QStringLiteral("3"), {}});
                return;
            }
            MsrstnAcctoRltmMesureDnsty::getMsrstnAcctoRltmMesureDnsty(
                *stationName, [self, token](MsrstnAcctoRltmMesureDnsty::MsrstnAcctoResponse measurements) {
                    DustMeasuringDelegate::shared().setItems(measurements.body.items);
                    if (self)
                        self->m_model.sectionSucceeded(QStringLiteral("air"), Clock::nowUtc());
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
            self->m_model.sectionSucceeded(QStringLiteral("metal"), Clock::nowUtc());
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

namespace {

const sections::HealthRow *livingRow(living::Index index)
{
    for (const sections::HealthRow &row : sections::healthRows()) {
        if (row.live == index)
            return &row;
    }
    Q_UNREACHABLE();
    return nullptr;
}

} // namespace

void PopOverViewController::measureHealthIndex(const QString &areaCode)
{
    QPointer<PopOverViewController> self(this);
    const auto token = m_refreshInFlight.lock();
    // An index whose service said today that it is withdrawn is not asked again before tomorrow,
    // nor one the settings hide.
    const auto asked = [this](HealthIndex index) {
        return !isHealthIndexWithdrawnToday(index) && sections::isHealthRowShown(sections::healthRows().at(int(index)));
    };
    if (asked(HealthIndex::CommonCold)) {
        CommonCold::getFoodPoisoningIdx(areaCode, Clock::now(), [self, token](health::Response reply) {
            if (self)
                self->setHealthIndexInformation(reply, HealthIndex::CommonCold);
        });
    }
    if (asked(HealthIndex::FoodPoisoning)) {
        FoodPoisoning::getFoodPoisoningIdx(areaCode, Clock::now(), [self, token](health::Response reply) {
            if (self)
                self->setHealthIndexInformation(reply, HealthIndex::FoodPoisoning);
        });
    }
}

void PopOverViewController::measureLivingIndices(const QString &areaCode)
{
    QPointer<PopOverViewController> self(this);
    const auto token = m_refreshInFlight.lock();
    const QDate today = living::seoulDate(Clock::now());
    for (const living::Index index : living::kIndexes) {
        if (!sections::isHealthRowShown(*livingRow(index)))
            continue;
        // Pollen out of its season is not asked for; a service that said "out of season" (99)
        // today is not asked again before tomorrow.
        if (!sections::inSeason(index, today) || m_outOfSeasonOn.value(int(index)) == today) {
            sections::setLivingIndexOutOfSeason(m_model, index);
            continue;
        }
        living::request(index, areaCode, Clock::now(), [self, token, index](living::Reply reply) {
            if (!self)
                return;
            const QDate day = living::seoulDate(Clock::now());
            self->m_model.rowSucceeded(livingRow(index)->prefix, Clock::nowUtc());
            if (reply.outOfSeason) {
                self->m_outOfSeasonOn.insert(int(index), day);
                sections::setLivingIndexOutOfSeason(self->m_model, index);
                return;
            }
            sections::setLivingIndexInformation(self->m_model, index, reply, day);
            self->m_model.sectionSucceeded(QStringLiteral("health"), Clock::nowUtc());
        });
    }
}

bool PopOverViewController::isHealthIndexWithdrawnToday(HealthIndex index) const
{
    return m_healthWithdrawnOn.value(int(index)) == Clock::today();
}

bool PopOverViewController::applyHealthRowSettings()
{
    const QDate today = living::seoulDate(Clock::now());
    bool missing = false;
    for (const sections::HealthRow &row : sections::healthRows()) {
        const bool shown = sections::isHealthRowShown(row);
        // A live row comes back only in its season (its reply unhides it too).
        const bool visible = shown && (!row.live || (sections::inSeason(*row.live, today) && m_outOfSeasonOn.value(int(*row.live)) != today));
        for (const char *day : {"Today", "Tomorrow", "After"}) {
            const QString outlet = row.prefix + QLatin1String(day) + QStringLiteral("Label");
            m_model.setHidden(outlet, !visible);
            missing = missing || (visible && !m_model.label(outlet).text);
        }
    }
    return missing;
}

void PopOverViewController::healthRowSettingsChanged()
{
    // A row turned on that has nothing to show yet is asked for now.
    if (applyHealthRowSettings())
        refreshIfIdle("healthRowSettingsChanged()");
}

void PopOverViewController::setHealthIndexInformation(const health::Response &reply, HealthIndex index)
{
    sections::setHealthIndexInformation(m_model, reply, index);
    m_model.rowSucceeded(sections::healthRows().at(int(index)).prefix, Clock::nowUtc());
    m_model.sectionSucceeded(QStringLiteral("health"), Clock::nowUtc());
}

// --- water ----------------------------------------------------------------------------------

void PopOverViewController::measureWaterQuality()
{
    const qint64 fcode = SettingsStore::shared().integerValue(SV_STATION_WATER_DEFAULT_KEY);
    const QDateTime now = Clock::now();
    QPointer<PopOverViewController> self(this);
    WaterQualityList::getWaterQualityList(now, now, fcode, [self, token = m_refreshInFlight.lock()](WaterQualityList::WaterQualityListResponse reply) {
        WaterMeasuringDelegate::shared().setItems(reply.body.items);
        if (self)
            self->m_model.sectionSucceeded(QStringLiteral("water"), Clock::nowUtc());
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
    case 5000: return DetailKind::UVIndex;
    case 6000: return DetailKind::OakPollen;
    case 7000: return DetailKind::PinePollen;
    case 8000: return DetailKind::WeedsPollen;
    default:
        logAt("showAdditionInfoAction(_:)", spdlog::level::err, "[PopOverViewController] Error, Invaild NSButton Tag.");
        return std::nullopt;
    }
}

QString PopOverViewController::detailIdentifier(DetailKind kind)
{
    return kind == DetailKind::HeavyMetalChart || kind == DetailKind::AirPollutionChart
               ? QStringLiteral("AdditionChartViewController")
               : QStringLiteral("AdditionInformationViewController");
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
    default: break;
    }
    return std::nullopt;
}

} // namespace sorvel
