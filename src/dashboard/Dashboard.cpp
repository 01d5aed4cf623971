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
    m_healthWithdrawnOn.insert(index, Clock::today()); // asked again in a week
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

bool Dashboard::reload()
{
    const QDateTime now = Clock::nowUtc();
    if (m_lastReload.isValid() && m_lastReload <= now && m_lastReload.secsTo(now) < kReloadSpacingSeconds) {
        logAt("reloadTodayInformation(_:)", spdlog::level::info, "[PopOverViewController] Skip, Reloaded Less Than A Minute Ago.");
        return false;
    }
    m_lastReload = now;
    logAt("reloadTodayInformation(_:)", spdlog::level::info, "[PopOverViewController] Action, Reload Today Information.");
    return refresh();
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

bool Dashboard::asks(rhythm::DataSet set, const QString &key) const
{
    return m_askEverything || m_memory.due(set, key, Clock::nowUtc());
}

bool Dashboard::refresh(std::optional<Coordinate> coordinate, Ask ask)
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
    m_askEverything = ask == Ask::Everything;
    m_asked.clear();
    const std::shared_ptr<Run> run = holdRun();
    const Coordinate here = *position;
    m_lastPosition = here;
    using rhythm::DataSet;

    // The place's data sets: asked again only where the position moved more than 100 m.
    if (m_askEverything || m_memory.dueHere(rhythm::key(DataSet::Address), here)) {
        m_asked << kAddress;
        TransformRoadAddress::transformCoordinateToRoadAddress(
            CoordinateSystem::WGS84, here,
            track<TransformRoadAddress::KakaoAKTransformRoadAddress>(run, [this, here](auto reply) {
                if (!reply) {
                    m_memory.forget(rhythm::key(DataSet::Address));
                    return sectionFailed(kAddress, reply.failure());
                }
                setAddressInformation(reply->documents);
                m_memory.receive(rhythm::key(DataSet::Address), Clock::nowUtc(), here);
            }));
    }

    if (m_askEverything || m_stations.isEmpty() || m_memory.dueHere(rhythm::key(DataSet::Stations), here)) {
        m_asked << kAir;
        GeographicTransform::transformGeoGraphic(
            CoordinateSystem::WGS84, CoordinateSystem::TM, here, track<GeographicTransform::Geographic>(run, [this](auto reply) {
                if (!reply) {
                    m_memory.forget(rhythm::key(DataSet::Stations));
                    return sectionFailed(kAir, reply.failure());
                }
                if (!reply->documents.isEmpty())
                    measureAirDust(reply->documents.first().mapX, reply->documents.first().mapY);
            }));
    } else if (m_askEverything || isAirDue()) {
        m_asked << kAir;
        measureRealtime(run, m_stations);
    }

    // The area code serves only the health rows: not asked for when the settings hide them all.
    applyHealthRowSettings();
    const auto &rows = healthRows();
    if (std::any_of(rows.begin(), rows.end(), [](const HealthRow &row) { return isShown(row); })) {
        if (m_askEverything || m_areaCode.isEmpty() || m_memory.dueHere(rhythm::key(DataSet::AreaCode), here)) {
            m_asked << kHealth;
            TransformAdministrative::getTransformAdministrativeAreaCode(
                here.latitude, here.longitude, track<QList<TransformAdministrative::KakaoAKDocuments>>(run, [this, here](auto documents) {
                    if (!documents) {
                        m_memory.forget(rhythm::key(DataSet::AreaCode));
                        return sectionFailed(kHealth, documents.failure());
                    }
                    if (documents->isEmpty())
                        return;
                    const QString code = documents->last().code;
                    const bool fresh = code != m_areaCode;
                    m_areaCode = code;
                    m_memory.receive(rhythm::key(DataSet::AreaCode), Clock::nowUtc(), here);
                    measureHealthIndex(code, fresh);
                    measureLivingIndices(code, fresh);
                }));
        } else {
            measureHealthIndex(m_areaCode);
            measureLivingIndices(m_areaCode);
        }
    }

    // Without an OpenWeatherMap key the weather service's observation is the current weather:
    // nothing is asked of OpenWeatherMap, and no key is missing. With one, at most every quarter
    // of an hour for the same place.
    m_weatherRound = {};
    if (!ServiceConfig::current().openWeatherAppId.isEmpty() || ServiceConfig::current().demo) {
        const QString weatherKey = rhythm::key(DataSet::Weather);
        if (asks(DataSet::Weather, weatherKey) || m_memory.dueHere(weatherKey, here)) {
            m_asked << kWeather;
            m_weatherRound.openWeatherDone = false;
            OpenWeather::getOpenWeather(here.latitude, here.longitude, track<OpenWeather::OpenWeatherResponse>(run, [this, here, weatherKey](auto reply) {
                m_weatherRound.openWeatherDone = true;
                if (!reply) {
                    m_memory.forget(weatherKey);
                    m_weatherRound.openWeatherFailure = reply.failure();
                    keepFailure(reply.failure());
                    return settleWeather();
                }
                m_weatherRound.openWeatherOk = true;
                m_memory.receive(weatherKey, Clock::nowUtc(), here);
                setWeatherInformation(*reply, sections::notMeasured());
            }));
        } else {
            // Still current: what OpenWeatherMap said last stands, unless the observation does.
            m_weatherRound.openWeatherOk = !m_weatherFromObservation && !m_model.section(kWeather).failure;
        }
    }
    measureWeatherForecast(here);

    m_metal.setPreferredStation(metalStation());
    measureAirMetal(false);
    measureWaterQuality();
    measureAirOutlook();
    finishRequest(run);
    return true;
}

bool Dashboard::isAirDue() const
{
    const QDateTime now = Clock::nowUtc();
    if (m_memory.due(rhythm::DataSet::Air, rhythm::key(rhythm::DataSet::Air), now))
        return true;
    // The hour whose values should be out by now, and the newest the table has.
    const QDateTime expected = rhythm::latestPublication(rhythm::DataSet::Air, now).addSecs(-qint64(rhythm::rule(rhythm::DataSet::Air).minutes) * 60);
    QDateTime newest;
    for (const auto &item : m_air.items()) {
        if (item.measuredAt.isValid() && (!newest.isValid() || item.measuredAt > newest))
            newest = item.measuredAt;
    }
    const bool missing = !newest.isValid() || newest < expected;
    return missing && (!m_memory.airAsked.isValid() || m_memory.airAsked > now || m_memory.airAsked.secsTo(now) >= rhythm::kAirRetryMinutes * 60);
}

void Dashboard::finishRequest(const std::shared_ptr<Run> &run)
{
    if (--run->open > 0 || run != m_current)
        return;
    refreshEnded();
}

void Dashboard::refreshEnded()
{
    // A section not asked for is still current: what was read from the cache is no longer old.
    for (const QString &name : DashboardModel::sectionNames()) {
        const DashboardModel::SectionState state = m_model.section(name);
        if (!m_asked.contains(name) && state.fromCache && !state.failure && state.updatedAt.isValid())
            m_model.confirmSection(name);
    }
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
    const auto due = [this, &now](kma::Operation operation, const QDateTime &last) {
        return m_askEverything || !last.isValid() || kma::latestIssue(operation, now) > last;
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
        if (operation == kma::Operation::Nowcast) {
            m_weatherRound.nowcastDone = false;
            m_asked << kWeather;
        }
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
    Q_UNUSED(now);
    // The forecasts are asked once per issue (a failure leaves them due); the advisories hourly,
    // after the hour's values they follow.
    for (const forecast::Pollutant pollutant : forecast::kPollutants) {
        if (!forecast::inSeason(pollutant, today))
            continue;
        const QString key = rhythm::key(rhythm::DataSet::AirForecast) + QLatin1Char('.') + forecast::code(pollutant);
        if (!asks(rhythm::DataSet::AirForecast, key))
            continue;
        forecast::getDailyForecast(today, pollutant, track<forecast::DailyReply>(run, [this, pollutant, key](auto reply) {
            const QString row = sections::outlookRow(pollutant);
            if (!reply) {
                m_memory.forget(key);
                return rowFailed(row, reply.failure());
            }
            m_memory.receive(key, Clock::nowUtc());
            m_outlook.daily.insert(pollutant, forecast::newestByDay(reply->body.items, pollutant));
            m_model.rowSucceeded(row, Clock::nowUtc());
            emit outlookChanged();
        }));
    }
    if (asks(rhythm::DataSet::WeeklyForecast, rhythm::key(rhythm::DataSet::WeeklyForecast))) {
        forecast::getWeeklyForecast(today, track<forecast::WeeklyReply>(run, [this](auto reply) {
            if (!reply) {
                m_memory.forget(rhythm::key(rhythm::DataSet::WeeklyForecast));
                return rowFailed(sections::kWeeklyForecastRow, reply.failure());
            }
            m_memory.receive(rhythm::key(rhythm::DataSet::WeeklyForecast), Clock::nowUtc());
            m_outlook.weekly = forecast::weekDays(reply->body.items);
            m_model.rowSucceeded(sections::kWeeklyForecastRow, Clock::nowUtc());
            emit outlookChanged();
        }));
    }
    if (!asks(rhythm::DataSet::Advisories, rhythm::key(rhythm::DataSet::Advisories))) {
        finishRequest(run);
        return;
    }
    forecast::getAdvisories(today.year(), track<forecast::AlarmReply>(run, [this](auto reply) {
        if (!reply) {
            m_memory.forget(rhythm::key(rhythm::DataSet::Advisories));
            return rowFailed(sections::kAdvisoriesRow, reply.failure());
        }
        m_memory.receive(rhythm::key(rhythm::DataSet::Advisories), Clock::nowUtc());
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
    MsrstnInfoInqireSvc::getNearbyMsrstnList(mapY, mapX, track<MsrstnInfoInqireSvc::MsrstnResponse>(run, [this, run, at = m_lastPosition](auto reply) {
        if (!reply || reply->body.items.isEmpty())
            m_memory.forget(rhythm::key(rhythm::DataSet::Stations));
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
        // The nearest and the two after it, which stand in when it measured no fine dust.
        QList<AirTableModel::Station> stations;
        for (qsizetype i = 0; i < reply->body.items.size() && i < 3; ++i)
            stations.append({reply->body.items.at(i).stationName, reply->body.items.at(i).tm});
        const bool sameStation = !m_stations.isEmpty() && m_stations.first().name == stations.first().name;
        m_stations = stations;
        m_memory.receive(rhythm::key(rhythm::DataSet::Stations), Clock::nowUtc(), at);
        // The same nearest station as before: its values are asked only when due.
        if (!sameStation || m_askEverything || isAirDue())
            measureRealtime(run, stations);
        else
            m_air.setStation(stations.first()); // its distance from here
    }));
    finishRequest(run);
}

void Dashboard::measureRealtime(const std::shared_ptr<Run> &run, const QList<AirTableModel::Station> &stations)
{
    if (stations.isEmpty())
        return;
    m_memory.airAsked = Clock::nowUtc();
    const AirTableModel::Station nearest = stations.first();
    const QList<AirTableModel::Station> others = stations.mid(1);
    MsrstnAcctoRltmMesureDnsty::getMsrstnAcctoRltmMesureDnsty(
        nearest.name, track<MsrstnAcctoRltmMesureDnsty::MsrstnAcctoResponse>(run, [this, run, others, nearest](auto measurements) {
            if (!measurements) {
                m_memory.forget(rhythm::key(rhythm::DataSet::Air));
                return sectionFailed(kAir, measurements.failure());
            }
            m_standIn.setItems({});
            m_air.setStation(nearest);
            m_air.setItems(measurements->body.items);
            m_memory.receive(rhythm::key(rhythm::DataSet::Air), Clock::nowUtc());
            m_model.sectionSucceeded(kAir, Clock::nowUtc());
            if (sections::newestHourLacksFineDust(m_air))
                measureStandIn(run, others);
        }));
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
    // Yesterday's pages once a day, today's at the stations' two-hourly rhythm.
    const QString yesterdayKey = rhythm::key(rhythm::DataSet::MetalYesterday);
    const QString todayKey = rhythm::key(rhythm::DataSet::MetalToday);
    const bool yesterdayDue = asks(rhythm::DataSet::MetalYesterday, yesterdayKey);
    const bool todayDue = asks(rhythm::DataSet::MetalToday, todayKey);
    if (!yesterdayDue && !todayDue)
        return;
    m_asked << kMetal;
    const std::shared_ptr<Run> run = holdRun();
    const auto askToday = [this, run, type, todayKey] {
        MetalMeasuring::measuringMetalAir(
            Clock::now(), type, track<MetalMeasuring::MetalMeasuringResponse>(run, [this, todayKey](auto today) {
                if (!today) {
                    m_memory.forget(todayKey);
                    return sectionFailed(kMetal, today.failure());
                }
                QList<MetalMeasuring::MetalMeasuringItem> items = today->metalService.item;
                std::reverse(items.begin(), items.end());
                m_metal.setPreferredStation(metalStation());
                m_metal.setRows(items);
                m_memory.receive(todayKey, Clock::nowUtc());
                m_model.sectionSucceeded(kMetal, Clock::nowUtc());
            }));
    };
    if (!yesterdayDue) {
        askToday();
        finishRequest(run);
        return;
    }
    // Today's values are asked for once the previous day's outcome is in. When that failed,
    // today's rows still come, graded with the empty dot (the failure is on record).
    MetalMeasuring::measuringMetalAir(
        previousDay, type, track<MetalMeasuring::MetalMeasuringResponse>(run, [this, askToday, todayDue, yesterdayKey](auto previous) {
            if (previous) {
                m_metal.setPreviousMetalAverage(previous->metalService.item);
                m_memory.receive(yesterdayKey, Clock::nowUtc());
            } else {
                m_metal.setPreviousMetalAverageUnavailable();
                m_memory.forget(yesterdayKey);
                sectionFailed(kMetal, previous.failure());
            }
            if (todayDue || !previous)
                askToday(); // else today's rows are graded again against the new averages
        }));
    finishRequest(run);
}

// --- health indices -------------------------------------------------------------------------

bool Dashboard::isShown(const HealthRow &row)
{
    return SettingsStore::shared().booleanValue(row.shownKey);
}

void Dashboard::measureHealthIndex(const QString &areaCode, bool fresh)
{
    const std::shared_ptr<Run> run = holdRun();
    // An index whose service said this week that it is withdrawn is not asked again before a
    // week is over, nor one the settings hide; the others once per issue (06 and 18).
    const auto keyOf = [](HealthRowId index) { return rhythm::key(rhythm::DataSet::HealthIndex) + QLatin1Char('.') + healthRow(index).prefix; };
    const auto asked = [this, fresh, keyOf](HealthRowId index) {
        if (isHealthIndexWithdrawn(index) || !isShown(healthRow(index)))
            return false;
        if (!fresh && !asks(rhythm::DataSet::HealthIndex, keyOf(index)))
            return false;
        m_asked << kHealth;
        return true;
    };
    const auto handler = [this, run, keyOf](HealthRowId index) {
        return track<health::Response>(run, [this, index, keyOf](auto reply) {
            if (!reply) {
                m_memory.forget(keyOf(index));
                return healthIndexFailed(index, reply.failure());
            }
            m_memory.receive(keyOf(index), Clock::nowUtc());
            setHealthIndexInformation(*reply, index);
        });
    };
    if (asked(HealthRowId::CommonCold))
        CommonCold::getFoodPoisoningIdx(areaCode, Clock::now(), handler(HealthRowId::CommonCold));
    if (asked(HealthRowId::FoodPoisoning))
        FoodPoisoning::getFoodPoisoningIdx(areaCode, Clock::now(), handler(HealthRowId::FoodPoisoning));
    finishRequest(run);
}

void Dashboard::measureLivingIndices(const QString &areaCode, bool fresh)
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
        // UV once per three-hour issue, each pollen once per issue (06 and 18).
        const rhythm::DataSet set = *row.live == living::Index::UV ? rhythm::DataSet::Uv : rhythm::DataSet::Pollen;
        const QString key = rhythm::key(set) + QLatin1Char('.') + row.prefix;
        if (!fresh && !asks(set, key))
            continue;
        m_asked << kHealth;
        living::request(*row.live, areaCode, Clock::now(), track<living::Reply>(run, [this, &row, key](auto reply) {
            if (!reply) {
                m_memory.forget(key);
                return rowFailed(row.prefix, reply.failure());
            }
            const QDate day = living::seoulDate(Clock::now());
            // The issue before the newest (the newest not out yet) stays due.
            const QDateTime newest = living::latestIssue(*row.live, Clock::now());
            m_memory.receive(key, reply->issue.isValid() && reply->issue < newest ? reply->issue.toUTC() : Clock::nowUtc());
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

bool Dashboard::isHealthIndexWithdrawn(HealthRowId index) const
{
    const QDate on = m_healthWithdrawnOn.value(index);
    const QDate today = Clock::today();
    return on.isValid() && on <= today && on.daysTo(today) < kWithdrawnRetryDays;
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
    // Hourly, and at once for another facility.
    const QString key = rhythm::key(rhythm::DataSet::Water);
    if (fcode == m_waterFacility && !asks(rhythm::DataSet::Water, key))
        return;
    m_asked << kWater;
    const std::shared_ptr<Run> run = holdRun();
    WaterQualityList::getWaterQualityList(now, now, fcode, track<WaterQualityList::WaterQualityListResponse>(run, [this, fcode, key](auto reply) {
        if (!reply) {
            m_memory.forget(key);
            return sectionFailed(kWater, reply.failure());
        }
        m_waterFacility = fcode;
        m_memory.receive(key, Clock::nowUtc());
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
