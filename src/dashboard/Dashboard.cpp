#include "dashboard/Dashboard.h"

#include "core/Clock.h"
#include "core/CommonData.h"
#include "core/Log.h"
#include "core/ServiceConfig.h"
#include "core/SettingsStore.h"
#include "dashboard/DashboardCache.h"
#include "dashboard/StatusTexts.h"
#include "dashboard/ViewServices.h"
#include "location/PositionService.h"
#include "services/GeographicTransform.h"
#include "services/MetalMeasuring.h"
#include "services/MsrstnAcctoRltmMesureDnsty.h"
#include "services/MsrstnInfoInqireSvc.h"
#include "services/Quota.h"
#include "services/TransformAdministrative.h"
#include "services/WaterQualityList.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>

namespace sorvel {

namespace {

void logAt(const char *function, spdlog::level::level_enum level, const char *message)
{
    SV_LOG_SITE(level, __FILE__, __LINE__, function, message);
}

const QString kAddress = QStringLiteral("address");
const QString kWeather = QStringLiteral("weather");
const QString kAir = QStringLiteral("air");
const QString kMetal = QStringLiteral("metal");
const QString kHealth = QStringLiteral("health");
const QString kWater = QStringLiteral("water");

// The parts of a section whose rows failed, grouped by reason (with its age), in the parts' order,
// and how many parts were asked at all.
struct PartReasons {
    QStringList reasons;
    QHash<QString, QStringList> captions; // reason → the parts that failed for it
    int asked = 0;
};

PartReasons reasonsByPart(const DashboardModel &model, const QList<std::pair<QString, QString>> &parts)
{
    PartReasons out;
    for (const auto &[row, caption] : parts) {
        const DashboardModel::SectionState state = model.row(row);
        if (state.updatedAt.isValid() || state.failure)
            ++out.asked;
        const QString line = sections::sectionLine(state, Clock::nowUtc());
        if (line.isEmpty())
            continue;
        if (!out.reasons.contains(line))
            out.reasons << line;
        out.captions[line] << caption;
    }
    return out;
}


} // namespace

// One refresh: how many of its requests have not handed in their outcome yet.
struct Dashboard::Run {
    int open = 0;
};

template<class Record, class Apply>
services::Handler<Record> Dashboard::track(const std::shared_ptr<Run> &run, Apply apply)
{
    ++run->open;
    return [self = QPointer<Dashboard>(this), run, apply = std::move(apply)](services::Outcome<Record> outcome) mutable {
        if (!self)
            return;
        apply(std::move(outcome));
        self->finishRequest(run);
    };
}

Dashboard::Dashboard(QObject *parent)
    : QObject(parent)
{
    connect(&m_model, &DashboardModel::sectionChanged, this, [this](const QString &name) {
        const DashboardModel::SectionState state = m_model.section(name);
        if (!state.failure && !state.fromCache)
            m_anythingNew = true;
    });
    // Rows hidden in the settings, and pollens out of season, take no room from the start.
    applyHealthRowSettings();
    // Without a position the location service's failure is what the dashboard shows.
    connect(&PositionService::shared(), &PositionService::errorChanged, this, [this](const QString &description) {
        if (m_model.position() == DashboardModel::Position::Unknown)
            m_model.setPosition(DashboardModel::Position::Unknown, description);
    });
}

Dashboard::~Dashboard()
{
    ServiceConfig::endKeyLineRound();
}

// --- failures -------------------------------------------------------------------------------

void Dashboard::keepFailure(const services::Failure &failure)
{
    m_failures.append(failure);
    if (failure.kind == services::Failure::Kind::MissingKey)
        m_model.setNotice(sections::missingKeyNotice(m_failures));
}

void Dashboard::sectionFailed(const QString &section, const services::Failure &failure)
{
    keepFailure(failure);
    m_model.sectionFailed(section, failure);
}

void Dashboard::rowFailed(const QString &prefix, const services::Failure &failure)
{
    // One index failing is said on its own row; the section's line is for what stops them all.
    keepFailure(failure);
    m_model.rowFailed(prefix, failure);
}

void Dashboard::healthIndexFailed(HealthRowId index, const services::Failure &failure)
{
    const QString prefix = healthRow(index).prefix;
    if (!services::isWithdrawn(failure)) {
        rowFailed(prefix, failure);
        return;
    }
    // Not a fault of the moment: the row says it for each day, and the section is not stale.
    keepFailure(failure);
    m_healthWithdrawnOn.insert(index, Clock::today());
    sections::setHealthIndexWithdrawn(m_model, index);
    m_model.rowSucceeded(prefix, Clock::nowUtc());
}

// --- the refresh ----------------------------------------------------------------------------

bool Dashboard::isOlderThan(qint64 seconds) const
{
    const QDateTime last = m_model.lastUpdate();
    const QDateTime now = Clock::nowUtc();
    return !last.isValid() || last.secsTo(now) > seconds || last > now.addSecs(60);
}

void Dashboard::reload()
{
    logAt("reloadTodayInformation(_:)", spdlog::level::info, "[PopOverViewController] Action, Reload Today Information.");
    refresh();
}

std::optional<Coordinate> Dashboard::resolvePosition(const std::optional<Coordinate> &given)
{
    if (given)
        return isKnownPosition(*given) ? given : std::nullopt;
    if (const auto fixed = PositionService::fixedPosition())
        return fixed;
    const Coordinate stored{SettingsStore::shared().doubleValue(SV_COORDINATE_LATITUDE_KEY),
                            SettingsStore::shared().doubleValue(SV_COORDINATE_LONGITUDE_KEY)};
    return isKnownPosition(stored) ? std::optional<Coordinate>(stored) : std::nullopt;
}

std::shared_ptr<Dashboard::Run> Dashboard::holdRun()
{
    if (!m_current) {
        m_current = std::make_shared<Run>();
        m_model.setRefreshing(true);
    }
    ++m_current->open;
    return m_current;
}

bool Dashboard::refresh(std::optional<Coordinate> coordinate)
{
    // The failures of this refresh: a key that was missing last time and is set now no longer
    // shows in the notice.
    m_failures.clear();
    m_model.setNotice(QString());
    auto position = resolvePosition(coordinate);
    if (!position && !coordinate)
        position = m_fallbackPosition;
    if (!position) {
        // No guess: a request for 0,0 would show a place the user is not at.
        logAt("requestTodayInformation()", spdlog::level::err, "[PopOverViewController] Error, Unknown Position, Nothing Requested.");
        m_model.setPosition(DashboardModel::Position::Unknown, PositionService::shared().lastError());
        return false;
    }
    m_model.setPosition(isInSouthKorea(*position) ? DashboardModel::Position::Known : DashboardModel::Position::OutsideKorea);
    // A missing key is named once in the log per refresh, however many requests need it.
    ServiceConfig::beginKeyLineRound();
    // A refresh that starts while another runs takes its place.
    m_current.reset();
    const std::shared_ptr<Run> run = holdRun();
    const Coordinate here = *position;
    m_lastPosition = here;

    TransformRoadAddress::transformCoordinateToRoadAddress(
        CoordinateSystem::WGS84, here,
        track<TransformRoadAddress::KakaoAKTransformRoadAddress>(run, [this](auto reply) {
            if (!reply)
                return sectionFailed(kAddress, reply.failure());
            setAddressInformation(reply->documents);
        }));

    GeographicTransform::transformGeoGraphic(
        CoordinateSystem::WGS84, CoordinateSystem::TM, here, track<GeographicTransform::Geographic>(run, [this](auto reply) {
            if (!reply)
                return sectionFailed(kAir, reply.failure());
            if (!reply->documents.isEmpty())
                measureAirDust(reply->documents.first().mapX, reply->documents.first().mapY);
        }));

    // The area code serves only the health rows: not asked for when the settings hide them all.
    applyHealthRowSettings();
    const auto &rows = healthRows();
    if (std::any_of(rows.begin(), rows.end(), [](const HealthRow &row) { return isShown(row); })) {
        TransformAdministrative::getTransformAdministrativeAreaCode(
            here.latitude, here.longitude, track<QList<TransformAdministrative::KakaoAKDocuments>>(run, [this](auto documents) {
                if (!documents)
                    return sectionFailed(kHealth, documents.failure());
                if (documents->isEmpty())
                    return;
                measureHealthIndex(documents->last().code);
                measureLivingIndices(documents->last().code);
            }));
    }

    // Without an OpenWeatherMap key the weather service's observation is the current weather:
    // nothing is asked of OpenWeatherMap, and no key is missing.
    m_weatherRound = {};
    if (!ServiceConfig::current().openWeatherAppId.isEmpty() || ServiceConfig::current().demo) {
        m_weatherRound.openWeatherDone = false;
        OpenWeather::getOpenWeather(here.latitude, here.longitude, track<OpenWeather::OpenWeatherResponse>(run, [this](auto reply) {
            m_weatherRound.openWeatherDone = true;
            if (!reply) {
                m_weatherRound.openWeatherFailure = reply.failure();
                keepFailure(reply.failure());
                return settleWeather();
            }
            m_weatherRound.openWeatherOk = true;
            setWeatherInformation(*reply, sections::notMeasured());
        }));
    }
    measureWeatherForecast(here);

    measureAirMetal(false);
    measureWaterQuality();
    measureAirOutlook();
    finishRequest(run);
    return true;
}

void Dashboard::finishRequest(const std::shared_ptr<Run> &run)
{
    if (--run->open > 0 || run != m_current)
        return;
    refreshEnded();
}

void Dashboard::refreshEnded()
{
    m_current.reset();
    m_model.setRefreshing(false);
    const RefreshReport report{m_failures, std::exchange(m_anythingNew, false)};
    services::quota::save();
    // A path that can never hold the cache (a directory, a link) is said once, and not tried again.
    if (report.anythingNew && !m_cacheFile.isEmpty() && dashboard_cache::save(*this, m_cacheFile) == dashboard_cache::SaveResult::Refused)
        m_cacheFile.clear();
    emit refreshFinished(report);
}

// --- address and weather --------------------------------------------------------------------

void Dashboard::setAddressInformation(const QList<TransformRoadAddress::KakaoAKDocuments> &documents)
{
    sections::setAddressInformation(m_model, documents);
    if (!documents.isEmpty()) {
        const auto &last = documents.last();
        const QString region = last.roadAddress ? last.roadAddress->region1depthName : last.address ? last.address->region1depthName : QString();
        const QString city = last.roadAddress ? last.roadAddress->region2depthName : last.address ? last.address->region2depthName : QString();
        if (!region.isEmpty()) {
            setForecastPlace(region, city); // the forecast region, and the lead station, follow it
            m_metal.setPreferredStation(metalStation());
        }
    }
    m_model.sectionSucceeded(kAddress, Clock::nowUtc());
}

void Dashboard::setWeatherInformation(const OpenWeather::OpenWeatherResponse &weather, const QString &notMeasured)
{
    sections::setWeatherInformation(m_model, weather, notMeasured);
    m_weatherFromObservation = false;
    m_weatherSource = QStringLiteral("OpenWeatherMap");
    m_model.setText(QStringLiteral("weatherSourceLabel"), m_weatherSource);
    m_model.sectionSucceeded(kWeather, Clock::nowUtc());
}

// --- the next hours and days ----------------------------------------------------------------

namespace {

// An observation older than this is not shown as the current weather.
constexpr qint64 kObservationLife = 3 * 3600;

} // namespace

bool Dashboard::applyObservation()
{
    // Only an observation of the last hours: neither an old one nor one dated ahead of the clock.
    const auto &observation = m_weather.observation;
    const qint64 age = observation && observation->at.isValid() ? observation->at.secsTo(Clock::nowUtc()) : -1;
    if (!observation || age < -3600 || age > kObservationLife) {
        m_weatherFromObservation = false;
        return false;
    }
    // The sky of the hour from the ultra-short forecast (the observation has none).
    int sky = 0;
    for (const sections::HourForecast &hour : m_weather.ultraShort) {
        if (hour.sky > 0 && hour.at <= observation->at.addSecs(3600)) {
            sky = hour.sky;
            if (hour.at >= observation->at)
                break;
        }
    }
    if (sky == 0 && !m_weather.ultraShort.isEmpty())
        sky = m_weather.ultraShort.first().sky;
    const auto days = sections::threeDays(m_weather.days, living::seoulDate(Clock::now()));
    const std::optional<sections::DayForecast> today = days.isEmpty() || days.first().day != living::seoulDate(Clock::now())
                                                           ? std::nullopt
                                                           : std::optional<sections::DayForecast>(days.first());
    sections::setWeatherFromObservation(m_model, *observation, sky, today, m_lastPosition, sections::notMeasured());
    m_weatherSource = sections::observationSource(*observation);
    m_weatherFromObservation = true;
    m_model.setText(QStringLiteral("weatherSourceLabel"), m_weatherSource);
    const QDateTime received = m_model.row(sections::kNowcastRow).updatedAt;
    m_model.sectionSucceeded(kWeather, received.isValid() ? received : Clock::nowUtc());
    return true;
}

void Dashboard::settleWeather()
{
    const WeatherRound &round = m_weatherRound;
    if (round.openWeatherOk || !round.openWeatherDone)
        return;
    if (applyObservation())
        return;
    if (!round.nowcastDone)
        return; // the observation may still come
    // Neither: OpenWeatherMap's reason when it was asked, else the observation's.
    if (round.openWeatherFailure)
        m_model.sectionFailed(kWeather, *round.openWeatherFailure);
    else if (round.nowcastFailure)
        m_model.sectionFailed(kWeather, *round.nowcastFailure);
}

void Dashboard::measureWeatherForecast(const Coordinate &here)
{
    const auto grid = isInSouthKorea(here) ? kma::gridPoint(here.latitude, here.longitude) : std::nullopt;
    if (!grid) {
        settleWeather();
        return;
    }
    if (m_weather.grid != grid) {
        // Another square: what was received is of another place.
        m_weather = {};
        m_weather.grid = grid;
        emit weatherForecastChanged();
    }
    const std::shared_ptr<Run> run = holdRun();
    const QDateTime now = Clock::now();
    const auto due = [&now](kma::Operation operation, const QDateTime &last) {
        return !last.isValid() || kma::latestIssue(operation, now) > last;
    };
    const auto rowOf = [](kma::Operation operation) {
        switch (operation) {
        case kma::Operation::Nowcast: return sections::kNowcastRow;
        case kma::Operation::UltraShort: return sections::kUltraShortRow;
        case kma::Operation::ShortTerm: return sections::kShortTermRow;
        }
        return QString();
    };
    for (const kma::Operation operation : kma::kOperations) {
        QDateTime &issue = operation == kma::Operation::Nowcast      ? m_weather.nowcastIssue
                           : operation == kma::Operation::UltraShort ? m_weather.ultraShortIssue
                                                                     : m_weather.shortTermIssue;
        if (!due(operation, issue))
            continue;
        if (operation == kma::Operation::Nowcast)
            m_weatherRound.nowcastDone = false;
        kma::request(operation, *grid, now, track<kma::Reply>(run, [this, operation, row = rowOf(operation), at = *grid](auto reply) {
            if (operation == kma::Operation::Nowcast)
                m_weatherRound.nowcastDone = true;
            const auto failed = [&](const services::Failure &failure) {
                if (operation == kma::Operation::Nowcast)
                    m_weatherRound.nowcastFailure = failure;
                rowFailed(row, failure);
                if (operation == kma::Operation::Nowcast)
                    settleWeather();
            };
            if (!reply)
                return failed(reply.failure());
            if (m_weather.grid != at)
                return; // the position moved on while this was asked
            if (reply->noData) {
                // Neither the newest issue nor the one before: said on the row, asked again next time.
                static constexpr const char *line = "[PopOverViewController] Error, No Weather Forecast For The Issue Yet.";
                logAt("measureWeatherForecast(_:)", spdlog::level::warn, line);
                return failed(services::report({services::Failure::Kind::Provider, kma::serviceName(operation),
                                                kma::operationName(operation), QStringLiteral("no rows for this issue or the one before"),
                                                QString::fromUtf8(line), {}, QStringLiteral("03"), {}}));
            }
            const QDate today = living::seoulDate(Clock::now());
            switch (operation) {
            case kma::Operation::Nowcast:
                m_weather.nowcastIssue = reply->issue;
                m_weather.observation = sections::observationOf(reply->items);
                break;
            case kma::Operation::UltraShort:
                m_weather.ultraShortIssue = reply->issue;
                m_weather.ultraShort = sections::hoursOf(reply->items, true);
                break;
            case kma::Operation::ShortTerm:
                m_weather.shortTermIssue = reply->issue;
                m_weather.shortTerm = sections::hoursOf(reply->items, false);
                m_weather.days = sections::mergeDays(m_weather.days, sections::daysOf(reply->items), today);
                break;
            }
            m_model.rowSucceeded(row, Clock::nowUtc());
            emit weatherForecastChanged();
            if (operation == kma::Operation::Nowcast)
                settleWeather();
            else if (m_weatherFromObservation)
                applyObservation(); // the sky of the hour, today's minimum and maximum

        }));
    }
    finishRequest(run);
    settleWeather();
}

QList<sections::HourForecast> Dashboard::forecastHours() const
{
    const QDateTime now = Clock::now();
    // From the current hour on: the hour under way is the current weather.
    const QDateTime hour = QDateTime(now.toTimeZone(Clock::seoulZone()).date(), QTime(now.toTimeZone(Clock::seoulZone()).time().hour(), 0), Clock::seoulZone());
    return sections::mergeHours(m_weather.ultraShort, m_weather.shortTerm, hour);
}

QList<sections::HourForecast> Dashboard::weatherStrip() const
{
    return sections::stripHours(forecastHours(), Clock::now());
}

QList<sections::DayForecast> Dashboard::weatherDays() const
{
    return sections::threeDays(m_weather.days, living::seoulDate(Clock::now()));
}

QStringList Dashboard::weatherForecastReasons() const
{
    const QList<std::pair<QString, QString>> parts{
        {sections::kUltraShortRow, QCoreApplication::translate("Dashboard", "초단기예보")},
        {sections::kShortTermRow, QCoreApplication::translate("Dashboard", "단기예보")},
    };
    const auto [reasons, captions, asked] = reasonsByPart(m_model, parts);
    Q_UNUSED(asked);
    QStringList out;
    for (const QString &reason : reasons)
        out << QCoreApplication::translate("Dashboard", "날씨 예보") + (captions.value(reason).size() == 2 ? QString() : QStringLiteral(" (") + captions.value(reason).join(QStringLiteral(", ")) + QLatin1Char(')'))
                   + QStringLiteral(": ") + reason;
    return out;
}

// --- what is coming -------------------------------------------------------------------------

void Dashboard::setForecastPlace(const QString &province, const QString &city)
{
    const bool changed = province != m_region || city != m_city;
    m_region = province;
    m_city = city;
    if (changed) // the lines now read another region's grades
        emit outlookChanged();
}

std::optional<sections::ForecastRegion> Dashboard::forecastRegion() const
{
    if (const auto chosen = SettingsStore::shared().textValue(SV_FORECAST_REGION_KEY)) {
        if (const auto region = sections::forecastRegionNamed(chosen->trimmed()))
            return region;
    }
    if (m_lastPosition && !isInSouthKorea(*m_lastPosition))
        return std::nullopt;
    return sections::forecastRegion(m_region, m_city);
}

QList<sections::ForecastLine> Dashboard::forecastLines() const
{
    const auto region = forecastRegion();
    return region ? sections::forecastLines(m_outlook, *region, Clock::today()) : QList<sections::ForecastLine>{};
}

QString Dashboard::forecastWeekText() const
{
    const auto region = forecastRegion();
    return region ? sections::weekText(m_outlook, *region, Clock::today()) : QString();
}

QList<forecast::AlarmItem> Dashboard::advisoriesInForce() const
{
    const auto region = forecastRegion();
    return region ? sections::advisoriesInForce(m_outlook, *region) : QList<forecast::AlarmItem>{};
}


QStringList Dashboard::outlookReasons() const
{
    QList<std::pair<QString, QString>> parts; // row, caption
    for (const forecast::Pollutant pollutant : forecast::kPollutants)
        parts.append({sections::outlookRow(pollutant), sections::pollutantCaption(pollutant) + QCoreApplication::translate("Dashboard", " 예보")});
    parts.append({sections::kWeeklyForecastRow, QCoreApplication::translate("Dashboard", "주간 예보")});
    parts.append({sections::kAdvisoriesRow, QCoreApplication::translate("Dashboard", "경보")});
    const auto [reasons, captions, asked] = reasonsByPart(m_model, parts);
    // Every part failing alike is one line for them all; otherwise each reason names its parts.
    if (reasons.size() == 1 && captions.value(reasons.first()).size() == asked)
        return {QCoreApplication::translate("Dashboard", "예보·경보: ") + reasons.first()};
    QStringList out;
    for (const QString &reason : reasons)
        out << captions.value(reason).join(QStringLiteral(", ")) + QStringLiteral(": ") + reason;
    return out;
}

void Dashboard::measureAirOutlook()
{
    const std::shared_ptr<Run> run = holdRun();
    const QDate today = Clock::today();
    const QDateTime now = Clock::nowUtc();
    // The forecasts are asked once per issue (a failure leaves them due); the advisories at every
    // refresh, since one can be issued at any time.
    const auto lastSuccess = [this](const QString &row) {
        const DashboardModel::SectionState state = m_model.row(row);
        return state.failure ? QDateTime() : state.updatedAt;
    };
    for (const forecast::Pollutant pollutant : forecast::kPollutants) {
        if (!forecast::inSeason(pollutant, today))
            continue;
        if (!sections::dailyForecastDue(lastSuccess(sections::outlookRow(pollutant)), now))
            continue;
        forecast::getDailyForecast(today, pollutant, track<forecast::DailyReply>(run, [this, pollutant](auto reply) {
            const QString row = sections::outlookRow(pollutant);
            if (!reply)
                return rowFailed(row, reply.failure());
            m_outlook.daily.insert(pollutant, forecast::newestByDay(reply->body.items, pollutant));
            m_model.rowSucceeded(row, Clock::nowUtc());
            emit outlookChanged();
        }));
    }
    if (sections::weeklyForecastDue(lastSuccess(sections::kWeeklyForecastRow), now)) {
        forecast::getWeeklyForecast(today, track<forecast::WeeklyReply>(run, [this](auto reply) {
            if (!reply)
                return rowFailed(sections::kWeeklyForecastRow, reply.failure());
            m_outlook.weekly = forecast::weekDays(reply->body.items);
            m_model.rowSucceeded(sections::kWeeklyForecastRow, Clock::nowUtc());
            emit outlookChanged();
        }));
    }
    forecast::getAdvisories(today.year(), track<forecast::AlarmReply>(run, [this](auto reply) {
        if (!reply)
            return rowFailed(sections::kAdvisoriesRow, reply.failure());
        m_outlook.advisories = reply->body.items;
        m_model.rowSucceeded(sections::kAdvisoriesRow, Clock::nowUtc());
        emit outlookChanged();
    }));
    finishRequest(run);
}

// --- air quality ----------------------------------------------------------------------------

void Dashboard::measureAirDust(double mapX, double mapY)
{
    const std::shared_ptr<Run> run = holdRun();
    // The conversion's x and y cross over again here, so the station service gets x as tmX.
    MsrstnInfoInqireSvc::getNearbyMsrstnList(mapY, mapX, track<MsrstnInfoInqireSvc::MsrstnResponse>(run, [this, run](auto reply) {
        if (!reply)
            return sectionFailed(kAir, reply.failure());
        if (reply->body.items.isEmpty()) {
            static constexpr const char *line = "[PopOverViewController] Error, Empty Measure Station Name.";
            logAt("measureAirDust(mapX:mapY:)", spdlog::level::err, line);
            return sectionFailed(kAir, services::report({services::Failure::Kind::Provider, QStringLiteral("MsrstnInfoInqireSvc"),
                                                         QStringLiteral("getNearbyMsrstnList(tmX:tmY:handler:)"),
                                                         QStringLiteral("no measuring station in the reply"),
                                                         QString::fromUtf8(line), {}, QStringLiteral("3"), {}}));
        }
        const auto &nearest = reply->body.items.first();
        QList<AirTableModel::Station> others;
        for (qsizetype i = 1; i < reply->body.items.size() && i < 3; ++i)
            others.append({reply->body.items.at(i).stationName, reply->body.items.at(i).tm});
        MsrstnAcctoRltmMesureDnsty::getMsrstnAcctoRltmMesureDnsty(
            nearest.stationName,
            track<MsrstnAcctoRltmMesureDnsty::MsrstnAcctoResponse>(run, [this, run, others, station = AirTableModel::Station{nearest.stationName, nearest.tm}](auto measurements) {
                if (!measurements)
                    return sectionFailed(kAir, measurements.failure());
                m_standIn.setItems({});
                m_air.setStation(station);
                m_air.setItems(measurements->body.items);
                m_model.sectionSucceeded(kAir, Clock::nowUtc());
                if (sections::newestHourLacksFineDust(m_air))
                    measureStandIn(run, others);
            }));
    }));
    finishRequest(run);
}

void Dashboard::measureStandIn(const std::shared_ptr<Run> &run, QList<AirTableModel::Station> stations)
{
    if (stations.isEmpty())
        return;
    const AirTableModel::Station next = stations.takeFirst();
    // A failure here is the stand-in's, not the air section's: the table still shows the nearest
    // station, and the next one is tried.
    const auto handler = [this, run, stations, next](services::Outcome<MsrstnAcctoRltmMesureDnsty::MsrstnAcctoResponse> measurements) {
        if (measurements) {
            if (!sections::newestHourLacksFineDust(measurements->body.items)) {
                m_standIn.setStation(next);
                m_standIn.setItems(measurements->body.items);
                emit airGlanceChanged();
                return;
            }
        }
        measureStandIn(run, stations);
    };
    const std::shared_ptr<Run> held = holdRun();
    MsrstnAcctoRltmMesureDnsty::getMsrstnAcctoRltmMesureDnsty(next.name, [this, held, handler](auto outcome) {
        handler(std::move(outcome));
        finishRequest(held);
    });
}

sections::AirSummary Dashboard::airSummary() const
{
    if (m_standIn.rowCount() == 0 || !sections::newestHourLacksFineDust(m_air))
        return sections::airSummary(m_air);
    sections::AirSummary standIn = sections::airSummary(m_standIn);
    standIn.insteadOf = m_air.station().name;
    return standIn;
}

void Dashboard::measureAirMetal(bool type)
{
    const QDateTime previousDay = Clock::now().addDays(-1);
    if (!previousDay.isValid()) {
        logAt("measureAirMetal(type:)", spdlog::level::err, "[PopOverViewController] Error, Could' get Calendar Date Component.");
        return;
    }
    const std::shared_ptr<Run> run = holdRun();
    // Today's values are asked for once the previous day's outcome is in. When that failed,
    // today's rows still come, graded with the empty dot (the failure is on record).
    MetalMeasuring::measuringMetalAir(
        previousDay, type, track<MetalMeasuring::MetalMeasuringResponse>(run, [this, run, type](auto previous) {
            if (previous) {
                m_metal.setPreviousMetalAverage(previous->metalService.item);
            } else {
                m_metal.setPreviousMetalAverageUnavailable();
                sectionFailed(kMetal, previous.failure());
            }
            MetalMeasuring::measuringMetalAir(
                Clock::now(), type, track<MetalMeasuring::MetalMeasuringResponse>(run, [this](auto today) {
                    if (!today)
                        return sectionFailed(kMetal, today.failure());
                    QList<MetalMeasuring::MetalMeasuringItem> items = today->metalService.item;
                    std::reverse(items.begin(), items.end());
                    m_metal.setPreferredStation(metalStation());
                    m_metal.setRows(items);
                    m_model.sectionSucceeded(kMetal, Clock::nowUtc());
                }));
        }));
    finishRequest(run);
}

// --- health indices -------------------------------------------------------------------------

bool Dashboard::isShown(const HealthRow &row)
{
    return SettingsStore::shared().booleanValue(row.shownKey);
}

void Dashboard::measureHealthIndex(const QString &areaCode)
{
    const std::shared_ptr<Run> run = holdRun();
    // An index whose service said today that it is withdrawn is not asked again before tomorrow,
    // nor one the settings hide.
    const auto asked = [this](HealthRowId index) { return !isHealthIndexWithdrawnToday(index) && isShown(healthRow(index)); };
    const auto handler = [this, run](HealthRowId index) {
        return track<health::Response>(run, [this, index](auto reply) {
            if (!reply)
                return healthIndexFailed(index, reply.failure());
            setHealthIndexInformation(*reply, index);
        });
    };
    if (asked(HealthRowId::CommonCold))
        CommonCold::getFoodPoisoningIdx(areaCode, Clock::now(), handler(HealthRowId::CommonCold));
    if (asked(HealthRowId::FoodPoisoning))
        FoodPoisoning::getFoodPoisoningIdx(areaCode, Clock::now(), handler(HealthRowId::FoodPoisoning));
    finishRequest(run);
}

void Dashboard::measureLivingIndices(const QString &areaCode)
{
    const std::shared_ptr<Run> run = holdRun();
    const QDate today = living::seoulDate(Clock::now());
    for (const HealthRow &row : healthRows()) {
        if (!row.live || !isShown(row))
            continue;
        // Pollen out of its season is not asked for; a service that said "out of season" (99)
        // today is not asked again before tomorrow.
        if (!row.inSeason(today) || m_outOfSeasonOn.value(row.id) == today) {
            sections::setLivingIndexOutOfSeason(m_model, row);
            continue;
        }
        living::request(*row.live, areaCode, Clock::now(), track<living::Reply>(run, [this, &row](auto reply) {
            if (!reply)
                return rowFailed(row.prefix, reply.failure());
            const QDate day = living::seoulDate(Clock::now());
            m_model.rowSucceeded(row.prefix, Clock::nowUtc());
            if (reply->outOfSeason) {
                m_outOfSeasonOn.insert(row.id, day);
                sections::setLivingIndexOutOfSeason(m_model, row);
                return;
            }
            sections::setLivingIndexInformation(m_model, row, *reply, day);
            m_model.sectionSucceeded(kHealth, Clock::nowUtc());
        }));
    }
    finishRequest(run);
}

bool Dashboard::isHealthIndexWithdrawnToday(HealthRowId index) const
{
    return m_healthWithdrawnOn.value(index) == Clock::today();
}

bool Dashboard::applyHealthRowSettings()
{
    const QDate today = living::seoulDate(Clock::now());
    bool missing = false;
    for (const HealthRow &row : healthRows()) {
        // A live row comes back only in its season (its reply unhides it too).
        const bool visible = isShown(row) && (!row.live || (row.inSeason(today) && m_outOfSeasonOn.value(row.id) != today));
        for (const HealthDay day : kHealthDays) {
            const QString outlet = row.outlet(day, HealthPart::Text);
            m_model.setHidden(outlet, !visible);
            missing = missing || (visible && !m_model.label(outlet).text);
        }
    }
    return missing;
}

void Dashboard::setHealthIndexInformation(const health::Response &reply, HealthRowId index)
{
    sections::setHealthIndexInformation(m_model, reply, index);
    m_model.rowSucceeded(healthRow(index).prefix, Clock::nowUtc());
    m_model.sectionSucceeded(kHealth, Clock::nowUtc());
}

// --- water ----------------------------------------------------------------------------------

void Dashboard::measureWaterQuality()
{
    const qint64 fcode = SettingsStore::shared().integerValue(SV_STATION_WATER_DEFAULT_KEY);
    const QDateTime now = Clock::now();
    const std::shared_ptr<Run> run = holdRun();
    WaterQualityList::getWaterQualityList(now, now, fcode, track<WaterQualityList::WaterQualityListResponse>(run, [this](auto reply) {
        if (!reply)
            return sectionFailed(kWater, reply.failure());
        m_water.setItems(reply->body.items);
        m_model.sectionSucceeded(kWater, Clock::nowUtc());
    }));
    finishRequest(run);
}

// --- charts ---------------------------------------------------------------------------------

QList<QPointF> Dashboard::leadSeries() const
{
    return chart(ChartKind::HeavyMetal).lines.first().points;
}

MetalMeasuring::MeasuringStation Dashboard::metalStation() const
{
    if (!SettingsStore::shared().textValue(SV_STATION_AIR_DEFAULT_KEY)) {
        if (const auto station = MetalTableModel::stationForRegion(m_region))
            return *station;
    }
    return getMeasureMetalStationCode();
}

sections::Chart Dashboard::chart(ChartKind kind) const
{
    switch (kind) {
    case ChartKind::HeavyMetal: return sections::heavyMetalChart(m_metal, metalStation());
    case ChartKind::AirPollution: return sections::airPollutionChart(m_air);
    case ChartKind::WeatherForecast: return sections::weatherForecastChart(forecastHours());
    }
    return {};
}

} // namespace sorvel
