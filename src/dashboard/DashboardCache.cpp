#include "dashboard/DashboardCache.h"

#include "core/Clock.h"
#include "core/Log.h"
#include "core/Paths.h"
#include "dashboard/SnapshotJson.h"
#include "dashboard/AirTableModel.h"
#include "dashboard/MetalTableModel.h"
#include "dashboard/WaterTableModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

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
    snapshot.insert(QStringLiteral("format"), kFormat);
    snapshot.insert(QStringLiteral("version"), kVersion);
    makePrivateFolder(info.absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        failed(file.errorString());
        return SaveResult::Failed;
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(QJsonDocument(snapshot).toJson(QJsonDocument::Compact));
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
    for (const auto &[name, table] : sources)
        table->setSnapshot(tableFrom(tables.value(QLatin1String(name)), *table));
    const QJsonObject outlook = root.value(QLatin1String("outlook")).toObject();
    dashboard.airOutlook() = sections::outlookFromJson(outlook);
    dashboard.setForecastPlace(outlook.value(QLatin1String("province")).toString(), outlook.value(QLatin1String("city")).toString());
    emit dashboard.outlookChanged();
    dashboard.weatherOutlook() = sections::weatherOutlookFromJson(root.value(QLatin1String("weatherOutlook")).toObject());
    emit dashboard.weatherForecastChanged();
    const QJsonObject sections = root.value(QLatin1String("sections")).toObject();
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
