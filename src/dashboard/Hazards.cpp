// SPDX-License-Identifier: GPL-3.0-or-later
#include "dashboard/Hazards.h"

#include "core/Clock.h"
#include "core/Language.h"
#include "core/NumberText.h"
#include "dashboard/ForecastRegion.h"
#include "dashboard/RequestRhythm.h"
#include "services/JsonReader.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace sorvel::hazards {
namespace {

// The most kept of each, whatever a reply or a file holds.
constexpr qsizetype kMostKept = 100;

QJsonValue number(const std::optional<double> &value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

QString digitsOf(const QDateTime &at, bool seconds)
{
    return at.isValid() ? at.toTimeZone(Clock::seoulZone()).toString(seconds ? QStringLiteral("yyyyMMddHHmmss") : QStringLiteral("yyyyMMddHHmm")) : QString();
}

QJsonObject reportJson(const quakes::Report &r)
{
    return {{QStringLiteral("fcTp"), r.kind},           {QStringLiteral("tmFc"), digitsOf(r.reported, false)},
            {QStringLiteral("tmSeq"), r.sequence},      {QStringLiteral("tmEqk"), digitsOf(r.at, true)},
            {QStringLiteral("lat"), number(r.latitude)}, {QStringLiteral("lon"), number(r.longitude)},
            {QStringLiteral("loc"), r.location},        {QStringLiteral("mt"), number(r.magnitude)},
            {QStringLiteral("dep"), number(r.depthKm)}, {QStringLiteral("inT"), r.intensity},
            {QStringLiteral("rem"), r.remark},          {QStringLiteral("stnId"), r.stationId}};
}

QJsonObject bulletinJson(const typhoons::Bulletin &b)
{
    return {{QStringLiteral("typSeq"), b.number},          {QStringLiteral("tmFc"), digitsOf(b.issued, false)},
            {QStringLiteral("tmSeq"), b.sequence},         {QStringLiteral("typTm"), digitsOf(b.at, false)},
            {QStringLiteral("typLat"), b.latitude},        {QStringLiteral("typLon"), b.longitude},
            {QStringLiteral("typLoc"), b.location},        {QStringLiteral("typDir"), b.direction},
            {QStringLiteral("typSp"), number(b.speedKmh)}, {QStringLiteral("typPs"), number(b.pressure)},
            {QStringLiteral("typWs"), number(b.windSpeed)}, {QStringLiteral("typ15"), number(b.radius15Km)},
            {QStringLiteral("typ25"), number(b.radius25Km)}, {QStringLiteral("typName"), b.name},
            {QStringLiteral("typEn"), b.nameEn},           {QStringLiteral("rem"), b.remark}};
}

QJsonObject pointJson(const typhoons::TrackPoint &p)
{
    return {{QStringLiteral("tm"), digitsOf(p.at, false)}, {QStringLiteral("lat"), p.latitude},
            {QStringLiteral("lon"), p.longitude},          {QStringLiteral("ps"), number(p.pressure)},
            {QStringLiteral("ws"), number(p.windSpeed)},   {QStringLiteral("rad15"), number(p.radius15Km)},
            {QStringLiteral("radPr"), number(p.radiusLikelyKm)}};
}

// Each object of a list the clients' reader accepts; the others are left out.
template<class T> QList<T> readList(const QJsonValue &value)
{
    QList<T> out;
    for (const QJsonValue &item : value.toArray()) {
        if (out.size() >= kMostKept)
            break;
        json::Reader reader(item.toObject());
        T read;
        decode(reader, read);
        if (reader.ok())
            out.append(read);
    }
    return out;
}

std::optional<int> kilometres(const std::optional<Coordinate> &place, double latitude, double longitude)
{
    if (!place)
        return std::nullopt;
    return int(std::lround(rhythm::metresBetween(*place, Coordinate{latitude, longitude}) / 1000.0));
}

// The province's short name in the services' texts ("충청북도" → "충북").
QString provinceShortName(const QString &province)
{
    const auto region = outlook::forecastRegion(province, QString());
    return region ? region->district : QString();
}

int romanValue(const QString &numeral)
{
    static const QString unicode = QStringLiteral("ⅠⅡⅢⅣⅤⅥⅦⅧⅨⅩⅪⅫ");
    if (numeral.size() == 1 && unicode.contains(numeral))
        return int(unicode.indexOf(numeral)) + 1;
    // In plain letters: I, V, X.
    int total = 0, previous = 0;
    for (qsizetype i = numeral.size() - 1; i >= 0; --i) {
        const int v = numeral[i] == QLatin1Char('I') ? 1 : numeral[i] == QLatin1Char('V') ? 5 : numeral[i] == QLatin1Char('X') ? 10 : 0;
        if (v == 0)
            return 0;
        total += v < previous ? -v : v;
        previous = std::max(previous, v);
    }
    return total;
}

// "집에서 92 km", "여기서 92 km".
QString distanceFrom(const Where &where, int km)
{
    return where.name.isEmpty() ? QCoreApplication::translate("Hazards", "여기서 %1 km").arg(km)
                                : QCoreApplication::translate("Hazards", "%1에서 %2 km").arg(where.name).arg(km);
}

// A place name the services write with a tail that says nothing here: "… 지역", "… 부근 해상".
QString withoutTail(QString text)
{
    for (const char *tail : {" 부근 해상", " 부근 해역", " 부근 육상", " 부근", " 지역"}) {
        if (text.endsWith(QString::fromUtf8(tail)))
            return text.chopped(QString::fromUtf8(tail).size());
    }
    return text;
}

// A typhoon's heading as the service writes it (16 points, "북북동"), in the reader's language.
QString directionText(const QString &direction)
{
    static const char *const points[] = {
        QT_TRANSLATE_NOOP("Hazards", "북"),   QT_TRANSLATE_NOOP("Hazards", "북북동"), QT_TRANSLATE_NOOP("Hazards", "북동"),
        QT_TRANSLATE_NOOP("Hazards", "동북동"), QT_TRANSLATE_NOOP("Hazards", "동"),   QT_TRANSLATE_NOOP("Hazards", "동남동"),
        QT_TRANSLATE_NOOP("Hazards", "남동"), QT_TRANSLATE_NOOP("Hazards", "남남동"), QT_TRANSLATE_NOOP("Hazards", "남"),
        QT_TRANSLATE_NOOP("Hazards", "남남서"), QT_TRANSLATE_NOOP("Hazards", "남서"), QT_TRANSLATE_NOOP("Hazards", "서남서"),
        QT_TRANSLATE_NOOP("Hazards", "서"),   QT_TRANSLATE_NOOP("Hazards", "서북서"), QT_TRANSLATE_NOOP("Hazards", "북서"),
        QT_TRANSLATE_NOOP("Hazards", "북북서")};
    for (const char *point : points) {
        if (direction == QString::fromUtf8(point))
            return QCoreApplication::translate("Hazards", point);
    }
    return direction;
}

} // namespace

QJsonObject Kept::toJson() const
{
    QJsonArray q, t;
    for (const quakes::Report &report : quakes)
        q.append(reportJson(report));
    for (const typhoons::Bulletin &bulletin : typhoons)
        t.append(bulletinJson(bulletin));
    QJsonObject trackObject;
    for (auto it = tracks.cbegin(); it != tracks.cend(); ++it) {
        QJsonArray points;
        for (const typhoons::TrackPoint &point : *it)
            points.append(pointJson(point));
        trackObject.insert(QString::number(it.key()), points);
    }
    return {{QStringLiteral("earthquakes"), q}, {QStringLiteral("typhoons"), t}, {QStringLiteral("tracks"), trackObject}};
}

Kept Kept::fromJson(const QJsonObject &json)
{
    Kept kept;
    kept.quakes = readList<quakes::Report>(json.value(QLatin1String("earthquakes")));
    kept.typhoons = readList<typhoons::Bulletin>(json.value(QLatin1String("typhoons")));
    const QJsonObject tracks = json.value(QLatin1String("tracks")).toObject();
    for (const typhoons::Bulletin &bulletin : kept.typhoons) {
        const QJsonValue points = tracks.value(QString::number(bulletin.number));
        if (points.isArray())
            kept.tracks.insert(bulletin.number, readList<typhoons::TrackPoint>(points));
    }
    return kept;
}

QHash<QString, int> intensities(const QString &inT)
{
    // "최대진도 Ⅴ(충북),Ⅳ(경북),Ⅲ(강원,경기,대전)": a numeral, then the provinces it was felt in.
    static const QRegularExpression part(QStringLiteral("([ⅠⅡⅢⅣⅤⅥⅦⅧⅨⅩⅪⅫ]|[IVX]+)\\s*\\(([^)]*)\\)"));
    QHash<QString, int> out;
    for (auto it = part.globalMatch(inT.left(400)); it.hasNext();) {
        const auto match = it.next();
        const int value = romanValue(match.captured(1));
        for (const QString &name : match.captured(2).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString province = name.trimmed();
            if (value > out.value(province))
                out.insert(province, value);
        }
    }
    return out;
}

QuakeSeen seen(const quakes::Report &report, const Where &where)
{
    QuakeSeen out{report, std::nullopt, std::nullopt, false};
    if (report.latitude && report.longitude)
        out.distanceKm = kilometres(where.position, *report.latitude, *report.longitude);
    const QString province = provinceShortName(where.province);
    if (!province.isEmpty()) {
        if (const int level = intensities(report.intensity).value(province); level > 0)
            out.intensityHere = level;
    }
    if (report.isDomestic()) {
        out.relevant = (out.distanceKm && *out.distanceKm <= kQuakeNearKm) || out.intensityHere
                       || (report.magnitude && *report.magnitude >= kQuakeStrong - 1e-9);
    } else {
        out.relevant = !report.remark.contains(QStringLiteral("국내영향없음"));
    }
    return out;
}

bool isInForce(const typhoons::Bulletin &bulletin, const QDateTime &now)
{
    return bulletin.issued.isValid() && bulletin.issued.secsTo(now) <= kBulletinFreshSeconds;
}

TyphoonSeen seen(const typhoons::Bulletin &bulletin, const QList<typhoons::TrackPoint> &track, const Where &where)
{
    TyphoonSeen out;
    out.bulletin = bulletin;
    out.distanceKm = kilometres(where.position, bulletin.latitude, bulletin.longitude);
    if (!where.position || !out.distanceKm)
        return out;
    out.windsNow = bulletin.radius15Km && *out.distanceKm <= *bulletin.radius15Km;
    // The track from the bulletin's position on, each leg walked in short steps (straight in
    // latitude and longitude, as the service's maps draw it).
    QList<typhoons::TrackPoint> legs{{bulletin.at, bulletin.latitude, bulletin.longitude, bulletin.pressure, bulletin.windSpeed, bulletin.radius15Km, std::nullopt}};
    for (const typhoons::TrackPoint &point : track) {
        if (!bulletin.at.isValid() || point.at > bulletin.at)
            legs.append(point);
    }
    out.closest = Approach{bulletin.at, *out.distanceKm};
    constexpr int kSteps = 12;
    for (qsizetype i = 1; i < legs.size(); ++i) {
        const auto &a = legs.at(i - 1), &b = legs.at(i);
        for (int step = 1; step <= kSteps; ++step) {
            const double f = double(step) / kSteps;
            const Coordinate at{a.latitude + (b.latitude - a.latitude) * f, a.longitude + (b.longitude - a.longitude) * f};
            const int km = int(std::lround(rhythm::metresBetween(*where.position, at) / 1000.0));
            const qint64 secs = a.at.isValid() && b.at.isValid() ? qint64(std::lround(double(a.at.secsTo(b.at)) * f)) : 0;
            if (km < out.closest->distanceKm)
                out.closest = Approach{a.at.addSecs(secs), km};
            if (a.radius15Km && b.radius15Km && km <= *a.radius15Km + (*b.radius15Km - *a.radius15Km) * f)
                out.windsOnTrack = true;
        }
    }
    out.relevant = out.windsNow || out.windsOnTrack || out.closest->distanceKm < kTyphoonNearKm;
    return out;
}

QString quakeSource()
{
    return QCoreApplication::translate("Hazards", "기상청 지진정보 · 조기경보가 아닙니다");
}

QString quakeText(const QuakeSeen &quake, const Where &where, const QDate &today)
{
    const quakes::Report &r = quake.report;
    QStringList parts;
    parts << (r.magnitude ? QCoreApplication::translate("Hazards", "⚠ 지진 규모 %1").arg(fixedText(*r.magnitude, 1)) : QCoreApplication::translate("Hazards", "⚠ 지진"));
    if (!r.location.isEmpty())
        parts << withoutTail(r.location);
    const QDateTime at = r.at.toTimeZone(Clock::seoulZone());
    parts << at.toString(at.date() == today ? QStringLiteral("HH:mm") : QStringLiteral("MM-dd HH:mm"));
    if (quake.distanceKm)
        parts << distanceFrom(where, *quake.distanceKm);
    // The strongest intensity the report gives: its first part.
    if (const QString strongest = r.intensity.section(QLatin1Char(','), 0, 0).trimmed(); !strongest.isEmpty())
        parts << strongest;
    return parts.join(QStringLiteral(" · "));
}

QString typhoonText(const TyphoonSeen &typhoon, const Where &where)
{
    const typhoons::Bulletin &b = typhoon.bulletin;
    QStringList parts;
    // The name the service gives in the reader's language (its English one in English).
    const bool english = language::current() == language::Language::English;
    const QString name = (english && !b.nameEn.isEmpty()) || b.name.isEmpty() ? b.nameEn : b.name;
    parts << QCoreApplication::translate("Hazards", "🌀 태풍 제%1호 %2").arg(b.number).arg(name).trimmed();
    if (!b.location.isEmpty())
        parts << withoutTail(b.location);
    if (b.pressure)
        parts << QStringLiteral("%1 hPa").arg(fixedText(*b.pressure, 0));
    if (!b.direction.isEmpty() || b.speedKmh)
        parts << (directionText(b.direction) + (b.speedKmh ? QStringLiteral(" %1 km/h").arg(fixedText(*b.speedKmh, 0)) : QString())).trimmed();
    if (typhoon.closest) {
        const QDateTime at = typhoon.closest->at.toTimeZone(Clock::seoulZone());
        const QString when = QCoreApplication::translate("Hazards", "%1일 %2시").arg(at.date().day()).arg(at.time().hour(), 2, 10, QLatin1Char('0'));
        parts << (where.name.isEmpty() ? QCoreApplication::translate("Hazards", "여기에 가장 가까이: %1 %2 km").arg(when).arg(typhoon.closest->distanceKm)
                                       : QCoreApplication::translate("Hazards", "%1에 가장 가까이: %2 %3 km").arg(where.name, when).arg(typhoon.closest->distanceKm));
    }
    return parts.join(QStringLiteral(" · "));
}

namespace {

// A quake of the last hours (one ahead of the clock by more than a few minutes is not one yet).
bool isRecent(const quakes::Report &report, const QDateTime &now)
{
    const qint64 age = report.at.secsTo(now);
    return age >= -10 * 60 && age <= kQuakeShownHours * 3600;
}

} // namespace

QStringList alertLines(const Kept &kept, const Where &where, const QDateTime &now)
{
    QStringList out;
    const QDate today = now.toTimeZone(Clock::seoulZone()).date();
    for (const quakes::Report &report : kept.quakes) {
        if (!isRecent(report, now))
            continue;
        if (const QuakeSeen quake = seen(report, where); quake.relevant)
            out << quakeText(quake, where, today);
    }
    for (const typhoons::Bulletin &bulletin : kept.typhoons) {
        if (!isInForce(bulletin, now))
            continue;
        if (const TyphoonSeen typhoon = seen(bulletin, kept.tracks.value(bulletin.number), where); typhoon.relevant)
            out << typhoonText(typhoon, where);
    }
    return out;
}

bool hasQuakeInForce(const Kept &kept, const Where &where, const QDateTime &now)
{
    return std::any_of(kept.quakes.cbegin(), kept.quakes.cend(),
                       [&](const quakes::Report &r) { return isRecent(r, now) && seen(r, where).relevant; });
}

bool hasTyphoonInForce(const Kept &kept, const Where &where, const QDateTime &now)
{
    return std::any_of(kept.typhoons.cbegin(), kept.typhoons.cend(), [&](const typhoons::Bulletin &b) {
        return isInForce(b, now) && seen(b, kept.tracks.value(b.number), where).relevant;
    });
}

QJsonArray quakesJson(const Kept &kept, const Where &where, const QDate &today)
{
    QJsonArray out;
    for (const quakes::Report &report : kept.quakes) {
        const QuakeSeen quake = seen(report, where);
        out.append(QJsonObject{{QStringLiteral("time"), report.at.toTimeZone(Clock::seoulZone()).toString(Qt::ISODate)},
                               {QStringLiteral("magnitude"), number(report.magnitude)},
                               {QStringLiteral("location"), report.location},
                               {QStringLiteral("latitude"), number(report.latitude)},
                               {QStringLiteral("longitude"), number(report.longitude)},
                               {QStringLiteral("depthKm"), number(report.depthKm)},
                               {QStringLiteral("intensity"), report.intensity},
                               {QStringLiteral("domestic"), report.isDomestic()},
                               {QStringLiteral("distanceKm"), quake.distanceKm ? QJsonValue(*quake.distanceKm) : QJsonValue(QJsonValue::Null)},
                               {QStringLiteral("relevant"), quake.relevant},
                               {QStringLiteral("text"), quakeText(quake, where, today)}});
    }
    return out;
}

QJsonArray typhoonsJson(const Kept &kept, const Where &where)
{
    QJsonArray out;
    for (const typhoons::Bulletin &b : kept.typhoons) {
        const TyphoonSeen typhoon = seen(b, kept.tracks.value(b.number), where);
        const QJsonValue closest = typhoon.closest ? QJsonValue(QJsonObject{{QStringLiteral("time"), typhoon.closest->at.toTimeZone(Clock::seoulZone()).toString(Qt::ISODate)},
                                                                              {QStringLiteral("distanceKm"), typhoon.closest->distanceKm}})
                                                   : QJsonValue(QJsonValue::Null);
        out.append(QJsonObject{{QStringLiteral("number"), b.number},
                               {QStringLiteral("name"), b.name},
                               {QStringLiteral("nameEn"), b.nameEn},
                               {QStringLiteral("time"), b.at.toTimeZone(Clock::seoulZone()).toString(Qt::ISODate)},
                               {QStringLiteral("latitude"), b.latitude},
                               {QStringLiteral("longitude"), b.longitude},
                               {QStringLiteral("pressure"), number(b.pressure)},
                               {QStringLiteral("windSpeed"), number(b.windSpeed)},
                               {QStringLiteral("direction"), b.direction},
                               {QStringLiteral("speedKmh"), number(b.speedKmh)},
                               {QStringLiteral("radius15Km"), number(b.radius15Km)},
                               {QStringLiteral("distanceKm"), typhoon.distanceKm ? QJsonValue(*typhoon.distanceKm) : QJsonValue(QJsonValue::Null)},
                               {QStringLiteral("closest"), closest},
                               {QStringLiteral("text"), typhoonText(typhoon, where)}});
    }
    return out;
}

} // namespace sorvel::hazards
