// SPDX-License-Identifier: GPL-3.0-or-later
#include "dashboard/Places.h"

#include "core/Log.h"
#include "core/NumberText.h"
#include "core/Paths.h"
#include "core/UserSettings.h"
#include "location/PositionService.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLockFile>
#include <QRegularExpression>

#include <algorithm>

namespace sorvel::places {
namespace {

const QRegularExpression &idPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^p[0-9]{1,6}$"));
    return pattern;
}

QJsonObject choicesJson(const Place &place)
{
    QJsonObject out{{QStringLiteral("id"), place.id}};
    if (place.metalStation > 0)
        out.insert(QStringLiteral("metalStation"), place.metalStation);
    if (place.waterFacility > 0)
        out.insert(QStringLiteral("waterFacility"), place.waterFacility);
    if (!place.forecastRegion.isEmpty())
        out.insert(QStringLiteral("forecastRegion"), place.forecastRegion);
    if (!place.province.isEmpty())
        out.insert(QStringLiteral("province"), place.province);
    if (!place.city.isEmpty())
        out.insert(QStringLiteral("city"), place.city);
    return out;
}

QJsonObject placeJson(const Place &place)
{
    QJsonObject out = choicesJson(place);
    out.insert(QStringLiteral("name"), place.name);
    out.insert(QStringLiteral("latitude"), place.position.latitude);
    out.insert(QStringLiteral("longitude"), place.position.longitude);
    if (place.provisionalName)
        out.insert(QStringLiteral("provisionalName"), true);
    return out;
}

// A short text of the file, bounded: the settings file is the user's, but may have been edited.
QString boundedText(const QJsonObject &object, const char *key, qsizetype most = 100)
{
    return object.value(QLatin1String(key)).toString().left(most);
}

void readChoices(const QJsonObject &object, Place &place)
{
    place.metalStation = std::max<qint64>(0, object.value(QLatin1String("metalStation")).toInteger());
    place.waterFacility = std::max<qint64>(0, object.value(QLatin1String("waterFacility")).toInteger());
    place.forecastRegion = boundedText(object, "forecastRegion", 20);
    place.province = boundedText(object, "province", 40);
    place.city = boundedText(object, "city", 60);
}

QString nextId(const List &list)
{
    int highest = 0;
    for (const Place &place : list.saved)
        highest = std::max(highest, place.id.mid(1).toInt());
    return QStringLiteral("p") + QString::number(highest + 1);
}

Place *findMutable(List &list, const QString &id)
{
    for (Place &place : list.saved) {
        if (place.id == id)
            return &place;
    }
    return id == kHereId ? &list.here : nullptr;
}

// The current place's choices, as the single-place settings hold them now.
void takeChoices(Place &place)
{
    const UserSettings::PlaceChoices choices = UserSettings::placeChoices();
    place.metalStation = choices.metalStation;
    place.waterFacility = choices.waterFacility;
    place.forecastRegion = choices.forecastRegion;
}

void giveChoices(const Place &place, bool fixed)
{
    UserSettings::savePlaceChoices({place.metalStation, place.waterFacility, place.forecastRegion,
                                    fixed ? coordinateText(place.position, u",") : QString()});
}

// Before places existed a fixed position was the one place: it becomes the first saved one.
List migrated()
{
    List list;
    list.current = kHereId;
    list.here.id = kHereId;
    const auto fixed = UserSettings::placeChoices().fixedPosition;
    if (!fixed)
        return list;
    const auto position = readCoordinate(*fixed);
    if (const auto *at = std::get_if<Coordinate>(&position)) {
        Place place;
        place.id = QStringLiteral("p1");
        place.name = QCoreApplication::translate("Places", "고정 위치");
        place.position = *at;
        place.provisionalName = true;
        takeChoices(place);
        list.saved.append(place);
        list.current = place.id;
        SV_INFO(QStringLiteral("[Places] Action, The Fixed Position Became A Place."));
    }
    return list;
}

} // namespace

QString hereName()
{
    return QCoreApplication::translate("Places", "현재 위치");
}

const Place *List::find(const QString &idOrName) const
{
    for (const Place &place : saved) {
        if (place.id == idOrName || place.name == idOrName)
            return &place;
    }
    return nullptr;
}

bool List::hasId(const QString &id) const
{
    return id == kHereId || std::any_of(saved.cbegin(), saved.cend(), [&id](const Place &place) { return place.id == id; });
}

const Place *List::currentPlace() const
{
    return current == kHereId ? nullptr : find(current);
}

std::optional<Coordinate> List::currentPosition() const
{
    const Place *place = currentPlace();
    return place ? std::optional(place->position) : PositionService::storedPosition();
}

QString List::currentName() const
{
    const Place *place = currentPlace();
    return place ? place->name : hereName();
}

QString cleanName(const QString &name)
{
    QString out;
    for (const QChar c : name) {
        if (c.category() != QChar::Other_Control && c.category() != QChar::Other_Format)
            out += c;
    }
    return out.simplified();
}

QString nameProblem(const List &list, const QString &name, const QString &except)
{
    const QString clean = cleanName(name);
    if (clean.isEmpty())
        return QCoreApplication::translate("Places", "장소 이름을 입력하세요");
    if (clean.size() > kMaxName)
        return QCoreApplication::translate("Places", "장소 이름은 %1자까지입니다").arg(kMaxName);
    if (clean.compare(hereName(), Qt::CaseInsensitive) == 0 || clean == QLatin1String("현재 위치"))
        return QCoreApplication::translate("Places", "'%1'은 위치 서비스의 이름입니다").arg(clean);
    for (const Place &place : list.saved) {
        if (place.id != except && place.name.compare(clean, Qt::CaseInsensitive) == 0)
            return QCoreApplication::translate("Places", "같은 이름의 장소가 있습니다");
    }
    return {};
}

QString freeName(const List &list, const QString &wanted)
{
    const QString base = cleanName(wanted).left(kMaxName - 5);
    if (nameProblem(list, base).isEmpty())
        return base;
    for (int n = 2; n <= kMaxPlaces + 1; ++n) {
        const QString candidate = base + QStringLiteral(" (%1)").arg(n);
        if (nameProblem(list, candidate).isEmpty())
            return candidate;
    }
    return base;
}

std::variant<Place, QString> add(List &list, const QString &name, const Coordinate &position)
{
    if (list.saved.size() >= kMaxPlaces)
        return QCoreApplication::translate("Places", "장소는 %1곳까지 저장할 수 있습니다").arg(kMaxPlaces);
    if (const QString problem = nameProblem(list, name); !problem.isEmpty())
        return problem;
    if (!isKnownPosition(position))
        return QCoreApplication::translate("Places", "위치가 올바르지 않습니다");
    Place place;
    place.id = nextId(list);
    place.name = cleanName(name);
    place.position = position;
    list.saved.append(place);
    return place;
}

std::variant<Place, QString> addFound(List &list, const QString &name, const Coordinate &position)
{
    return add(list, freeName(list, name), position);
}

std::optional<QString> rename(List &list, const QString &id, const QString &name)
{
    Place *place = findMutable(list, id);
    if (!place || id == kHereId)
        return QCoreApplication::translate("Places", "없는 장소입니다");
    if (const QString problem = nameProblem(list, name, id); !problem.isEmpty())
        return problem;
    place->name = cleanName(name);
    place->provisionalName = false;
    return std::nullopt;
}

std::optional<QString> remove(List &list, const QString &id)
{
    const auto it = std::find_if(list.saved.begin(), list.saved.end(), [&id](const Place &p) { return p.id == id; });
    if (it == list.saved.end())
        return QCoreApplication::translate("Places", "없는 장소입니다");
    const bool wasCurrent = list.current == id;
    list.saved.erase(it);
    if (wasCurrent) // back to the location service
        switchTo(list, kHereId);
    return std::nullopt;
}

std::optional<QString> move(List &list, const QString &id, int by)
{
    const auto it = std::find_if(list.saved.begin(), list.saved.end(), [&id](const Place &p) { return p.id == id; });
    if (it == list.saved.end())
        return QCoreApplication::translate("Places", "없는 장소입니다");
    const qsizetype from = it - list.saved.begin();
    const qsizetype to = std::clamp<qsizetype>(from + by, 0, list.saved.size() - 1);
    list.saved.move(from, to);
    return std::nullopt;
}

bool switchTo(List &list, const QString &id)
{
    Place *next = findMutable(list, id);
    if (!next)
        return false;
    if (Place *previous = findMutable(list, list.current))
        takeChoices(*previous);
    list.current = id;
    giveChoices(*findMutable(list, id), id != kHereId);
    return true;
}

std::optional<QString> firstWhenNowhere(const List &list)
{
    if (list.current != kHereId || list.saved.isEmpty() || PositionService::storedPosition())
        return std::nullopt;
    return list.saved.first().id;
}

bool useFirstWhenNowhere(List &list)
{
    const auto first = firstWhenNowhere(list);
    return first && switchTo(list, *first);
}

bool noteAddress(List &list, const QString &id, const QString &province, const QString &city, const QString &address)
{
    Place *place = findMutable(list, id);
    if (!place || province.isEmpty())
        return false;
    bool changed = false;
    if (place->province != province || place->city != city) {
        place->province = province.left(40);
        place->city = city.left(60);
        changed = true;
    }
    if (place->provisionalName && !cleanName(address).isEmpty()) {
        const QString name = freeName(list, cleanName(address).left(kMaxName));
        place->name = name;
        place->provisionalName = false;
        changed = true;
    }
    return changed;
}

List load()
{
    const auto text = UserSettings::placesText();
    if (!text) {
        List list = migrated();
        save(list);
        return list;
    }
    List list;
    list.here.id = kHereId;
    const QJsonObject root = QJsonDocument::fromJson(text->toUtf8()).object();
    readChoices(root.value(QLatin1String("here")).toObject(), list.here);
    // What is left out is said in one line per load, with a count: a file of ten thousand
    // entries would otherwise rotate the whole log away at every run.
    const QJsonArray stored = root.value(QLatin1String("places")).toArray();
    qsizetype leftOut = 0;
    for (const QJsonValue &value : stored) {
        if (list.saved.size() >= kMaxPlaces) {
            leftOut += stored.size() - (list.saved.size() + leftOut);
            break;
        }
        const QJsonObject object = value.toObject();
        Place place;
        place.id = object.value(QLatin1String("id")).toString();
        place.name = cleanName(boundedText(object, "name", kMaxName * 2));
        place.position = {object.value(QLatin1String("latitude")).toDouble(), object.value(QLatin1String("longitude")).toDouble()};
        place.provisionalName = object.value(QLatin1String("provisionalName")).toBool();
        readChoices(object, place);
        if (!idPattern().match(place.id).hasMatch() || list.find(place.id) || !nameProblem(list, place.name).isEmpty()
            || !isKnownPosition(place.position)) {
            ++leftOut;
            continue;
        }
        list.saved.append(place);
    }
    if (leftOut == 1)
        SV_ERROR(QStringLiteral("[Places] Error, Left Out A Stored Place That Is Not One."));
    else if (leftOut > 1)
        SV_ERROR(QStringLiteral("[Places] Error, Left Out %1 Stored Places (Not Places, Or Over %2).").arg(leftOut).arg(kMaxPlaces));
    const QString current = UserSettings::currentPlace();
    list.current = list.find(current) ? list.find(current)->id : kHereId;
    return list;
}

QString lockPath()
{
    return UserSettings::filePath() + QStringLiteral(".places-lock");
}

List update(const std::function<bool(List &)> &change)
{
    // Another process holds it for a load, a change and a save: milliseconds. One that died
    // holding it leaves a stale file, which QLockFile takes over.
    constexpr int kWaitMs = 10000;
    makePrivateFolder(QFileInfo(lockPath()).absolutePath());
    QLockFile lock(lockPath());
    if (!lock.tryLock(kWaitMs))
        SV_ERROR(QStringLiteral("[Places] Error, Couldn't Lock The Places List, Changing It Unlocked."));
    List list = load();
    if (change(list))
        save(list);
    return list;
}

void save(const List &list)
{
    QJsonArray saved;
    for (const Place &place : list.saved)
        saved.append(placeJson(place));
    const QJsonObject root{{QStringLiteral("places"), saved}, {QStringLiteral("here"), choicesJson(list.here)}};
    UserSettings::savePlaces(QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Compact)), list.current);
}

PlaceState::Choices currentChoices()
{
    const UserSettings settings = UserSettings::load();
    const List list = load();
    const Place *current = list.currentPlace();
    return PlaceState::Choices{settings.metalStationChosen ? std::optional<qint64>(settings.metalStation) : std::nullopt, settings.waterFacility,
                               settings.forecastRegion, current ? current->name : QString()};
}

QJsonObject toJson(const List &list, std::optional<Coordinate> here)
{
    QJsonArray out;
    const auto number = [](std::optional<double> value) { return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null); };
    out.append(QJsonObject{{QStringLiteral("name"), hereName()},
                           {QStringLiteral("latitude"), number(here ? std::optional(here->latitude) : std::nullopt)},
                           {QStringLiteral("longitude"), number(here ? std::optional(here->longitude) : std::nullopt)},
                           {QStringLiteral("current"), list.current == kHereId},
                           {QStringLiteral("kind"), QStringLiteral("locationService")}});
    for (const Place &place : list.saved) {
        out.append(QJsonObject{{QStringLiteral("name"), place.name},
                               {QStringLiteral("latitude"), place.position.latitude},
                               {QStringLiteral("longitude"), place.position.longitude},
                               {QStringLiteral("current"), list.current == place.id},
                               {QStringLiteral("kind"), QStringLiteral("saved")}});
    }
    return {{QStringLiteral("places"), out}};
}

} // namespace sorvel::places
