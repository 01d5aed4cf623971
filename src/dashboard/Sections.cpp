/*
 * Turns the replies of the services and the rows of the table models into what the dashboard
 * shows: texts, dots, icon, status lines and charts. The set... functions write into the
 * DashboardModel under outlet names; those of the health and living indices are put together from
 * a prefix, a day and "Label" or "ImageView". A level function turns a number into a word and a
 * dot, which the setters then place in those outlets. healthRows() ties the same prefixes to
 * services and settings keys, so prefix, outlet name and row have to change together. The
 * remaining functions work out a text, a summary or a chart from their arguments and leave the
 * model alone.
 */
#include "dashboard/Sections.h"

#include "core/CommonData.h"
#include "core/NumberText.h"
#include "core/ServiceConfig.h"
#include "core/SettingsStore.h"
#include "dashboard/AirTableModel.h"
#include "dashboard/MetalTableModel.h"
#include "dashboard/ViewServices.h"
#include "services/XmlReader.h"

#include <QRegularExpression>

namespace sorvel::sections {

const QString kNotMeasured = QStringLiteral("해당 정보가 측정되지 않았습니다.");

// --- address and weather --------------------------------------------------------------------

void setAddressInformation(DashboardModel &model, const QList<TransformRoadAddress::KakaoAKDocuments> &documents)
{
    // Of several documents the last one counts. Its road address and its administrative address
    // are handled separately, so one label can be hidden while the other is filled.
    const TransformRoadAddress::KakaoAKDocuments *last = documents.isEmpty() ? nullptr : &documents.last();
    const QString road = QStringLiteral("addressRoadLabel");
    const QString admin = QStringLiteral("addressAdminStrativeLabel");
    if (last && last->roadAddress)
        model.setText(road, QStringLiteral("📍 도로명주소 - ") + last->roadAddress->addressName);
    else
        model.setHidden(road, true);
    if (last && last->address)
        model.setText(admin, QStringLiteral("📍 행정주소 - ") + last->address->addressName);
    else
        model.setHidden(admin, true);
}

QString windDirectionName(qint64 degree)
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
    // The starts fall from top to bottom, so the first one not above the degree is the nearest
    // below it: 200 passes over 201 and stops at 179, "S". In rising order everything from 22 up
    // would read "NNE".
    for (const auto &[start, word] : starts) {
        if (degree >= start)
            return QString::fromLatin1(word);
    }
    return QStringLiteral("N"); // 0 to 21
}

std::optional<QString> weatherIconAddress(const QString &icon)
{
    static const QRegularExpression iconCode(QStringLiteral("^[A-Za-z0-9]+$"));
    if (!iconCode.match(icon).hasMatch())
        return std::nullopt;
    return ServiceConfig::current().openWeatherIconBaseUrl + QStringLiteral("/img/wn/") + icon + QStringLiteral("@2x.png");
}

void setWeatherInformation(DashboardModel &model, const OpenWeather::OpenWeatherResponse &weather, const QString &notMeasured)
{
    // With several weather conditions the last one gives both the icon and the description. With
    // none the description reads "N/A" and the icon is not touched, just as for a code that gives
    // no address.
    const OpenWeather::OpenWeatherWeather *last = weather.weather.isEmpty() ? nullptr : &weather.weather.last();
    if (last) {
        if (const auto address = weatherIconAddress(last->icon))
            model.setWeatherIcon(*address);
    }
    model.setText(QStringLiteral("weatherStateLabel"), last ? last->description : QStringLiteral("N/A"));
    model.setText(QStringLiteral("weatherTemperatureLabel"), decimalText(weather.main.temp) + QStringLiteral(" \u2103"));
    model.setText(QStringLiteral("weatherMinTemperatureLabel"), decimalText(weather.main.tempMin) + QStringLiteral("\u02DA"));
    model.setText(QStringLiteral("weatherMaxTemperatureLabel"), decimalText(weather.main.tempMax) + QStringLiteral("\u02DA"));
    const QString hourMinute = QStringLiteral("HH:mm");
    // Sunrise and sunset arrive as seconds since 1970 and are shown as hour and minute only.
    model.setText(QStringLiteral("weatherSunRiseLabel"), formatDate(QDateTime::fromSecsSinceEpoch(weather.sys.sunrise), hourMinute));
    model.setText(QStringLiteral("weatherSunSetLabel"), formatDate(QDateTime::fromSecsSinceEpoch(weather.sys.sunset), hourMinute));
    model.setText(QStringLiteral("weatherHumidityLabel"), decimalText(weather.main.humidity) + QStringLiteral("%"));
    model.setText(QStringLiteral("weatherWindLabel"), decimalText(weather.wind.speed) + QStringLiteral("hPa [")
                                                            + windDirectionName(weather.wind.deg) + QStringLiteral("]"));
    // The one-hour amount decides: without it the text is notMeasured, even if a three-hour amount
    // is there. With it, a missing three-hour amount is written as 0.
    const auto precipitation = [&notMeasured](const std::optional<OpenWeather::OpenWeatherRain> &amount) {
        if (!amount || !amount->oneHour)
            return notMeasured;
        return QStringLiteral("1H - ") + decimalText(*amount->oneHour) + QStringLiteral("mm, 3H - ")
               + decimalText(amount->threeHour.value_or(0.0)) + QStringLiteral("mm");
    };
    model.setText(QStringLiteral("weatherRainLabel"), precipitation(weather.rain));
    model.setText(QStringLiteral("weatherSnowLabel"), precipitation(weather.snow));
}

// --- health indices -------------------------------------------------------------------------

std::pair<QString, StatusDot> foodPoisoningLevel(qint64 value)
{
    if (value > 85)
        return {QStringLiteral("위험"), StatusDot::Unavailable};
    if (value > 70)
        return {QStringLiteral("경고"), StatusDot::PartiallyAvailable};
    if (value > 54)
        return {QStringLiteral("주의"), StatusDot::None};
    return {QStringLiteral("관심"), StatusDot::Available};
}

// Any number other than 1, 2 or 3 reads as the lowest level, and that includes numbers above 3.
std::pair<QString, StatusDot> commonColdLevel(qint64 value)
{
    switch (value) {
    case 1: return {QStringLiteral("보통"), StatusDot::None};
    case 2: return {QStringLiteral("높음"), StatusDot::PartiallyAvailable};
    case 3: return {QStringLiteral("매우높음"), StatusDot::Unavailable};
    default: return {QStringLiteral("낮음"), StatusDot::Available};
    }
}

namespace {

struct HealthDay {
    const char *day;
    const char *dayPrefix;
};
// The order is fixed: the setters pair entry i with value i of today, tomorrow and the day after.
// The prefixes hold Korean text and have to be read as UTF-8, while the day names are plain ASCII
// parts of the outlet names.
constexpr HealthDay kHealthDays[] = {{"Today", "[오늘] "}, {"Tomorrow", "[내일] "}, {"After", "[모레] "}};

QString healthOutletPrefix(HealthIndex index)
{
    return index == HealthIndex::FoodPoisoning ? QStringLiteral("foodPoisoning") : QStringLiteral("commonCold");
}

} // namespace

// Only the first entry of the reply is shown, and a reply without entries leaves the outlets as
// they were. A food poisoning value of "72" for today puts "[오늘] 경고" into foodPoisoningTodayLabel.
void setHealthIndexInformation(DashboardModel &model, const health::Response &reply, HealthIndex index)
{
    const auto &entries = reply.response.body.items.item;
    if (entries.isEmpty())
        return;
    const auto level = index == HealthIndex::FoodPoisoning ? foodPoisoningLevel : commonColdLevel;
    const QString prefix = healthOutletPrefix(index);
    const health::Attribute &first = entries.first();
    // These point into the reply and are valid only as long as it is, which covers this call.
    const QString *values[] = {&first.today, &first.tomorrow, &first.theDayAfterTomorrow};
    for (std::size_t i = 0; i < std::size(kHealthDays); ++i) {
        // A text that does not read as an integer counts as 0, which both level functions place in
        // the lowest level.
        const auto [name, dot] = level(xml::readInteger(*values[i]).value_or(0));
        model.setText(prefix + QLatin1String(kHealthDays[i].day) + QStringLiteral("Label"),
                      QString::fromUtf8(kHealthDays[i].dayPrefix) + name);
    }
    for (std::size_t i = 0; i < std::size(kHealthDays); ++i) {
        const auto [name, dot] = level(xml::readInteger(*values[i]).value_or(0));
        model.setImage(prefix + QLatin1String(kHealthDays[i].day) + QStringLiteral("ImageView"), dot);
    }
}

// Writes to the same outlets as setHealthIndexInformation(), so a level shown earlier is replaced
// for all three days.
void setHealthIndexWithdrawn(DashboardModel &model, HealthIndex index)
{
    const QString prefix = healthOutletPrefix(index);
    for (const HealthDay &day : kHealthDays) {
        model.setText(prefix + QLatin1String(day.day) + QStringLiteral("Label"),
                      QString::fromUtf8(day.dayPrefix) + QStringLiteral("제공 종료"));
        model.setImage(prefix + QLatin1String(day.day) + QStringLiteral("ImageView"), StatusDot::None);
    }
}

// These words begin the outlet names and are also the row prefixes in healthRows(), which
// isHealthOutlet() compares against. A value outside the enum gives an empty prefix.
QString livingIndexPrefix(living::Index index)
{
    switch (index) {
    case living::Index::UV: return QStringLiteral("uvIndex");
    case living::Index::OakPollen: return QStringLiteral("oakPollen");
    case living::Index::PinePollen: return QStringLiteral("pinePollen");
    case living::Index::WeedsPollen: return QStringLiteral("weedsPollen");
    }
    return {};
}

QString livingIndexCaption(living::Index index)
{
    switch (index) {
    case living::Index::UV: return QStringLiteral("자외선지수");
    case living::Index::OakPollen: return QStringLiteral("꽃가루 (참나무)");
    case living::Index::PinePollen: return QStringLiteral("꽃가루 (소나무)");
    case living::Index::WeedsPollen: return QStringLiteral("꽃가루 (잡초류)");
    }
    return {};
}

// Here the bounds belong to the upper level: 0 to 2, 3 to 5, 6 and 7, 8 to 10, and 11 and more.
// The top two levels share one dot and differ only in the word.
std::pair<QString, StatusDot> uvLevel(qint64 value)
{
    if (value >= 11)
        return {QStringLiteral("위험"), StatusDot::Unavailable};
    if (value >= 8)
        return {QStringLiteral("매우높음"), StatusDot::Unavailable};
    if (value >= 6)
        return {QStringLiteral("높음"), StatusDot::PartiallyAvailable};
    if (value >= 3)
        return {QStringLiteral("보통"), StatusDot::None};
    return {QStringLiteral("낮음"), StatusDot::Available};
}

// Without the cap a 4 would fall into the default of commonColdLevel() and read as the lowest
// level instead of the highest.
std::pair<QString, StatusDot> pollenLevel(qint64 value)
{
    // The weather service's four-step risk scale, as for the common cold; above 3 is the top.
    return commonColdLevel(std::min<qint64>(value, 3));
}

// Only the month counts, with both ends included: March to June for oak and pine, August to
// October for weeds. In July no pollen is in season. An invalid date has month 0 and is out of
// season for the pollen, while UV is always in season.
bool inSeason(living::Index index, const QDate &day)
{
    switch (index) {
    case living::Index::UV: return true;
    case living::Index::OakPollen:
    case living::Index::PinePollen: return day.month() >= 3 && day.month() <= 6;
    case living::Index::WeedsPollen: return day.month() >= 8 && day.month() <= 10;
    }
    return false;
}

void setLivingIndexInformation(DashboardModel &model, living::Index index, const living::Reply &reply, const QDate &today)
{
    // Without items nothing changes, not even the hiding done by setLivingIndexOutOfSeason().
    if (reply.items.isEmpty())
        return;
    const auto values = living::days(index, reply.items.first(), today);
    // Both functions have the same signature, so the loop below need not know which index it
    // fills.
    const auto level = index == living::Index::UV ? uvLevel : pollenLevel;
    const QString prefix = livingIndexPrefix(index);
    for (std::size_t i = 0; i < std::size(kHealthDays); ++i) {
        const QString base = prefix + QLatin1String(kHealthDays[i].day);
        const QString day = QString::fromUtf8(kHealthDays[i].dayPrefix);
        // Undoes setLivingIndexOutOfSeason(), so that the labels come back when the season starts.
        model.setHidden(base + QStringLiteral("Label"), false);
        if (values[i]) {
            const auto [name, dot] = level(*values[i]);
            model.setText(base + QStringLiteral("Label"), day + name);
            model.setImage(base + QStringLiteral("ImageView"), dot);
        } else {
            // A day without a value gets a dash and no dot. This keeps it apart from a real 0,
            // which shows the lowest level, and clears what an earlier reply left there.
            model.setText(base + QStringLiteral("Label"), day + QStringLiteral("-"));
            model.setImage(base + QStringLiteral("ImageView"), std::nullopt);
        }
    }
}

// Hides the three labels without changing their text. setLivingIndexInformation() shows them again
// with the next reply that has items.
void setLivingIndexOutOfSeason(DashboardModel &model, living::Index index)
{
    const QString prefix = livingIndexPrefix(index);
    for (const HealthDay &day : kHealthDays)
        model.setHidden(prefix + QLatin1String(day.day) + QStringLiteral("Label"), true);
}

const QList<HealthRow> &healthRows()
{
    // The list is built once and never changed afterwards, so pointers to its rows, as
    // healthRowOfService() returns them, stay valid while the program runs.
    static const QList<HealthRow> rows = [] {
        QList<HealthRow> out{
            {QStringLiteral("foodPoisoning"), QStringLiteral("식중독지수"), QStringLiteral("식중독"),
             QString::fromLatin1(FoodPoisoning::service.file), SV_HEALTH_FOOD_POISONING_SHOWN_KEY, 1000, std::nullopt},
            {QStringLiteral("commonCold"), QStringLiteral("감기가능지수"), QStringLiteral("감기"),
             QString::fromLatin1(CommonCold::service.file), SV_HEALTH_COMMON_COLD_SHOWN_KEY, 2000, std::nullopt},
        };
        const std::pair<living::Index, const char *> live[] = {
            {living::Index::UV, SV_HEALTH_UV_INDEX_SHOWN_KEY},
            {living::Index::OakPollen, SV_HEALTH_OAK_POLLEN_SHOWN_KEY},
            {living::Index::PinePollen, SV_HEALTH_PINE_POLLEN_SHOWN_KEY},
            {living::Index::WeedsPollen, SV_HEALTH_WEEDS_POLLEN_SHOWN_KEY},
        };
        // The tags go up by 1000 in the order of the list above: UV 5000, oak 6000, pine 7000,
        // weeds 8000. A new entry in the middle would shift the tags of those after it.
        int tag = 5000;
        for (const auto &[index, key] : live) {
            // The living indices have no separate short caption, so the same text fills both
            // places. The index at the end is set only for these rows and is empty for the two
            // health indices.
            out.append({livingIndexPrefix(index), livingIndexCaption(index), livingIndexCaption(index),
                        QString::fromLatin1(living::operation(index).service), key, tag, index});
            tag += 1000;
        }
        return out;
    }();
    return rows;
}

// Gives the first row with this service, or null if there is none, so callers have to check. The
// pointer is into the shared list and must not be deleted.
const HealthRow *healthRowOfService(const QString &service)
{
    for (const HealthRow &row : healthRows()) {
        if (row.service == service)
            return &row;
    }
    return nullptr;
}

// The setting is asked for on each call and not kept in the row.
bool isHealthRowShown(const HealthRow &row)
{
    return SettingsStore::shared().booleanValue(row.shownKey);
}

bool isHealthOutlet(const QString &outlet)
{
    for (const HealthRow &row : healthRows()) {
        // Only the beginning is compared, so "uvIndexTodayLabel" and "uvIndexTodayImageView" both
        // belong to the UV row. An outlet of another section must therefore not start with one of
        // these prefixes.
        if (outlet.startsWith(row.prefix))
            return true;
    }
    return false;
}

// Only food poisoning and common cold have a HealthIndex. A failure of any other service gives no
// value.
std::optional<HealthIndex> healthIndexOf(const services::Failure &failure)
{
    if (failure.service == QLatin1String(FoodPoisoning::service.file))
        return HealthIndex::FoodPoisoning;
    if (failure.service == QLatin1String(CommonCold::service.file))
        return HealthIndex::CommonCold;
    return std::nullopt;
}

// --- ages, status and reasons ---------------------------------------------------------------

const QString kUnknownPosition = QStringLiteral("위치를 알 수 없습니다");
const QString kOutsideKorea = QStringLiteral("고정 위치가 대한민국 밖입니다. 정보는 대한민국 안에서만 제공됩니다.");

// Divisions round down: 119 seconds read as 1 minute, 7199 as 1 hour, 86400 as 1 day. A time ahead
// of now gives negative seconds and reads as "방금". An invalid time would read the same, so
// statusLine() and sectionLine() check for validity first.
QString ageText(const QDateTime &at, const QDateTime &now)
{
    const qint64 seconds = at.secsTo(now);
    if (seconds < 60)
        return QStringLiteral("방금");
    if (seconds < 3600)
        return QStringLiteral("%1분 전").arg(seconds / 60);
    if (seconds < 86400)
        return QStringLiteral("%1시간 전").arg(seconds / 3600);
    return QStringLiteral("%1일 전").arg(seconds / 86400);
}

QString statusLine(const DashboardModel &model, const QDateTime &now)
{
    // A running refresh comes before everything else, and before the first update the line is
    // empty.
    if (model.isRefreshing())
        return QStringLiteral("갱신 중…");
    const QDateTime last = model.lastUpdate();
    if (!last.isValid())
        return {};
    QString line = formatDate(last, QStringLiteral("HH:mm")) + QStringLiteral(" 갱신 · ") + ageText(last, now);
    for (const QString &name : DashboardModel::sectionNames()) {
        // One section from the cache is enough for the note, and the break keeps it from being
        // added once per section.
        if (model.section(name).fromCache) {
            line += QStringLiteral(" · 저장된 자료");
            break;
        }
    }
    return line;
}

// Empty as long as the section has no failure. Otherwise the reason comes first, the failure's own
// if it has one, followed by the age of the data still on show. A section that was never filled
// has no age, so the reason stands alone.
QString sectionLine(const DashboardModel::SectionState &state, const QDateTime &now)
{
    if (!state.failure)
        return {};
    const QString reason = state.failure->reason.isEmpty() ? services::reasonFor(*state.failure) : state.failure->reason;
    if (!state.updatedAt.isValid())
        return reason;
    return reason + QStringLiteral(" · ") + ageText(state.updatedAt, now) + QStringLiteral(" 자료");
}

QString gradeName(qint64 grade)
{
    switch (grade) {
    case 1: return QStringLiteral("좋음");
    case 2: return QStringLiteral("보통");
    case 3: return QStringLiteral("나쁨");
    case 4: return QStringLiteral("매우나쁨");
    default: return QStringLiteral("-");
    }
}

DotImage gradeDot(qint64 grade)
{
    // The table's dots; a grade of 0 (none given) is not a grade here.
    return grade >= 1 && grade <= 4 ? AirTableModel::getMeasureGradeImage(grade) : std::nullopt;
}

QString AirSummary::text() const
{
    QStringList parts;
    if (pm10)
        parts << QStringLiteral("PM10 %1").arg(*pm10);
    if (pm25)
        parts << QStringLiteral("PM2.5 %1").arg(*pm25);
    // Without either value there is no text, whatever the grade. With only PM10 at 45 and a worst
    // grade of 2 the text is "PM10 45 (보통)".
    if (parts.isEmpty())
        return {};
    QString out = parts.join(QStringLiteral(" · "));
    if (worstGrade > 0)
        out += QStringLiteral(" (") + gradeName(worstGrade) + QLatin1Char(')');
    return out;
}

AirSummary airSummary(const AirTableModel &air)
{
    using Keys = MsrstnAcctoRltmMesureDnsty::XMLKeys;
    AirSummary summary;
    // The rows come newest first.
    for (const auto &item : air.items()) {
        const bool pm10 = item.isMeasured(Keys::pm10Value);
        const bool pm25 = item.isMeasured(Keys::pm25Value);
        // A row with neither value is passed over, so the summary falls back to the newest row
        // that has at least one.
        if (!pm10 && !pm25)
            continue;
        if (pm10) {
            summary.pm10 = item.pm10Value;
            // A grade outside 1 to 4 is not taken over, but the measured value beside it still is.
            if (item.pm10Grade >= 1 && item.pm10Grade <= 4)
                summary.pm10Grade = item.pm10Grade;
        }
        if (pm25) {
            summary.pm25 = item.pm25Value;
            if (item.pm25Grade >= 1 && item.pm25Grade <= 4)
                summary.pm25Grade = item.pm25Grade;
        }
        // The higher number is the worse grade: PM10 at 2 and PM2.5 at 3 give 3.
        summary.worstGrade = std::max(summary.pm10Grade, summary.pm25Grade);
        // Both values come from one row. If it has only PM10, PM2.5 stays empty even when an older
        // row has it, so values of different hours are not mixed.
        break;
    }
    return summary;
}

// --- notice and charts ----------------------------------------------------------------------

QString missingKeyNotice(const QList<services::Failure> &failures)
{
    // In the order the settings list the keys.
    static const std::pair<const char *, const char *> providers[] = {
        {"portal_service_key", "공공데이터포털"},
        {"kakao_rest_key", "카카오"},
        {"openweather_appid", "OpenWeatherMap"},
    };
    QStringList missing;
    // Going through the providers and not the failures names each one once and in a fixed order,
    // even if ten requests failed for the same key.
    for (const auto &[setting, name] : providers) {
        // The copy in the capture is needed because a lambda cannot capture a structured binding
        // by name before C++20. The failure's detail must hold the name of the setting exactly as
        // in the table above.
        const bool named = std::any_of(failures.begin(), failures.end(), [setting = setting](const services::Failure &f) {
            return f.kind == services::Failure::Kind::MissingKey && f.detail == QLatin1String(setting);
        });
        if (named)
            missing << QString::fromUtf8(name);
    }
    if (missing.isEmpty())
        return {};
    return QStringLiteral("서비스 키 없음: %1 (설정에서 입력)").arg(missing.join(QStringLiteral(", ")));
}

// A single series, lead, for the given station; the other metals are not drawn.
Chart heavyMetalChart(const MetalTableModel &metal, MetalMeasuring::MeasuringStation station)
{
    return {QStringLiteral("⚠️ 중금속 대기정보 [ng/m3]"),
            {{QStringLiteral("lead"), QStringLiteral("납 [Lead, Pb]"),
              metal.stationSeries(station)}}};
}

// Both series come from the same model; true selects PM10 and false PM2.5, so the flag has to
// agree with the name and caption beside it.
Chart airPollutionChart(const AirTableModel &dust)
{
    return {QStringLiteral("⚠️ 대기오염 측정정보 [㎍/㎥]"),
            {{QStringLiteral("pm10"), QStringLiteral("미세먼지 [PM10]"), dust.getTodayMeasureValues(true)},
             {QStringLiteral("pm25"), QStringLiteral("미세먼지 [PM25]"), dust.getTodayMeasureValues(false)}}};
}

} // namespace sorvel::sections
