// SPDX-License-Identifier: GPL-3.0-or-later
#include "dashboard/DashboardCache.h"

#include "core/Clock.h"
#include "core/Log.h"
#include "core/Paths.h"
#include "dashboard/RequestRhythm.h"
#include "dashboard/SnapshotJson.h"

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
// What one text may hold when read back (PlaceState keeps the same): enough for any real value.
constexpr qsizetype kMaxText = 1000;

void ignore(const QString &why)
{
    SV_ERROR(QStringLiteral("[DashboardCache] Error, Ignoring The Cache File. - ") + why);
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

// The parts a start can do without, the records first, and the data sets each is made from.
struct Part {
    const char *name;
    QList<rhythm::DataSet> sets;
};
const QList<Part> &leavableParts()
{
    using rhythm::DataSet;
    static const QList<Part> parts{
        {"items", {DataSet::Air, DataSet::MetalToday, DataSet::MetalYesterday, DataSet::Water}},
        {"weatherOutlook", {DataSet::Nowcast, DataSet::UltraShort, DataSet::ShortTerm}},
        {"outlook", {DataSet::AirForecast, DataSet::WeeklyForecast, DataSet::Advisories}},
        {"warnings", {DataSet::Warnings}},
    };
    return parts;
}

// Forgets when the part's data sets were received (each whole, "air", and each of its rows,
// "warnings.L1100000"), so that the next start asks for them again; the other data sets keep
// theirs, and are asked only when due.
void forgetRequestsOf(QJsonObject &snapshot, const Part &part)
{
    QJsonObject requests = snapshot.value(QLatin1String("requests")).toObject();
    for (const char *memory : {"received", "at"}) {
        QJsonObject times = requests.value(QLatin1String(memory)).toObject();
        for (const QString &key : times.keys()) {
            for (const rhythm::DataSet set : part.sets) {
                const QString name = rhythm::key(set);
                if (key == name || key.startsWith(name + QLatin1Char('.')))
                    times.remove(key);
            }
        }
        requests.insert(QLatin1String(memory), times);
    }
    snapshot.insert(QStringLiteral("requests"), requests);
}

// The file's bytes, never more than the reader takes: a snapshot that would be larger (a
// provider's hostile reply, held within what the clients accept) has its texts cut to what the
// reader keeps, then leaves out the parts a start can do without, the records first, until it
// fits, each with when its data sets were received: those are asked for again at the next
// start, the others only when due. A file the reader refused would make every later start ask
// every service again.
QByteArray fittedBytes(QJsonObject snapshot)
{
    QByteArray bytes = QJsonDocument(snapshot).toJson(QJsonDocument::Compact);
    if (bytes.size() <= kMaxBytes)
        return bytes;
    const qsizetype whole = bytes.size();
    snapshot = boundedTexts(snapshot).toObject();
    bytes = QJsonDocument(snapshot).toJson(QJsonDocument::Compact);
    QStringList dropped;
    for (const Part &part : leavableParts()) {
        if (bytes.size() <= kMaxBytes)
            break;
        // The outlook holds the address's province and city too, which its region is read
        // from: those stay (the address is asked only when the place moves).
        const QJsonObject left = snapshot.take(QLatin1String(part.name)).toObject();
        if (left.contains(QLatin1String("province")))
            snapshot.insert(QLatin1String(part.name), QJsonObject{{QStringLiteral("province"), left.value(QLatin1String("province"))},
                                                                  {QStringLiteral("city"), left.value(QLatin1String("city"))}});
        forgetRequestsOf(snapshot, part);
        dropped << QLatin1String(part.name);
        bytes = QJsonDocument(snapshot).toJson(QJsonDocument::Compact);
    }
    // Once per run: a provider that keeps sending the same reply would say it at every save.
    static bool said = false;
    if (!said) {
        said = true;
        SV_ERROR(QStringLiteral("[DashboardCache] Error, Trimmed The Cache File To 1 MB. - %1 bytes; texts cut to %2 characters%3")
                     .arg(whole)
                     .arg(kMaxText)
                     .arg(dropped.isEmpty() ? QString() : QStringLiteral("; left out, to be asked again: ") + dropped.join(QStringLiteral(", "))));
    }
    return bytes;
}

// The files hold the position, the address and what was told: written only as a regular file
// of ours, never through a link (that would replace the link's target, wherever it is).
bool isPlaceForOurFile(const QString &path)
{
    return !QFileInfo(path).isSymLink() && pathKind(path) != PathKind::Other;
}

// Writes the bytes owner-only (0600, in a 0700 folder), replacing the file at once.
SaveResult writeOwnerOnly(const QString &path, const QByteArray &bytes, QString *why)
{
    if (!isPlaceForOurFile(path)) {
        *why = QStringLiteral("the path is not a regular file");
        return SaveResult::Refused;
    }
    makePrivateFolder(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *why = file.errorString();
        return SaveResult::Failed;
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(bytes);
    if (!file.commit()) {
        *why = file.errorString();
        return SaveResult::Failed;
    }
    return SaveResult::Saved;
}

} // namespace

QString filePath()
{
    return cacheDir() + QStringLiteral("/dashboard.json");
}

SaveResult save(const Dashboard &dashboard, const QString &path)
{
    const auto failed = [](const QString &why) {
        SV_ERROR(QStringLiteral("[DashboardCache] Error, Couldn't Save The Cache File. - ") + why);
    };
    // A path that can never hold it is said before the snapshot is made.
    if (!isPlaceForOurFile(path)) {
        failed(QStringLiteral("the path is not a regular file; the dashboard is not cached"));
        return SaveResult::Refused;
    }
    // What the dashboard shows (the parts of the JSON of `--once --json` that are not made
    // from the records), and the place's own parts.
    const PlaceState place = dashboard.wholePlace();
    QJsonObject snapshot = snapshot::shownJson(dashboard);
    const QJsonObject own = place.toJson();
    for (auto it = own.begin(); it != own.end(); ++it)
        snapshot.insert(it.key(), it.value());
    snapshot.insert(QStringLiteral("format"), kFormat);
    snapshot.insert(QStringLiteral("version"), kVersion);
    const QByteArray bytes = fittedBytes(std::move(snapshot));
    if (bytes.size() > kMaxBytes) {
        failed(QStringLiteral("larger than 1 MB"));
        return SaveResult::Failed;
    }
    QString why;
    const SaveResult result = writeOwnerOnly(path, bytes, &why);
    if (result != SaveResult::Saved)
        failed(why);
    return result;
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
    if (root.value(QLatin1String("demo")).toBool() != dashboard.model().isDemo()) {
        ignore(dashboard.model().isDemo() ? QStringLiteral("not demo data") : QStringLiteral("demo data"));
        return false;
    }

    dashboard.showPlace(PlaceState::fromJson(root, dashboard.providers().config()));
    return true;
}

QString toldPath(bool demo)
{
    return cacheDir() + (demo ? QStringLiteral("/notified-demo.json") : QStringLiteral("/notified.json"));
}

bool saveTold(const QJsonObject &memory, const QString &path)
{
    const QByteArray bytes = QJsonDocument(memory).toJson(QJsonDocument::Compact);
    QString why;
    return bytes.size() <= kMaxToldBytes && writeOwnerOnly(path, bytes, &why) == SaveResult::Saved;
}

QJsonObject readTold(const QString &path)
{
    if (pathKind(path) != PathKind::RegularFile)
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.read(kMaxToldBytes + 1);
    if (bytes.size() > kMaxToldBytes)
        return {};
    return QJsonDocument::fromJson(bytes).object();
}

Keeper::Keeper(Dashboard &dashboard, const QString &path)
    : QObject(&dashboard)
    , m_path(path)
{
    connect(&dashboard, &Dashboard::refreshFinished, this, [this, &dashboard](const RefreshReport &report) {
        // A path that can never hold the cache (a directory, a link) is said once, and not tried again.
        if (!report.anythingNew || m_path.isEmpty())
            return;
        const SaveResult saved = save(dashboard, m_path);
        if (saved == SaveResult::Refused)
            m_path.clear();
        else if (saved == SaveResult::Saved)
            m_current = dashboard.changes();
    });
}

} // namespace sorvel::dashboard_cache
