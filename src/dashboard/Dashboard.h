// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Coordinate.h"
#include "core/ServiceConfig.h"
#include "core/KmaGrid.h"
#include "dashboard/AirOutlook.h"
#include "dashboard/AirTableModel.h"
#include "dashboard/DashboardModel.h"
#include "dashboard/MetalTableModel.h"
#include "dashboard/MidTermRegions.h"
#include "dashboard/AirSummary.h"
#include "dashboard/ChartSeries.h"
#include "dashboard/HealthRows.h"
#include "dashboard/Providers.h"
#include "dashboard/PlaceState.h"
#include "dashboard/PlaceWords.h"
#include "dashboard/RequestRhythm.h"
#include "dashboard/WaterTableModel.h"
#include "dashboard/WeatherForecast.h"
#include "services/Failure.h"
#include "services/HealthWeatherIndex.h"
#include "services/OpenWeather.h"
#include "services/Outcome.h"
#include "services/ShortTermForecast.h"
#include "services/TransformRoadAddress.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QPointF>
#include <QSet>

#include <functional>
#include <variant>

#include <memory>
#include <optional>
#include <utility>

namespace sorvel {

class HealthSteps;
class OutlookSteps;
class HazardSteps;
class MeasurementSteps;
class WeatherSteps;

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
    using ChartKind = charts::ChartKind;

    // `providers`: the endpoints and keys every request of the dashboard goes to and with.
    explicit Dashboard(ServiceConfig providers, QObject *parent = nullptr);
    ~Dashboard() override;
    // The providers every request goes to, and what the screens ask of them.
    Providers &providers() { return m_providers; }

    // What the place shows: the texts and dots, and the tables (read by the window, the tray,
    // the command-line modes and the cache).
    DashboardModel &model() { return m_model; }
    const DashboardModel &model() const { return m_model; }
    AirTableModel &airTable() { return m_air; }
    const AirTableModel &airTable() const { return m_air; }
    MetalTableModel &metalTable() { return m_metal; }
    const MetalTableModel &metalTable() const { return m_metal; }
    WaterTableModel &waterTable() { return m_water; }
    const WaterTableModel &waterTable() const { return m_water; }
    // The station that stands in for the nearest one at a glance (its table); empty when none does.
    const AirTableModel &standInAir() const { return m_standIn; }

    // The place shown: what was asked when and where, and what is coming. Its records and what
    // it shows live in the models above while it is shown; wholePlace() has them too.
    const PlaceState &place() const { return m_place; }
    PlaceState wholePlace() const;
    // Shows another place, or one read back from the cache: its records go into the tables, its
    // texts, dots and times into the model.
    void showPlace(PlaceState place);
    // Leaves the place shown for another: the refresh under way is given up (its replies, when
    // they come, are dropped: they are of the place left), the tables and the model are emptied.
    // showPlace() (or the cache's restore) then shows the next one.
    void leavePlace();
    // The choices made for the place shown (its station, facility, region): what the next
    // refresh asks for, and what the lines are read for from now on.
    void setChoices(const PlaceState::Choices &choices);

    // What a refresh asks for: the data sets that are due (RequestRhythm.h), or everything
    // (`--once --fresh`, new keys, the demo started).
    enum class Ask { Due, Everything };
    // One refresh at the given position (the location service's, the fixed one, the stored one:
    // RefreshScheduler and the command line resolve it), else at the fallback position; nothing
    // is sent (and false is returned) without either. A refresh started while another runs takes
    // its place: the older one's replies are still applied, and refreshFinished comes once, for
    // the newer. Only the data sets that are due are asked for; the others keep their values and
    // their age, and a section that was read from the cache and is still current is no longer
    // stale. When nothing is due, refreshFinished comes before this returns.
    bool refresh(std::optional<Coordinate> coordinate, Ask ask = Ask::Due);
    // The reload button's refresh (with its line) at the last position: what is due, at most
    // once a minute (false, with a line, for a reload sooner than that).
    bool reload();
    static constexpr qint64 kReloadSpacingSeconds = 60;
    // Where to look when no position is known at all: only the demo started from the first-start
    // guide sets one (Seoul), so that a look at the demo writes nothing into the settings.
    void setFallbackPosition(std::optional<Coordinate> position) { m_fallbackPosition = position; }
    // The other saved places' warning zones and mid-term regions, asked with the place's own in
    // each refresh (when due; a region the place shares, not twice). `atOnce`: the next refresh
    // asks every zone whatever its rhythm (the resident application's start; the one-shot modes
    // keep the rhythm).
    struct Elsewhere {
        QStringList warningZones;
        QList<weather::MidTermRegion> midTermRegions;
    };
    void watchElsewhere(const Elsewhere &others, bool atOnce);
    // Counts the outcomes applied (replies and failures): the place's state changed when it moved.
    quint64 changes() const { return m_changes; }
    // Whether outcomes of the last refresh are still to come.
    bool isRefreshing() const { return m_current != nullptr; }
    // Whether a section got data in the refresh under way.
    bool hasNewData() const { return m_anythingNew; }
    // Whether the newest data are older than this (or there are none, or they lie ahead).
    bool isOlderThan(qint64 seconds) const;
    // The failures reported since the current refresh began, in order.
    const QList<services::Failure> &failures() const { return m_failures; }

    // Hides the health rows the settings hide, and shows again those they show (a pollen only
    // in its season). True when a row shown has no value yet (the caller then refreshes).
    bool applyHealthRowSettings();
    static constexpr int kWithdrawnRetryDays = 7;

    // The heavy-metal station the lead chart and the table's first rows show: the one chosen in
    // for the place; before any choice, the province's own station (by the address).
    MetalMeasuring::MeasuringStation metalStation() const;
    // What a chart button shows.
    charts::Chart chart(ChartKind kind) const;
    // The air at a glance, from the newest measured hour: what the tray, the tooltip, the
    // waybar line, the text panel and the notifications all show.
    // When the nearest station's newest hour measured no fine dust, the next station's reading
    // that did, naming both.
    air::AirSummary airSummary() const;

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
    friend class DashboardTestAccess; // the steps of a refresh, one at a time
    friend class RefreshStep;
    friend class HealthSteps;
    friend class MeasurementSteps;
    friend class OutlookSteps;
    friend class HazardSteps;
    friend class WeatherSteps;
    Providers m_providers;
    const ServiceConfig &config() const { return m_providers.config(); }
    struct Run;
    // One data set's request: the key it is remembered under (RequestRhythm.h), the position it
    // is for (a place's data sets), and what its failure does (says it on a section's or a row's
    // line).
    struct Request {
        QString key;
        std::optional<Coordinate> at;
        std::function<void(const services::Failure &)> failed;
    };
    // What a reply came to: received at a time (now, or the issue it is of), a failure of its own
    // (a reply that says nothing), or nothing to remember.
    struct Received {
        QDateTime at;
    };
    using Applied = std::variant<Received, services::Failure, std::monostate>;
    Request sectionRequest(rhythm::DataSet set, Section section, std::optional<Coordinate> at = std::nullopt);
    // A row's request; `key` when the row is asked in parts of its own (the warnings by zone).
    Request rowRequest(const Row &row, const QString &key = {});

    // The refresh under way (one begins when there is none), held open until finishRequest():
    // a step holds it while it starts its requests.
    std::shared_ptr<Run> holdRun();
    // A handler for one request of `run`: applies the outcome, and ends the refresh when it was
    // the last one out.
    template<class Record, class Apply> services::Handler<Record> track(const std::shared_ptr<Run> &run, Apply apply);
    // The same for one data set: a failure leaves it due and is said where the request says; a
    // reply is applied by `apply` (Record → Applied) and remembered as received.
    template<class Record, class Apply> services::Handler<Record> ask(const std::shared_ptr<Run> &run, Request request, Apply apply);
    void remember(const Request &request, const Applied &applied);
    void finishRequest(const std::shared_ptr<Run> &run);
    void refreshEnded();
    // Whether this refresh asks for the data set (everything, or it is due).
    bool asks(rhythm::DataSet set, const QString &key) const;

    // Keeps the failure of a request, and says it where it belongs: on a section's line, or on a
    // health row's.
    void sectionFailed(Section section, const services::Failure &failure);
    void rowFailed(const Row &row, const services::Failure &failure);
    void keepFailure(const services::Failure &failure);

    // The steps of a refresh, each asking for its data sets (when due) and applying the replies.
    void askAddress(const std::shared_ptr<Run> &run, const Coordinate &here);

    void showAddress(const QList<TransformRoadAddress::KakaoAKDocuments> &documents);
    // Shows the words of the place's values (the address, the current weather with today's low
    // and high, the health rows): called when one changed.
    void showWords();
    // Whether the index's service answered "withdrawn" (code 12 or 404) within the last week:
    // such an index is asked again once a week. Kept in the cache.
    bool isHealthIndexWithdrawn(HealthRowId row) const;
    // Hides a health row's days, or shows them again (a pollen's reply in its season).
    void setHealthRowHidden(const HealthRow &row, bool hidden);
    // Sets the address's province and city (the forecast region follows them).
    void setForecastPlace(const QString &province, const QString &city);

    DashboardModel m_model;
    AirTableModel m_air;
    AirTableModel m_standIn; // the next station's measurements, when the nearest has none
    MetalTableModel m_metal;
    WaterTableModel m_water;
    PlaceState m_place; // without its records and what it shows: those are in the models
    int m_placeVisit = 0; // counts leavePlace(): a refresh's replies apply to the visit it began in

    // The refresh under way.
    QList<services::Failure> m_failures;
    bool m_askEverything = false;            // the refresh under way asks for everything
    QSet<Section> m_asked;                   // the sections the refresh under way asked for
    QDateTime m_lastReload;
    std::shared_ptr<Run> m_current;        // the refresh whose end is awaited
    std::optional<Coordinate> m_fallbackPosition;
    quint64 m_changes = 0;
    bool m_anythingNew = false; // a section succeeded since the last refresh ended
    // The steps of a refresh that ask for the measurements and the weather.
    std::unique_ptr<MeasurementSteps> m_measurements;
    std::unique_ptr<HealthSteps> m_health;
    std::unique_ptr<WeatherSteps> m_weather;
    std::unique_ptr<OutlookSteps> m_outlook;
    std::unique_ptr<HazardSteps> m_hazards;
};

// One refresh: how many of its requests have not handed in their outcome yet, and the place it
// asks for (Dashboard::m_placeVisit when it began).
struct Dashboard::Run {
    int open = 0;
    int visit = 0;
};

template<class Record, class Apply>
services::Handler<Record> Dashboard::track(const std::shared_ptr<Run> &run, Apply apply)
{
    ++run->open;
    return [self = QPointer<Dashboard>(this), run, apply = std::move(apply)](services::Outcome<Record> outcome) mutable {
        if (!self)
            return;
        // A reply for a place that is no longer shown changes nothing here.
        if (run->visit == self->m_placeVisit)
            apply(std::move(outcome));
        self->finishRequest(run);
    };
}

template<class Record, class Apply>
services::Handler<Record> Dashboard::ask(const std::shared_ptr<Run> &run, Request request, Apply apply)
{
    return track<Record>(run, [this, request = std::move(request), apply = std::move(apply)](services::Outcome<Record> outcome) mutable {
        if (!outcome)
            return remember(request, Applied{outcome.failure()});
        remember(request, apply(*outcome));
    });
}

} // namespace sorvel

Q_DECLARE_METATYPE(sorvel::RefreshReport)
