// SPDX-License-Identifier: GPL-3.0-or-later
#include "dashboard/PlaceState.h"

#include <cmath>

#include "core/Clock.h"
#include "dashboard/MetalTableModel.h"
#include "dashboard/JsonValues.h"
#include "dashboard/WaterTableModel.h"
#include "services/XmlReader.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <algorithm>
#include <tuple>

namespace sorvel {
namespace {

// What one text or table may hold when read back: enough for any real value.
constexpr qsizetype kMaxText = 1000;
constexpr qsizetype kMaxRows = 1000;

QString textOf(const QJsonValue &value)
{
    return value.toString().left(kMaxText);
}

QList<QList<Cell>> tableFrom(const QJsonValue &value, const QStringList &columns)
{
    QList<QList<Cell>> rows;
    const QJsonArray array = value.toArray();
    for (qsizetype i = 0; i < array.size() && i < kMaxRows; ++i) {
        const QJsonObject row = array.at(i).toObject();
        QList<Cell> cells;
        for (const QString &column : columns) {
            const QJsonObject json = row.value(column).toObject();
            Cell cell;
            cell.hasText = json.value(QLatin1String("text")).isString();
            cell.text = textOf(json.value(QLatin1String("text")));
            const auto dot = statusDotFromName(json.value(QLatin1String("image")).toString());
            cell.hasImage = dot.has_value();
            cell.dot = dot;
            cell.reason = textOf(json.value(QLatin1String("reason")));
            cells << cell;
        }
        rows << cells;
    }
    return rows;
}

// --- the records behind the tables, so that a restart shows (and grades, charts and sums up)
// what was last received, as received ---------------------------------------------------------

using AirItem = MsrstnAcctoRltmMesureDnsty::MsrstnAcctoAttribute;
using AirKeys = MsrstnAcctoRltmMesureDnsty::XMLKeys;

// An hourly row as the element texts it was read from: a value that was not measured is left
// out, and reads as not measured again.
QJsonObject airItemJson(const AirItem &item)
{
    QJsonObject json;
    const auto text = [&json](AirKeys key, const QString &value) { json.insert(MsrstnAcctoRltmMesureDnsty::xmlKeyName(key), value); };
    const auto number = [&json, &item](AirKeys key, double value) {
        if (item.isMeasured(key))
            json.insert(MsrstnAcctoRltmMesureDnsty::xmlKeyName(key), QString::number(value, 'g', 12));
    };
    text(AirKeys::dataTime, item.dataTime);
    text(AirKeys::mangName, item.mangName);
    number(AirKeys::so2Value, item.so2Value);
    number(AirKeys::coValue, item.coValue);
    number(AirKeys::o3Value, item.o3Value);
    number(AirKeys::no2Value, item.no2Value);
    const std::pair<AirKeys, qint64> integers[] = {
        {AirKeys::pm10Value, item.pm10Value}, {AirKeys::pm10Value24, item.pm10Value24}, {AirKeys::pm25Value, item.pm25Value},
        {AirKeys::pm25Value24, item.pm25Value24}, {AirKeys::khaiValue, item.khaiValue}, {AirKeys::khaiGrade, item.khaiGrade},
        {AirKeys::so2Grade, item.so2Grade}, {AirKeys::coGrade, item.coGrade}, {AirKeys::o3Grade, item.o3Grade},
        {AirKeys::no2Grade, item.no2Grade}, {AirKeys::pm10Grade, item.pm10Grade}, {AirKeys::pm25Grade, item.pm25Grade},
        {AirKeys::pm10Grade1h, item.pm10Grade1h}, {AirKeys::pm25Grade1h, item.pm25Grade1h},
    };
    for (const auto &[key, value] : integers)
        number(key, double(value));
    text(AirKeys::so2Flag, item.so2Flag);
    text(AirKeys::coFlag, item.coFlag);
    text(AirKeys::o3Flag, item.o3Flag);
    text(AirKeys::no2Flag, item.no2Flag);
    text(AirKeys::pm10Flag, item.pm10Flag);
    text(AirKeys::pm25Flag, item.pm25Flag);
    text(AirKeys::stationName, item.stationName);
    text(AirKeys::sidoName, item.sidoName);
    return json;
}

// Read back by the service's own row reader: only its elements, texts of bounded length.
AirItem airItemFrom(const QJsonObject &json)
{
    xml::Element element{QStringLiteral("item"), {}, {}};
    for (auto it = json.begin(); it != json.end(); ++it) {
        const auto key = MsrstnAcctoRltmMesureDnsty::xmlKey(it.key());
        if (key && it.value().isString() && int(*key) >= int(AirKeys::dataTime))
            element.children.push_back(xml::Element{it.key(), textOf(it.value()), {}});
    }
    return MsrstnAcctoRltmMesureDnsty::deserialize(element);
}

QJsonObject metalItemJson(const MetalMeasuring::MetalMeasuringItem &item)
{
    return QJsonObject{{QStringLiteral("sDate"), item.sDate}, {QStringLiteral("stationCode"), item.stationCode},
                       {QStringLiteral("itemCode"), item.itemCode}, {QStringLiteral("timeCode"), item.timeCode},
                       {QStringLiteral("value"), item.value}};
}

MetalMeasuring::MetalMeasuringItem metalItemFrom(const QJsonObject &json)
{
    MetalMeasuring::MetalMeasuringItem item;
    item.setSDate(textOf(json.value(QLatin1String("sDate"))));
    item.stationCode = json.value(QLatin1String("stationCode")).toInteger();
    item.itemCode = textOf(json.value(QLatin1String("itemCode")));
    item.timeCode = textOf(json.value(QLatin1String("timeCode")));
    item.value = json.value(QLatin1String("value")).toDouble();
    return item;
}

QJsonObject waterItemJson(const WaterQualityList::WaterQualityListItem &item)
{
    return QJsonObject{{QStringLiteral("clUnit"), item.clUnit}, {QStringLiteral("clVal"), item.clVal},
                       {QStringLiteral("fcltyAddr"), item.fcltyAddr}, {QStringLiteral("fcltyMngNm"), item.fcltyMngNm},
                       {QStringLiteral("fcltyMngNo"), item.fcltyMngNo}, {QStringLiteral("liIndDivName"), item.liIndDivName},
                       {QStringLiteral("no"), item.no}, {QStringLiteral("occrrncDt"), item.occrrncDt},
                       {QStringLiteral("phUnit"), item.phUnit}, {QStringLiteral("phVal"), item.phVal},
                       {QStringLiteral("tbUnit"), item.tbUnit}, {QStringLiteral("tbVal"), item.tbVal},
                       {QStringLiteral("clReason"), item.clReason}, {QStringLiteral("phReason"), item.phReason},
                       {QStringLiteral("tbReason"), item.tbReason}};
}

WaterQualityList::WaterQualityListItem waterItemFrom(const QJsonObject &json)
{
    WaterQualityList::WaterQualityListItem item;
    const auto text = [&json](const char *key) { return textOf(json.value(QLatin1String(key))); };
    item.clUnit = text("clUnit");
    item.clVal = json.value(QLatin1String("clVal")).toDouble();
    item.fcltyAddr = text("fcltyAddr");
    item.fcltyMngNm = text("fcltyMngNm");
    item.fcltyMngNo = json.value(QLatin1String("fcltyMngNo")).toInteger();
    item.liIndDivName = text("liIndDivName");
    item.no = json.value(QLatin1String("no")).toInteger();
    item.occrrncDt = json.value(QLatin1String("occrrncDt")).toInteger();
    item.phUnit = text("phUnit");
    item.phVal = json.value(QLatin1String("phVal")).toDouble();
    item.tbUnit = text("tbUnit");
    item.tbVal = json.value(QLatin1String("tbVal")).toDouble();
    item.clReason = text("clReason");
    item.phReason = text("phReason");
    item.tbReason = text("tbReason");
    return item;
}

template<class Item, class ToJson> QJsonArray arrayOf(const QList<Item> &items, ToJson toJson)
{
    QJsonArray array;
    for (const Item &item : items)
        array.append(toJson(item));
    return array;
}

template<class FromJson> auto listFrom(const QJsonValue &value, FromJson fromJson)
{
    QList<decltype(fromJson(QJsonObject()))> items;
    const QJsonArray array = value.toArray();
    for (qsizetype i = 0; i < array.size() && i < kMaxRows; ++i)
        items << fromJson(array.at(i).toObject());
    return items;
}

QJsonObject stationJson(const AirTableModel::Station &station)
{
    return QJsonObject{{QStringLiteral("name"), station.name}, {QStringLiteral("distanceKm"), station.distanceKm}};
}

// A station's name goes into a request (as an encoded value): a short printable text only.
std::optional<AirTableModel::Station> stationFrom(const QJsonValue &value)
{
    const QJsonObject json = value.toObject();
    const QString name = json.value(QLatin1String("name")).toString();
    if (name.isEmpty() || name.size() > 40 || std::any_of(name.begin(), name.end(), [](QChar c) { return !c.isPrint(); }))
        return std::nullopt;
    return AirTableModel::Station{name, json.value(QLatin1String("distanceKm")).toDouble(-1.0)};
}

QJsonObject requestsJson(const PlaceState &place)
{
    QJsonObject json = place.requests.toJson();
    json.insert(QStringLiteral("areaCode"), place.areaCode);
    json.insert(QStringLiteral("stations"), arrayOf(place.stations, stationJson));
    json.insert(QStringLiteral("waterFacility"), place.waterFacility);
    json.insert(QStringLiteral("weatherFromObservation"), place.weatherFromObservation);
    QJsonObject withdrawn;
    for (auto it = place.withdrawnOn.begin(); it != place.withdrawnOn.end(); ++it)
        withdrawn.insert(healthRow(it.key()).prefix, it.value().toString(Qt::ISODate));
    json.insert(QStringLiteral("withdrawn"), withdrawn);
    return json;
}

void readRequests(PlaceState &place, const QJsonObject &json)
{
    place.requests = rhythm::Memory::fromJson(json);
    // The area code goes into the health requests (as an encoded value): digits only.
    const QString code = json.value(QLatin1String("areaCode")).toString();
    if (code.size() <= 20 && std::all_of(code.begin(), code.end(), [](QChar c) { return c.isDigit() && c.unicode() < 128; }))
        place.areaCode = code;
    for (const QJsonValue &value : json.value(QLatin1String("stations")).toArray()) {
        if (const auto station = stationFrom(value); station && place.stations.size() < 3)
            place.stations << *station;
    }
    place.waterFacility = json.value(QLatin1String("waterFacility")).toInteger(-1);
    place.weatherFromObservation = json.value(QLatin1String("weatherFromObservation")).toBool();
    const QJsonObject days = json.value(QLatin1String("withdrawn")).toObject();
    for (const HealthRow &row : healthRows()) {
        const QDate day = QDate::fromString(days.value(row.prefix).toString(), Qt::ISODate);
        if (day.isValid())
            place.withdrawnOn.insert(row.id, day);
    }
}

QJsonObject recordsJson(const PlaceState::Records &records)
{
    QJsonObject averages;
    for (auto it = records.metalAverages.begin(); it != records.metalAverages.end(); ++it)
        averages.insert(QString::number(MetalMeasuring::rawValue(it.key())), it.value());
    return QJsonObject{
        {QStringLiteral("airStation"), stationJson(records.airStation)},
        {QStringLiteral("air"), arrayOf(records.air, airItemJson)},
        {QStringLiteral("standInStation"), stationJson(records.standInStation)},
        {QStringLiteral("standIn"), arrayOf(records.standIn, airItemJson)},
        {QStringLiteral("metal"), arrayOf(records.metal, metalItemJson)},
        {QStringLiteral("metalAverages"), averages},
        {QStringLiteral("water"), arrayOf(records.water, waterItemJson)},
    };
}

// The records; an older file has none, and its tables' cells stand in for them.
PlaceState::Records recordsFrom(const QJsonObject &json, const QJsonObject &tables)
{
    PlaceState::Records records;
    if (json.isEmpty()) {
        records.fromCells = true;
        records.airCells = tableFrom(tables.value(QLatin1String("airDustMeasuringTableView")), AirTableModel().columnIdentifiers());
        records.metalCells = tableFrom(tables.value(QLatin1String("airMetalMeasuingTableView")), MetalTableModel().columnIdentifiers());
        records.waterCells = tableFrom(tables.value(QLatin1String("waterTableView")), WaterTableModel().columnIdentifiers());
        return records;
    }
    if (const auto station = stationFrom(json.value(QLatin1String("airStation"))))
        records.airStation = *station;
    records.air = listFrom(json.value(QLatin1String("air")), airItemFrom);
    if (const auto station = stationFrom(json.value(QLatin1String("standInStation"))))
        records.standInStation = *station;
    records.standIn = listFrom(json.value(QLatin1String("standIn")), airItemFrom);
    const QJsonObject known = json.value(QLatin1String("metalAverages")).toObject();
    for (auto it = known.begin(); it != known.end(); ++it) {
        if (const auto station = MetalMeasuring::station(it.key().toLongLong()); station && it.value().isDouble())
            records.metalAverages.insert(*station, it.value().toDouble());
    }
    records.metal = listFrom(json.value(QLatin1String("metal")), metalItemFrom);
    records.water = listFrom(json.value(QLatin1String("water")), waterItemFrom);
    return records;
}

// A time read back: a time ahead of now (a file from a machine whose clock ran ahead, or made
// up) would read "방금" for ever, so it is taken as now, and ages from there.
std::optional<QDateTime> timeFrom(const QJsonValue &value)
{
    const QDateTime at = QDateTime::fromString(value.toObject().value(QLatin1String("updatedAt")).toString(), Qt::ISODate);
    if (!at.isValid())
        return std::nullopt;
    return std::min(at.toUTC(), Clock::nowUtc());
}

// The weather's picture as the cache names it, made again from what it names: one of Sorvel's
// own pictures (":/weather/…"), or the weather service's icon code with today's configured
// address. Never an address read from the file as it is: it would be fetched.
std::optional<QString> weatherIconFrom(const QJsonValue &value, const ServiceConfig &providers)
{
    static const QRegularExpression own(QStringLiteral("^:/weather/[a-z0-9-]{1,40}\\.svg$"));
    static const QRegularExpression service(QStringLiteral("/img/wn/([A-Za-z0-9]{1,8})@2x\\.png$"));
    const QString text = value.toString().left(kMaxText);
    if (own.match(text).hasMatch())
        return text;
    if (const auto match = service.match(text); match.hasMatch())
        return openWeatherIconAddress(providers, match.captured(1));
    return std::nullopt;
}

// The words a file written before the values were kept showed, as its snapshot wrote them.
DashboardModel::Words olderWordsFrom(const QJsonObject &root, const ServiceConfig &providers)
{
    DashboardModel::Words words;
    words.weatherIcon = weatherIconFrom(root.value(QLatin1String("weatherIcon")), providers);
    const QJsonObject labels = root.value(QLatin1String("labels")).toObject();
    for (const QString &outlet : DashboardModel::labelOutlets()) {
        const QJsonObject label = labels.value(outlet).toObject();
        if (label.value(QLatin1String("text")).isString())
            words.texts.insert(outlet, textOf(label.value(QLatin1String("text"))));
        if (label.value(QLatin1String("hidden")).toBool())
            words.hidden.insert(outlet);
    }
    const QJsonObject images = root.value(QLatin1String("images")).toObject();
    for (const QString &outlet : DashboardModel::imageOutlets()) {
        if (const auto dot = statusDotFromName(images.value(outlet).toString()))
            words.images.insert(outlet, *dot);
    }
    return words;
}

QJsonObject olderWordsJson(const DashboardModel::Words &words)
{
    QJsonObject labels;
    for (const QString &outlet : DashboardModel::labelOutlets()) {
        if (words.texts.contains(outlet) || words.hidden.contains(outlet))
            labels.insert(outlet, QJsonObject{{QStringLiteral("text"), json_values::orNull(words.texts.contains(outlet) ? std::optional<QString>(words.texts.value(outlet)) : std::nullopt)},
                                              {QStringLiteral("hidden"), words.hidden.contains(outlet)}});
    }
    QJsonObject images;
    for (auto it = words.images.cbegin(); it != words.images.cend(); ++it)
        images.insert(it.key(), json_values::dotValue(*it));
    QJsonObject out{{QStringLiteral("labels"), labels}, {QStringLiteral("images"), images}};
    if (words.weatherIcon)
        out.insert(QStringLiteral("weatherIcon"), *words.weatherIcon);
    return out;
}

// Each section's and row's time as the snapshot wrote it, marked as read from the cache.
PlaceState::Shown shownFrom(const QJsonObject &root)
{
    PlaceState::Shown shown;
    const QJsonObject sections = root.value(QLatin1String("sections")).toObject();
    // Each row's time (the health rows, the outlook's and the forecast's parts), as the sections'.
    const QJsonObject outlook = root.value(QLatin1String("airForecast")).toObject();
    const QJsonObject weather = root.value(QLatin1String("weatherForecast")).toObject();
    for (const QJsonObject &rows : {sections.value(QLatin1String("health")).toObject().value(QLatin1String("rows")).toObject(),
                                    outlook.value(QLatin1String("rows")).toObject(), weather.value(QLatin1String("rows")).toObject()}) {
        for (auto it = rows.begin(); it != rows.end(); ++it) {
            const auto row = rowNamed(it.key());
            if (const auto at = timeFrom(it.value()); at && row)
                shown.rows.insert(*row, DashboardModel::SectionState{*at, std::nullopt, false});
        }
    }
    for (const Section section : kSections) {
        if (const auto at = timeFrom(sections.value(sectionName(section))))
            shown.sections.insert(section, DashboardModel::SectionState{*at, std::nullopt, true});
    }
    return shown;
}

} // namespace

QJsonObject PlaceState::toJson() const
{
    // What is coming, for every region, and the place it is read for.
    QJsonObject outlookJson = outlook::outlookToJson(outlook);
    outlookJson.insert(QStringLiteral("province"), address.province);
    outlookJson.insert(QStringLiteral("city"), address.city);
    QJsonObject out{
        {QStringLiteral("outlook"), outlookJson},
        {QStringLiteral("warnings"), warnings::warningsToJson(warnings)},
        {QStringLiteral("hazards"), hazards.toJson()},
        // The next hours and days, with the issues they are of and the grid square they are for.
        {QStringLiteral("weatherOutlook"), weather::weatherOutlookToJson(weather)},
        // What was asked when and where, and the records behind the tables.
        {QStringLiteral("requests"), requestsJson(*this)},
        {QStringLiteral("items"), recordsJson(records)},
        {QStringLiteral("address"), QJsonObject{{QStringLiteral("road"), address.road},
                                                {QStringLiteral("lot"), address.lot},
                                                {QStringLiteral("roadHidden"), address.roadHidden},
                                                {QStringLiteral("lotHidden"), address.lotHidden}}},
    };
    if (!healthLevels.isEmpty()) {
        QJsonObject levels;
        for (auto it = healthLevels.cbegin(); it != healthLevels.cend(); ++it) {
            QJsonArray values;
            for (const auto &value : it->values)
                values.append(value ? QJsonValue(double(*value)) : QJsonValue());
            levels.insert(healthRow(it.key()).prefix, QJsonObject{{QStringLiteral("today"), it->today.toString(Qt::ISODate)}, {QStringLiteral("values"), values}});
        }
        out.insert(QStringLiteral("healthLevels"), levels);
    }
    if (openWeatherNow)
        out.insert(QStringLiteral("openWeatherNow"), openWeatherNow->toJson());
    if (observedNow)
        out.insert(QStringLiteral("observedNow"), observedNow->toJson());
    if (!olderWords.isEmpty())
        out.insert(QStringLiteral("olderWords"), olderWordsJson(olderWords));
    return out;
}

namespace {

// Each row's values, read back for the rows there are, at most three small whole numbers each.
QHash<HealthRowId, PlaceState::HealthLevels> healthLevelsFrom(const QJsonValue &value)
{
    QHash<HealthRowId, PlaceState::HealthLevels> out;
    const QJsonObject json = value.toObject();
    for (const HealthRow &row : healthRows()) {
        const QJsonObject one = json.value(row.prefix).toObject();
        const QDate today = QDate::fromString(one.value(QLatin1String("today")).toString().left(10), Qt::ISODate);
        const QJsonArray values = one.value(QLatin1String("values")).toArray();
        if (!today.isValid() || values.size() != 3)
            continue;
        PlaceState::HealthLevels levels{today, {}};
        for (int i = 0; i < 3; ++i) {
            if (const double v = values.at(i).toDouble(-1); values.at(i).isDouble() && v >= 0 && v <= 1000 && v == std::floor(v))
                levels.values[std::size_t(i)] = qint64(v);
        }
        out.insert(row.id, levels);
    }
    return out;
}

} // namespace

PlaceState PlaceState::fromJson(const QJsonObject &root, const ServiceConfig &providers)
{
    PlaceState place;
    place.shown = shownFrom(root);
    // A file of this version keeps the words it has no values for apart; an older one wrote
    // every word it showed, as the snapshot does.
    const QJsonValue olderWords = root.value(QLatin1String("olderWords"));
    place.olderWords = olderWordsFrom(olderWords.isObject() ? olderWords.toObject() : root, providers);
    place.records = recordsFrom(root.value(QLatin1String("items")).toObject(), root.value(QLatin1String("tables")).toObject());
    readRequests(place, root.value(QLatin1String("requests")).toObject());
    const QJsonObject outlook = root.value(QLatin1String("outlook")).toObject();
    place.outlook = outlook::outlookFromJson(outlook);
    // A file from before the warnings were apart from the outlook has them in it.
    const QJsonValue warnings = root.value(QLatin1String("warnings"));
    place.warnings = warnings::warningsFromJson(warnings.isObject() ? warnings.toObject() : outlook.value(QLatin1String("warnings")).toObject());
    place.address.province = outlook.value(QLatin1String("province")).toString().left(kMaxText);
    place.address.city = outlook.value(QLatin1String("city")).toString().left(kMaxText);
    place.weather = weather::weatherOutlookFromJson(root.value(QLatin1String("weatherOutlook")).toObject());
    place.hazards = hazards::Kept::fromJson(root.value(QLatin1String("hazards")).toObject());
    place.openWeatherNow = OpenWeatherNow::fromJson(root.value(QLatin1String("openWeatherNow")));
    place.observedNow = ObservedNow::fromJson(root.value(QLatin1String("observedNow")));
    place.healthLevels = healthLevelsFrom(root.value(QLatin1String("healthLevels")));
    const auto older = [&place](const char *outlet) {
        const QString name = QLatin1String(outlet);
        return std::make_pair(place.olderWords.hidden.contains(name) ? QString() : place.olderWords.texts.value(name).section(QStringLiteral(" - "), 1),
                              place.olderWords.hidden.contains(name));
    };
    if (const QJsonObject address = root.value(QLatin1String("address")).toObject(); !address.isEmpty()) {
        place.address.road = address.value(QLatin1String("road")).toString().left(kMaxText);
        place.address.lot = address.value(QLatin1String("lot")).toString().left(kMaxText);
        // A file from before the hidden lines were kept: the lines its labels hide.
        place.address.roadHidden = address.value(QLatin1String("roadHidden")).toBool(older("addressRoadLabel").second);
        place.address.lotHidden = address.value(QLatin1String("lotHidden")).toBool(older("addressAdminStrativeLabel").second);
    } else {
        // A file from before the address was kept as such: the one its labels show, after
        // their caption ("📍 도로명주소 - …").
        std::tie(place.address.road, place.address.roadHidden) = older("addressRoadLabel");
        std::tie(place.address.lot, place.address.lotHidden) = older("addressAdminStrativeLabel");
    }
    // The address's hidden lines are in the address now; the health rows' are the settings' and
    // the seasons', and made again when the place is shown.
    place.olderWords.hidden.clear();
    return place;
}

} // namespace sorvel
