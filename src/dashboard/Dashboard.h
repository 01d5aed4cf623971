#pragma once

#include "core/Coordinate.h"
#include "dashboard/AirOutlook.h"
#include "dashboard/AirTableModel.h"
#include "dashboard/DashboardModel.h"
#include "dashboard/MetalTableModel.h"
#include "dashboard/AirSummary.h"
#include "dashboard/ChartSeries.h"
#include "dashboard/HealthRows.h"
#include "dashboard/RecordWriters.h"
#include "dashboard/RequestRhythm.h"
#include "dashboard/WaterTableModel.h"
#include "dashboard/WeatherForecast.h"
#include "services/Failure.h"
#include "services/HealthWeatherIndex.h"
#include "services/OpenWeather.h"
#include "services/Outcome.h"
#include "services/TransformRoadAddress.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QSet>

#include <memory>
#include <optional>
#include <utility>

namespace sorvel {

// What one refresh ended with: the failures reported during it, in order, and whether any
// section brought something new.
struct RefreshReport {
    QList<services::Failure> failures;
    bool anythingNew = false;
};

// The dashboard's data and their one owner: the model of texts and dots, the three table
// models, the failure records and the day's memory of withdrawn and out-of-season indices. A
// refresh asks every service for the position, applies each outcome to the section that asked
// for it, and ends when every outcome is in. It knows no widget and no timer: the tray shell,
// the window and the command-line modes all read the same object, and RefreshScheduler decides
// when to refresh.
class Dashboard : public QObject
{
    Q_OBJECT
public:
    // The two charts the dashboard's chart buttons open.
    enum class ChartKind { HeavyMetal, AirPollution, WeatherForecast };

    explicit Dashboard(QObject *parent = nullptr);
    ~Dashboard() override;

    DashboardModel &model() { return m_model; }
    const DashboardModel &model() const { return m_model; }
    AirTableModel &airTable() { return m_air; }
    const AirTableModel &airTable() const { return m_air; }
    MetalTableModel &metalTable() { return m_metal; }
    const MetalTableModel &metalTable() const { return m_metal; }
    WaterTableModel &waterTable() { return m_water; }
    const WaterTableModel &waterTable() const { return m_water; }

    // What a refresh asks for: the data sets that are due (RequestRhythm.h), or everything
    // (`--once --fresh`, new keys, the demo started).
    enum class Ask { Due, Everything };
    // One refresh at the given, fixed, or stored position; nothing is sent (and false is
    // returned) when none is known. A refresh started while another runs takes its place: the
    // older one's replies are still applied, and refreshFinished comes once, for the newer.
    // Only the data sets that are due are asked for; the others keep their values and their
    // age, and a section that was read from the cache and is still current is no longer stale.
    // When nothing is due, refreshFinished comes before this returns.
    bool refresh(std::optional<Coordinate> coordinate = std::nullopt, Ask ask = Ask::Due);
    // The reload button's refresh (with its line): what is due, at most once a minute (false,
    // with a line, for a reload sooner than that).
    bool reload();
    static constexpr qint64 kReloadSpacingSeconds = 60;
    // What the dashboard remembers of its requests (kept in the cache), and the place's data
    // sets it asks with: the area code and the nearest stations, nearest first.
    const rhythm::Memory &requestMemory() const { return m_memory; }
    rhythm::Memory &requestMemory() { return m_memory; }
    const QString &areaCode() const { return m_areaCode; }
    void setAreaCode(const QString &code) { m_areaCode = code; }
    const QList<AirTableModel::Station> &stations() const { return m_stations; }
    void setStations(const QList<AirTableModel::Station> &stations) { m_stations = stations; }
    qint64 waterFacility() const { return m_waterFacility; }
    void setWaterFacility(qint64 code) { m_waterFacility = code; }
    // Whether the real-time values are to be asked for: a new hour is out, or the newest hour
    // is still missing and the last request is kAirRetryMinutes old.
    bool isAirDue() const;
    // Whether outcomes of the last refresh are still to come.
    bool isRefreshing() const { return m_current != nullptr; }
    // The heavy-metal station the lead chart and the table's first rows show: the one chosen in
    // the settings; before any choice, the province's own station (by the address).
    MetalMeasuring::MeasuringStation metalStation() const;
    // Whether a section got data in the refresh under way.
    bool hasNewData() const { return m_anythingNew; }
    // Whether the newest data are older than this (or there are none, or they lie ahead).
    bool isOlderThan(qint64 seconds) const;
    static std::optional<Coordinate> resolvePosition(const std::optional<Coordinate> &given);
    // Where to look when no position is known at all: only the demo started from the first-start
    // guide sets one (Seoul), so that a look at the demo writes nothing into the settings.
    void setFallbackPosition(std::optional<Coordinate> position) { m_fallbackPosition = position; }
    // The position of the last refresh that was sent.
    std::optional<Coordinate> lastPosition() const { return m_lastPosition; }
    // Where the last known dashboard is kept; after a refresh that brought anything new it is
    // written there. Empty (the default): nowhere.
    void setCacheFile(const QString &path) { m_cacheFile = path; }

    // The failures reported since the current refresh began, in order.
    const QList<services::Failure> &failures() const { return m_failures; }

    // The steps of a refresh, each a request whose outcome goes to its section. Called outside
    // a refresh, a step begins one.
    void setAddressInformation(const QList<TransformRoadAddress::KakaoAKDocuments> &documents);
    void setWeatherInformation(const OpenWeather::OpenWeatherResponse &weather, const QString &notMeasured);
    void measureAirDust(double mapX, double mapY);
    void measureAirMetal(bool type);
    // `fresh`: the area code is new, so every shown index is asked whatever its rhythm.
    void measureHealthIndex(const QString &areaCode, bool fresh = false);
    // The UV index, and the pollens in their seasons, for the same area.
    void measureLivingIndices(const QString &areaCode, bool fresh = false);
    void setHealthIndexInformation(const health::Response &reply, HealthRowId row);
    void measureWaterQuality();

    // Hides the health rows the settings hide, and shows again those they show (a pollen only
    // in its season). True when a row shown has no value yet (the caller then refreshes).
    bool applyHealthRowSettings();
    // Whether the settings show the row.
    static bool isShown(const HealthRow &row);
    // Whether the index's service answered "withdrawn" (code 12 or 404) within the last week:
    // such an index is asked again once a week. Kept in the cache.
    bool isHealthIndexWithdrawn(HealthRowId row) const;
    static constexpr int kWithdrawnRetryDays = 7;
    const QHash<HealthRowId, QDate> &withdrawnIndices() const { return m_healthWithdrawnOn; }
    void setWithdrawnIndices(const QHash<HealthRowId, QDate> &withdrawn) { m_healthWithdrawnOn = withdrawn; }

    // What a chart button shows.
    sections::Chart chart(ChartKind kind) const;
    // The lead series of the station chosen in the settings.
    QList<QPointF> leadSeries() const;
    // The air at a glance, from the newest measured hour: what the tray, the tooltip, the
    // waybar line, the text panel and the notifications all show.
    // When the nearest station's newest hour measured no fine dust, the next station's reading
    // that did, naming both.
    sections::AirSummary airSummary() const;
    // The station that stands in for the nearest one at a glance (its table); empty when none does.
    const AirTableModel &standInAir() const { return m_standIn; }
    AirTableModel &standInAirTable() { return m_standIn; }

    // What is coming: the forecasts and advisories of every region, as last received.
    const sections::AirOutlook &airOutlook() const { return m_outlook; }
    sections::AirOutlook &airOutlook() { return m_outlook; }
    // The forecast region: the one chosen in the settings, else the address's; nothing while
    // neither is known (or the place is outside Korea).
    std::optional<sections::ForecastRegion> forecastRegion() const;
    // The region's forecast lines for today and the next two days, and its weekly PM2.5 days.
    QList<sections::ForecastLine> forecastLines() const;
    QString forecastWeekText() const;
    // The advisories in force in the region's district, the newest first.
    QList<forecast::AlarmItem> advisoriesInForce() const;
    // Why parts of the outlook are missing or old, one line per reason with its age: "예보·경보:
    // …" when every part asked failed alike, else naming the parts ("경보: 활용 신청이 필요합니다").
    QStringList outlookReasons() const;
    // Asks for the forecasts and the advisories (part of every refresh).
    void measureAirOutlook();
    // Sets the address's province and city (the forecast region follows them).
    void setForecastPlace(const QString &province, const QString &city);
    QString forecastProvince() const { return m_region; }
    QString forecastCity() const { return m_city; }

    // The next hours and days (the weather service's short-term forecasts), as last received.
    const sections::WeatherOutlook &weatherOutlook() const { return m_weather; }
    sections::WeatherOutlook &weatherOutlook() { return m_weather; }
    // Both forecasts as one hourly list from now on; the strip of the next 24 hours; the three days.
    QList<sections::HourForecast> forecastHours() const;
    QList<sections::HourForecast> weatherStrip() const;
    QList<sections::DayForecast> weatherDays() const;
    // Why parts of the weather forecast are missing or old, one line per reason, naming the parts.
    QStringList weatherForecastReasons() const;
    // Asks for the observation and the forecasts that have a newer issue out (part of every
    // refresh); nothing outside Korea.
    void measureWeatherForecast(const Coordinate &here);
    // Where the current weather comes from: "OpenWeatherMap", or the weather service's
    // observation when OpenWeatherMap has no key or failed; empty before either.
    QString weatherSource() const { return m_weatherSource; }
    bool isWeatherFromObservation() const { return m_weatherFromObservation; }
    // As kept in the cache.
    void setWeatherSource(const QString &source, bool fromObservation)
    {
        m_weatherSource = source;
        m_weatherFromObservation = fromObservation;
    }


signals:
    // Every outcome of the last refresh is in.
    void refreshFinished(const sorvel::RefreshReport &report);
    // Another station's reading now stands in for the nearest one's (the tray follows).
    void airGlanceChanged();
    // The forecasts, the advisories or the region they are read for changed.
    void outlookChanged();
    // The weather forecast's hours or days changed.
    void weatherForecastChanged();

private:
    struct Run;
    // The refresh under way (one begins when there is none), held open until finishRequest():
    // a step holds it while it starts its requests.
    std::shared_ptr<Run> holdRun();
    // A handler for one request of `run`: applies the outcome, and ends the refresh when it was
    // the last one out.
    template<class Record, class Apply> services::Handler<Record> track(const std::shared_ptr<Run> &run, Apply apply);
    void finishRequest(const std::shared_ptr<Run> &run);
    void refreshEnded();
    // Keeps the failure of a request, and says it where it belongs: on a section's line, or on a
    // health row's.
    void sectionFailed(const QString &section, const services::Failure &failure);
    void rowFailed(const QString &prefix, const services::Failure &failure);
    void keepFailure(const services::Failure &failure);
    void healthIndexFailed(HealthRowId row, const services::Failure &failure);
    // The real-time values of the nearest of `stations`, then the stand-in when needed.
    void measureRealtime(const std::shared_ptr<Run> &run, const QList<AirTableModel::Station> &stations);
    // Whether this refresh asks for the data set (everything, or it is due).
    bool asks(rhythm::DataSet set, const QString &key) const;
    // Asks the stations after the nearest, in order, for an hour with fine dust measured.
    void measureStandIn(const std::shared_ptr<Run> &run, QList<AirTableModel::Station> stations);
    // The current weather once OpenWeatherMap's outcome and the observation's are in: the
    // observation stands in when OpenWeatherMap has no key or failed.
    void settleWeather();
    bool applyObservation();

    DashboardModel m_model;
    AirTableModel m_air;
    AirTableModel m_standIn; // the next station's measurements, when the nearest has none
    MetalTableModel m_metal;
    WaterTableModel m_water;
    QList<services::Failure> m_failures;
    QHash<HealthRowId, QDate> m_healthWithdrawnOn; // the day the row's service said "withdrawn"
    rhythm::Memory m_memory;
    QString m_areaCode;                      // of the last place asked
    QList<AirTableModel::Station> m_stations; // nearest first
    qint64 m_waterFacility = -1;             // the facility the water values are of
    bool m_askEverything = false;            // the refresh under way asks for everything
    QSet<QString> m_asked;                   // the sections the refresh under way asked for
    QDateTime m_lastReload;
    QHash<HealthRowId, QDate> m_outOfSeasonOn;     // the day the row's service said "out of season"
    std::shared_ptr<Run> m_current;        // the refresh whose end is awaited
    std::optional<Coordinate> m_lastPosition;
    std::optional<Coordinate> m_fallbackPosition;
    QString m_cacheFile;
    bool m_anythingNew = false; // a section succeeded since the cache was last written
    QString m_region;           // the first part of the address: "서울특별시"
    QString m_city;             // the second: "고양시 일산동구"
    sections::AirOutlook m_outlook;
    sections::WeatherOutlook m_weather;
    QString m_weatherSource;
    bool m_weatherFromObservation = false; // the current weather shows the observation
    // This refresh's current weather: whether OpenWeatherMap's and the observation's outcomes
    // are in, and their failures.
    struct WeatherRound {
        bool openWeatherDone = true;
        bool openWeatherOk = false;
        std::optional<services::Failure> openWeatherFailure;
        bool nowcastDone = true;
        std::optional<services::Failure> nowcastFailure;
    } m_weatherRound;
};

} // namespace sorvel

Q_DECLARE_METATYPE(sorvel::RefreshReport)
