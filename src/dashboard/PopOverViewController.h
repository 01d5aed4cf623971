#pragma once

#include "core/Coordinate.h"
#include "core/NotificationCenter.h"
#include "dashboard/DashboardModel.h"
#include "dashboard/Sections.h"
#include "services/Failure.h"
#include "services/HealthWeatherIndex.h"
#include "services/OpenWeather.h"
#include "services/TransformRoadAddress.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <optional>
#include <utility>

namespace sorvel {

// The dashboard's refresh cycle: timer, location notification, reload, and the request chains
// whose replies go to the sections (dashboard/Sections.h), the DashboardModel and the three
// shared table data sources. It knows no widget.
class PopOverViewController : public QObject
{
    Q_OBJECT
public:
    // What the detail buttons open, by their tags 1000 to 8000: the two indices of the form and
    // the two charts, then the UV index and the three pollens.
    enum class DetailKind {
        FoodPoisoning = 0, CommonCold = 1, HeavyMetalChart = 2, AirPollutionChart = 3,
        UVIndex = 4, OakPollen = 5, PinePollen = 6, WeedsPollen = 7
    };
    using HealthIndex = sections::HealthIndex;

    explicit PopOverViewController(QObject *parent = nullptr);
    ~PopOverViewController() override;

    DashboardModel &model() { return m_model; }
    const DashboardModel &model() const { return m_model; }

    // Lifecycle. viewDidLoad() starts the cycle (timer, location updates, observer), which then
    // runs for as long as the controller lives: viewDidDisappear() only writes its line, and
    // viewWillAppear() refreshes once when the data are older than ten minutes. stopCycle()
    // ends it.
    void viewDidLoad();
    void viewWillAppear();
    void viewDidDisappear();
    void stopCycle();
    static constexpr qint64 kOpenRefreshAgeSeconds = 10 * 60;
    bool isRunning() const { return m_running; }

    // The refresh period in milliseconds: the stored value read as minutes (60 when it is not
    // positive), within 5 minutes and 24 hours.
    static int refreshPeriodMs();
    static constexpr double kMinimumRefreshMinutes = 5.0;
    static constexpr double kMaximumRefreshMinutes = 24.0 * 60.0;
    // Whether replies of the last refresh are still to come (or to be handled).
    bool isRefreshing() const;
    void setRefreshDispatchTimer();
    const QTimer *refreshTimer() const { return m_refreshTimer; }

    void receiveCoreLocation(const NotificationCenter::Notification &notification);
    void reloadTodayInformation();
    // One refresh at the given, fixed, or stored position; nothing is sent (and false is
    // returned) when none is known.
    bool requestTodayInformation(std::optional<Coordinate> coordinate = std::nullopt);
    // A refresh unless one is running (then a line says it was skipped); what the timer, the
    // opening, the network and the wake-up use. `trigger` names the caller in that line.
    bool refreshIfIdle(const char *trigger);
    // The system woke from sleep or the network came back: one refresh when the data are older
    // than the refresh period (the timer, stopped during sleep, may be far from its turn).
    void catchUp(const char *trigger);
    // Whether the newest data are older than this (or there are none, or they lie ahead).
    bool isOlderThan(qint64 seconds) const;
    static std::optional<Coordinate> resolvePosition(const std::optional<Coordinate> &given);
    // Where to look when no position is known at all: only the demo started from the first-start
    // guide sets one (Seoul), so that a look at the demo writes nothing into the settings.
    void setFallbackPosition(std::optional<Coordinate> position) { m_fallbackPosition = position; }

    // Sections.
    void setAddressInformation(const QList<TransformRoadAddress::KakaoAKDocuments> &documents);
    void setWeatherInformation(const OpenWeather::OpenWeatherResponse &weather, const QString &notMeasured);
    void measureAirDust(double mapX, double mapY);
    void measureAirMetal(bool type);
    void measureHealthIndex(const QString &areaCode);
    // The UV index, and the pollens in their seasons, for the same area.
    void measureLivingIndices(const QString &areaCode);
    void setHealthIndexInformation(const health::Response &reply, HealthIndex index);
    // Hides the health rows the settings hide, and shows again those they show (a pollen only
    // in its season). True when a row shown has no value yet.
    bool applyHealthRowSettings();
    // The settings changed which rows are shown: applied at once, with a refresh when a row
    // turned on has nothing to show yet.
    void healthRowSettingsChanged();
    // Whether the index's service answered "withdrawn" (code 12 or 404) today.
    bool isHealthIndexWithdrawnToday(HealthIndex index) const;
    void measureWaterQuality();

    static QString windDirectionName(qint64 degree) { return sections::windDirectionName(degree); }
    static std::pair<QString, StatusDot> foodPoisoningLevel(qint64 value) { return sections::foodPoisoningLevel(value); }
    static std::pair<QString, StatusDot> commonColdLevel(qint64 value) { return sections::commonColdLevel(value); }
    static std::pair<QString, StatusDot> uvLevel(qint64 value) { return sections::uvLevel(value); }
    static std::optional<QString> weatherIconAddress(const QString &icon) { return sections::weatherIconAddress(icon); }

    // The position of the last refresh that was sent.
    std::optional<Coordinate> lastPosition() const { return m_lastPosition; }
    // Where the last known dashboard is kept; after a refresh that brought anything new it is
    // written there. Empty (the default): nowhere.
    void setCacheFile(const QString &path) { m_cacheFile = path; }

    // The failures reported since the current refresh began, in order.
    const QList<services::Failure> &failures() const { return m_failures; }

    // Detail screens: the kind of a button tag (nothing and an error line for other tags), the
    // screen's identifier, and the lead series of the chosen station.
    static std::optional<DetailKind> detailKind(int tag);
    static QString detailIdentifier(DetailKind kind);
    static QList<QPointF> leadSeries();
    // What a chart button shows; nothing for the index buttons.
    static std::optional<sections::Chart> chart(DetailKind kind);

    static inline const QString &kNotMeasured = sections::kNotMeasured;

signals:
    // The replies of the last refresh have all been handled.
    void refreshFinished();

private:
    void refreshEnded();
    void registerNotification();
    void unregisterNotification();
    void startCycle();
    void receiveFailure(const services::Failure &failure);

    DashboardModel m_model;
    QList<services::Failure> m_failures;
    QHash<int, QDate> m_healthWithdrawnOn; // HealthIndex -> the day its service said "withdrawn"
    QHash<int, QDate> m_outOfSeasonOn;     // living::Index -> the day its service said "out of season"
    std::weak_ptr<void> m_refreshInFlight; // held by every reply handler of the last refresh
    QPointer<QTimer> m_refreshTimer;
    std::optional<NotificationCenter::Token> m_observer;
    std::optional<Coordinate> m_lastPosition;
    std::optional<Coordinate> m_fallbackPosition;
    QString m_cacheFile;
    bool m_anythingNew = false; // a section succeeded since the cache was last written
    bool m_loaded = false;
    bool m_running = false;
};

} // namespace sorvel
