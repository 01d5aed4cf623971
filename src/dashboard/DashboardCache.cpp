#include "dashboard/DashboardCache.h"

#include "core/Clock.h"
#include "core/Log.h"
#include "core/Paths.h"
#include "dashboard/SnapshotJson.h"
#include "dashboard/AirTableModel.h"
#include "dashboard/MetalTableModel.h"
#include "dashboard/WaterTableModel.h"
#include "services/MsrstnAcctoRltmMesureDnsty.h"
#include "services/XmlReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>

namespace sorvel::dashboard_cache {
namespace {

const QString kFormat = QStringLiteral("sorvel-dashboard");
// What one text or table may hold when read back: enough for any real value.
constexpr qsizetype kMaxText = 1000;
constexpr qsizetype kMaxRows = 1000;

void ignore(const QString &why)
{
    SV_ERROR(QStringLiteral("[DashboardCache] Error, Ignoring The Cache File. - ") + why);
}

QString textOf(const QJsonValue &value)
{
    return value.toString().left(kMaxText);
}

QList<QList<Cell>> tableFrom(const QJsonValue &value, const CellTableModel &table)
{
    QList<QList<Cell>> rows;
    const QJsonArray array = value.toArray();
    for (qsizetype i = 0; i < array.size() && i < kMaxRows; ++i) {
        const QJsonObject row = array.at(i).toObject();
        QList<Cell> cells;
        for (const QString &column : table.columnIdentifiers()) {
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

QJsonObject requestsJson(const Dashboard &dashboard)
{
    QJsonObject json = dashboard.requestMemory().toJson();
    json.insert(QStringLiteral("areaCode"), dashboard.areaCode());
    QJsonArray stations;
    for (const AirTableModel::Station &station : dashboard.stations())
        stations.append(stationJson(station));
    json.insert(QStringLiteral("stations"), stations);
    json.insert(QStringLiteral("waterFacility"), dashboard.waterFacility());
    json.insert(QStringLiteral("weatherSource"), dashboard.weatherSource());
    json.insert(QStringLiteral("weatherFromObservation"), dashboard.isWeatherFromObservation());
    QJsonObject withdrawn;
    for (auto it = dashboard.withdrawnIndices().begin(); it != dashboard.withdrawnIndices().end(); ++it)
        withdrawn.insert(healthRow(it.key()).prefix, it.value().toString(Qt::ISODate));
    json.insert(QStringLiteral("withdrawn"), withdrawn);
    return json;
}

void restoreRequests(Dashboard &dashboard, const QJsonObject &json)
{
    dashboard.requestMemory() = rhythm::Memory::fromJson(json);
    // The area code goes into the health requests (as an encoded value): digits only.
    const QString code = json.value(QLatin1String("areaCode")).toString();
    if (code.size() <= 20 && std::all_of(code.begin(), code.end(), [](QChar c) { return c.isDigit() && c.unicode() < 128; }))
        dashboard.setAreaCode(code);
    QList<AirTableModel::Station> stations;
    for (const QJsonValue &value : json.value(QLatin1String("stations")).toArray()) {
        if (const auto station = stationFrom(value); station && stations.size() < 3)
            stations << *station;
    }
    dashboard.setStations(stations);
    dashboard.setWaterFacility(json.value(QLatin1String("waterFacility")).toInteger(-1));
    dashboard.setWeatherSource(textOf(json.value(QLatin1String("weatherSource"))).left(80),
                               json.value(QLatin1String("weatherFromObservation")).toBool());
    QHash<HealthRowId, QDate> withdrawn;
    const QJsonObject days = json.value(QLatin1String("withdrawn")).toObject();
    for (const HealthRow &row : healthRows()) {
        const QDate day = QDate::fromString(days.value(row.prefix).toString(), Qt::ISODate);
        if (day.isValid())
            withdrawn.insert(row.id, day);
    }
    dashboard.setWithdrawnIndices(withdrawn);
}

QJsonObject itemsJson(const Dashboard &dashboard)
{
    QJsonObject averages;
    const auto &known = dashboard.metalTable().staionAverageResult();
    for (auto it = known.begin(); it != known.end(); ++it)
        averages.insert(QString::number(MetalMeasuring::rawValue(it.key())), it.value());
    return QJsonObject{
        {QStringLiteral("airStation"), stationJson(dashboard.airTable().station())},
        {QStringLiteral("air"), arrayOf(dashboard.airTable().items(), airItemJson)},
        {QStringLiteral("standInStation"), stationJson(dashboard.standInAir().station())},
        {QStringLiteral("standIn"), arrayOf(dashboard.standInAir().items(), airItemJson)},
        {QStringLiteral("metal"), arrayOf(dashboard.metalTable().items(), metalItemJson)},
        {QStringLiteral("metalAverages"), averages},
        {QStringLiteral("water"), arrayOf(dashboard.waterTable().items(), waterItemJson)},
    };
}

// The tables from their records; false when the file has none (an older file: its cells then).
bool restoreItems(Dashboard &dashboard, const QJsonObject &json)
{
    if (json.isEmpty())
        return false;
    if (const auto station = stationFrom(json.value(QLatin1String("airStation"))))
        dashboard.airTable().setStation(*station);
    dashboard.airTable().setItems(listFrom(json.value(QLatin1String("air")), airItemFrom));
    if (const auto station = stationFrom(json.value(QLatin1String("standInStation"))))
        dashboard.standInAirTable().setStation(*station);
    dashboard.standInAirTable().setItems(listFrom(json.value(QLatin1String("standIn")), airItemFrom));
    QHash<MetalMeasuring::MeasuringStation, double> averages;
    const QJsonObject known = json.value(QLatin1String("metalAverages")).toObject();
    for (auto it = known.begin(); it != known.end(); ++it) {
        if (const auto station = MetalMeasuring::station(it.key().toLongLong()); station && it.value().isDouble())
            averages.insert(*station, it.value().toDouble());
    }
    dashboard.metalTable().setAverages(averages);
    dashboard.metalTable().setItems(listFrom(json.value(QLatin1String("metal")), metalItemFrom));
    dashboard.waterTable().setItems(listFrom(json.value(QLatin1String("water")), waterItemFrom));
    return true;
}

// The value with every text cut to what the reader keeps of one.
QJsonValue boundedTexts(const QJsonValue &value)
{
    if (value.isString())
        return value.toString().size() > kMaxText ? QJsonValue(value.toString().left(kMaxText)) : value;
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue &element : value.toArray())
            out.append(boundedTexts(element));
        return out;
    }
    if (value.isObject()) {
        QJsonObject out = value.toObject();
        for (auto it = out.begin(); it != out.end(); ++it)
            it.value() = boundedTexts(it.value());
        return out;
    }
    return value;
}

// The file's bytes, never more than the reader takes: a snapshot that would be larger (a
// provider's hostile reply, held within what the clients accept) has its texts cut to what the
// reader keeps, then leaves out the parts a start can do without, the records first, until it
// fits: each is asked for again when it is missing. A file the reader refused would make every
// later start ask every service again.
QByteArray fittedBytes(QJsonObject snapshot)
{
    QByteArray bytes = QJsonDocument(snapshot).toJson(QJsonDocument::Compact);
    if (bytes.size() <= kMaxBytes)
        return bytes;
    const qsizetype whole = bytes.size();
    snapshot = boundedTexts(snapshot).toObject();
    bytes = QJsonDocument(snapshot).toJson(QJsonDocument::Compact);
    QStringList dropped;
    for (const char *part : {"items", "tables", "weatherOutlook", "outlook", "requests"}) {
        if (bytes.size() <= kMaxBytes)
            break;
        snapshot.remove(QLatin1String(part));
        dropped << QLatin1String(part);
        bytes = QJsonDocument(snapshot).toJson(QJsonDocument::Compact);
    }
    // Once per run: a provider that keeps sending the same reply would say it at every save.
    static bool said = false;
    if (!said) {
        said = true;
        SV_ERROR(QStringLiteral("[DashboardCache] Error, Trimmed The Cache File To 1 MB. - %1 bytes; texts cut to %2 characters%3")
                     .arg(whole)
                     .arg(kMaxText)
                     .arg(dropped.isEmpty() ? QString() : QStringLiteral("; left out: ") + dropped.join(QStringLiteral(", "))));
    }
    return bytes;
}

} // namespace

QString filePath()
{
    return cacheDir() + QStringLiteral("/dashboard.json");
}

SaveResult save(const Dashboard &dashboard, const QString &path)
{
    const auto failed = [](const QString &why) {
        SV_ERROR(QStringLiteral("[DashboardCache] Error, Could't Save The Cache File. - ") + why);
    };
    // The file holds the position and the address: written only as a regular file of ours,
    // never through a link (that would replace the link's target, wherever it is).
    const QFileInfo info(path);
    if (info.isSymLink() || pathKind(path) == PathKind::Other) {
        failed(QStringLiteral("the path is not a regular file; the dashboard is not cached"));
        return SaveResult::Refused;
    }
    QJsonObject snapshot = snapshot::toJson(dashboard, dashboard.lastPosition().value_or(Coordinate{}), {});
    // What is coming, for every region, and the place it is read for.
    QJsonObject outlook = sections::outlookToJson(dashboard.airOutlook());
    outlook.insert(QStringLiteral("province"), dashboard.forecastProvince());
    outlook.insert(QStringLiteral("city"), dashboard.forecastCity());
    snapshot.insert(QStringLiteral("outlook"), outlook);
    // The next hours and days, with the issues they are of and the grid square they are for.
    snapshot.insert(QStringLiteral("weatherOutlook"), sections::weatherOutlookToJson(dashboard.weatherOutlook()));
    // What was asked when and where, and the records behind the tables.
    snapshot.insert(QStringLiteral("requests"), requestsJson(dashboard));
    snapshot.insert(QStringLiteral("items"), itemsJson(dashboard));
    snapshot.insert(QStringLiteral("format"), kFormat);
    snapshot.insert(QStringLiteral("version"), kVersion);
    makePrivateFolder(info.absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        failed(file.errorString());
        return SaveResult::Failed;
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray bytes = fittedBytes(std::move(snapshot));
    if (bytes.size() > kMaxBytes) {
        file.cancelWriting();
        failed(QStringLiteral("larger than 1 MB"));
        return SaveResult::Failed;
    }
    file.write(bytes);
    if (!file.commit()) {
        failed(file.errorString());
        return SaveResult::Failed;
    }
    return SaveResult::Saved;
}

bool restore(Dashboard &dashboard, const QString &path)
{
    const PathKind kind = pathKind(path);
    if (kind == PathKind::Missing)
        return false;
    // A FIFO would block the start in open(), a device would never end: regular files only.
    if (kind == PathKind::Other) {
        ignore(QStringLiteral("not a regular file"));
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ignore(file.errorString());
        return false;
    }
    return restoreBytes(dashboard, file.read(kMaxBytes + 1));
}

bool restoreBytes(Dashboard &dashboard, const QByteArray &bytes)
{
    if (bytes.size() > kMaxBytes) {
        ignore(QStringLiteral("larger than 1 MB"));
        return false;
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        ignore(QStringLiteral("not a JSON object"));
        return false;
    }
    const QJsonObject root = document.object();
    if (root.value(QLatin1String("format")).toString() != kFormat || root.value(QLatin1String("version")).toInt() != kVersion) {
        ignore(QStringLiteral("another format or version"));
        return false;
    }
    DashboardModel &model = dashboard.model();
    if (root.value(QLatin1String("demo")).toBool() != model.isDemo()) {
        ignore(model.isDemo() ? QStringLiteral("not demo data") : QStringLiteral("demo data"));
        return false;
    }

    const QJsonObject labels = root.value(QLatin1String("labels")).toObject();
    for (const QString &outlet : DashboardModel::labelOutlets()) {
        const QJsonObject label = labels.value(outlet).toObject();
        if (label.value(QLatin1String("text")).isString())
            model.setText(outlet, textOf(label.value(QLatin1String("text"))));
        if (label.value(QLatin1String("hidden")).toBool())
            model.setHidden(outlet, true);
    }
    const QJsonObject images = root.value(QLatin1String("images")).toObject();
    for (const QString &outlet : DashboardModel::imageOutlets()) {
        if (const auto dot = statusDotFromName(images.value(outlet).toString()))
            model.setImage(outlet, *dot);
    }
    const QJsonObject tables = root.value(QLatin1String("tables")).toObject();
    const std::pair<const char *, CellTableModel *> sources[] = {
        {"airDustMeasuringTableView", &dashboard.airTable()},
        {"airMetalMeasuingTableView", &dashboard.metalTable()},
        {"waterTableView", &dashboard.waterTable()},
    };
    if (!restoreItems(dashboard, root.value(QLatin1String("items")).toObject())) {
        for (const auto &[name, table] : sources)
            table->setSnapshot(tableFrom(tables.value(QLatin1String(name)), *table));
    }
    restoreRequests(dashboard, root.value(QLatin1String("requests")).toObject());
    const QJsonObject outlook = root.value(QLatin1String("outlook")).toObject();
    dashboard.airOutlook() = sections::outlookFromJson(outlook);
    dashboard.setForecastPlace(outlook.value(QLatin1String("province")).toString(), outlook.value(QLatin1String("city")).toString());
    emit dashboard.outlookChanged();
    dashboard.weatherOutlook() = sections::weatherOutlookFromJson(root.value(QLatin1String("weatherOutlook")).toObject());
    emit dashboard.weatherForecastChanged();
    const QJsonObject sections = root.value(QLatin1String("sections")).toObject();
    // Each row's time (the health rows, the outlook's and the forecast's parts), as the sections'.
    const QJsonObject outlookJson = root.value(QLatin1String("airForecast")).toObject();
    const QJsonObject weatherJson = root.value(QLatin1String("weatherForecast")).toObject();
    for (const QJsonObject &rows : {sections.value(QLatin1String("health")).toObject().value(QLatin1String("rows")).toObject(),
                                    outlookJson.value(QLatin1String("rows")).toObject(), weatherJson.value(QLatin1String("rows")).toObject()}) {
        for (auto it = rows.begin(); it != rows.end(); ++it) {
            const QDateTime at = QDateTime::fromString(it.value().toObject().value(QLatin1String("updatedAt")).toString(), Qt::ISODate);
            if (at.isValid() && it.key().size() <= 64)
                model.rowSucceeded(it.key(), std::min(at.toUTC(), Clock::nowUtc()));
        }
    }
    for (const QString &name : DashboardModel::sectionNames()) {
        const QDateTime at = QDateTime::fromString(sections.value(name).toObject().value(QLatin1String("updatedAt")).toString(), Qt::ISODate);
        // A time ahead of now (a file from a machine whose clock ran ahead, or made up) would
        // read "방금" for ever: it is taken as now, and ages from there.
        if (at.isValid())
            model.setSectionFromCache(name, std::min(at.toUTC(), Clock::nowUtc()));
    }
    return true;
}

} // namespace sorvel::dashboard_cache
