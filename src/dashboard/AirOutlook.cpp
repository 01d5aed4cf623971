// SPDX-License-Identifier: GPL-3.0-or-later
#include "dashboard/AirOutlook.h"

#include "dashboard/RequestRhythm.h"

#include "core/Clock.h"

#include "dashboard/Levels.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QTimeZone>

#include <algorithm>

namespace sorvel::outlook {

namespace {

QJsonObject gradesJson(const QHash<QString, QString> &grades)
{
    QJsonObject out;
    for (auto it = grades.begin(); it != grades.end(); ++it)
        out.insert(it.key(), it.value());
    return out;
}

QHash<QString, QString> gradesFrom(const QJsonValue &value)
{
    QHash<QString, QString> out;
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.value().isString())
            out.insert(it.key(), it.value().toString());
    }
    return out;
}

// A year's advisories as one request returns them (a few dozen in a bad spring): what is kept.
constexpr qsizetype kKeptAdvisories = 100;

QString textOf(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1String(key)).toString();
}

} // namespace

QJsonObject outlookToJson(const AirOutlook &outlook)
{
    QJsonObject daily;
    for (auto it = outlook.daily.begin(); it != outlook.daily.end(); ++it) {
        QJsonArray days;
        for (const forecast::DayForecast &day : it.value())
            days.append(QJsonObject{{QStringLiteral("day"), day.day.toString(Qt::ISODate)},
                                    {QStringLiteral("issuedAt"), day.issuedAt.toUTC().toString(Qt::ISODate)},
                                    {QStringLiteral("issued"), day.issued},
                                    {QStringLiteral("overall"), day.overall},
                                    {QStringLiteral("cause"), day.cause},
                                    {QStringLiteral("grades"), gradesJson(day.grades)}});
        daily.insert(forecast::code(it.key()), days);
    }
    QJsonArray weekly;
    for (const forecast::WeekDay &day : outlook.weekly)
        weekly.append(QJsonObject{{QStringLiteral("day"), day.day.toString(Qt::ISODate)},
                                  {QStringLiteral("issuedOn"), day.issuedOn.toString(Qt::ISODate)},
                                  {QStringLiteral("confidence"), day.confidence},
                                  {QStringLiteral("grades"), gradesJson(day.grades)}});
    QJsonArray advisories;
    for (const forecast::AlarmItem &a : outlook.advisories.first(std::min(outlook.advisories.size(), kKeptAdvisories)))
        advisories.append(QJsonObject{{QStringLiteral("districtName"), a.districtName}, {QStringLiteral("moveName"), a.moveName},
                                      {QStringLiteral("itemCode"), a.itemCode},         {QStringLiteral("issueGbn"), a.issueGbn},
                                      {QStringLiteral("issueDate"), a.issueDate},       {QStringLiteral("issueTime"), a.issueTime},
                                      {QStringLiteral("issueVal"), a.issueVal},         {QStringLiteral("clearDate"), a.clearDate},
                                      {QStringLiteral("clearTime"), a.clearTime}});
    QJsonObject out{{QStringLiteral("daily"), daily}, {QStringLiteral("weekly"), weekly}, {QStringLiteral("advisories"), advisories}};
    return out;
}

AirOutlook outlookFromJson(const QJsonObject &json)
{
    AirOutlook out;
    const QJsonObject daily = json.value(QLatin1String("daily")).toObject();
    for (auto it = daily.begin(); it != daily.end(); ++it) {
        const auto pollutant = forecast::pollutantOf(it.key());
        if (!pollutant)
            continue;
        QList<forecast::DayForecast> days;
        for (const QJsonValue &value : it.value().toArray()) {
            const QJsonObject o = value.toObject();
            const QDate day = QDate::fromString(textOf(o, "day"), Qt::ISODate);
            if (!day.isValid())
                continue;
            days.append({day, QDateTime::fromString(textOf(o, "issuedAt"), Qt::ISODate), textOf(o, "issued"), textOf(o, "overall"),
                         textOf(o, "cause"), gradesFrom(o.value(QLatin1String("grades")))});
        }
        out.daily.insert(*pollutant, days);
    }
    for (const QJsonValue &value : json.value(QLatin1String("weekly")).toArray()) {
        const QJsonObject o = value.toObject();
        const QDate day = QDate::fromString(textOf(o, "day"), Qt::ISODate);
        if (day.isValid())
            out.weekly.append({day, QDate::fromString(textOf(o, "issuedOn"), Qt::ISODate), gradesFrom(o.value(QLatin1String("grades"))),
                               textOf(o, "confidence")});
    }
    for (const QJsonValue &value : json.value(QLatin1String("advisories")).toArray()) {
        const QJsonObject o = value.toObject();
        forecast::AlarmItem a;
        a.districtName = textOf(o, "districtName");
        a.moveName = textOf(o, "moveName");
        a.itemCode = textOf(o, "itemCode");
        a.issueGbn = textOf(o, "issueGbn");
        a.issueDate = textOf(o, "issueDate");
        a.issueTime = textOf(o, "issueTime");
        a.issueVal = textOf(o, "issueVal");
        a.clearDate = textOf(o, "clearDate");
        a.clearTime = textOf(o, "clearTime");
        if (!a.districtName.isEmpty() && out.advisories.size() < kKeptAdvisories)
            out.advisories.append(a);
    }
    return out;
}

bool dailyForecastDue(const QDateTime &last, const QDateTime &now)
{
    return rhythm::isDue(rhythm::DataSet::AirForecast, last, now);
}

bool weeklyForecastDue(const QDateTime &last, const QDateTime &now)
{
    return rhythm::isDue(rhythm::DataSet::WeeklyForecast, last, now);
}

QString pollutantCaption(forecast::Pollutant pollutant)
{
    switch (pollutant) {
    case forecast::Pollutant::PM10: return QCoreApplication::translate("AirOutlook", "미세먼지");
    case forecast::Pollutant::PM25: return QCoreApplication::translate("AirOutlook", "초미세먼지");
    case forecast::Pollutant::O3: return QCoreApplication::translate("AirOutlook", "오존");
    }
    return {};
}

int forecastGradeLevel(const QString &grade)
{
    // The service's word, or the same grade as the dashboard says it (in its language).
    static const char *const words[] = {"좋음", "보통", "나쁨", "매우나쁨"};
    for (int level = 1; level <= 4; ++level) {
        if (grade == QString::fromUtf8(words[level - 1]) || levels::gradeName(level) == grade)
            return level;
    }
    return 0;
}

DotImage forecastGradeDot(const QString &grade)
{
    return levels::gradeDot(forecastGradeLevel(grade));
}

QList<ForecastLine> forecastLines(const AirOutlook &outlook, const ForecastRegion &region, const QDate &today)
{
    static const char *const labels[] = {QT_TRANSLATE_NOOP("AirOutlook", "오늘"), QT_TRANSLATE_NOOP("AirOutlook", "내일"), QT_TRANSLATE_NOOP("AirOutlook", "모레")};
    QList<ForecastLine> out;
    for (const forecast::Pollutant pollutant : forecast::kPollutants) {
        const auto it = outlook.daily.constFind(pollutant);
        if (it == outlook.daily.constEnd() || !forecast::inSeason(pollutant, today))
            continue;
        ForecastLine line{pollutant, pollutantCaption(pollutant), {}, {}, {}, {}};
        QDateTime newestIssue;
        for (int offset = 0; offset < 3; ++offset) {
            const QDate day = today.addDays(offset);
            const auto found = std::find_if(it->begin(), it->end(), [&day](const forecast::DayForecast &f) { return f.day == day; });
            if (found == it->end())
                continue;
            const QString grade = found->grades.value(region.daily);
            // A grade Sorvel knows in the dashboard's language; any other word as the service wrote it.
            const int level = forecastGradeLevel(grade);
            const QString shown = grade.isEmpty() ? QStringLiteral("-") : level > 0 ? levels::gradeName(level) : grade;
            line.days.append({day, QCoreApplication::translate("AirOutlook", labels[offset]), shown, forecastGradeDot(grade)});
            if (!newestIssue.isValid() || (found->issuedAt.isValid() && found->issuedAt >= newestIssue)) {
                newestIssue = found->issuedAt;
                line.issuedAt = found->issuedAt;
                line.overall = found->overall;
                line.issued = found->issuedAt.isValid() ? found->issuedAt.toTimeZone(Clock::seoulZone()).toString(QCoreApplication::translate("AirOutlook", "MM-dd H시 발표")) : found->issued;
            }
        }
        if (!line.days.isEmpty())
            out.append(line);
    }
    return out;
}

QString tomorrowText(const QList<ForecastLine> &lines)
{
    QStringList parts;
    for (const ForecastLine &line : lines) {
        if (line.pollutant == forecast::Pollutant::O3)
            continue;
        for (const ForecastDay &day : line.days) {
            if (day.label == QCoreApplication::translate("AirOutlook", "내일") && day.grade != QLatin1String("-"))
                parts << line.caption + QLatin1Char(' ') + day.grade;
        }
    }
    return parts.isEmpty() ? QString() : QCoreApplication::translate("AirOutlook", "내일 ") + parts.join(QStringLiteral(" · "));
}

QList<WeekDay> weekDays(const AirOutlook &outlook, const ForecastRegion &region, const QDate &today)
{
    QList<WeekDay> days;
    for (const forecast::WeekDay &day : outlook.weekly) {
        if (day.day <= today.addDays(2))
            continue; // the daily forecast tells those
        // The weekly forecast's two words in the dashboard's language; any other as written.
        const QString grade = day.grades.value(region.weekly);
        WeekDay shown{day.day, grade.isEmpty() ? QStringLiteral("-") : grade, std::nullopt};
        if (grade == QStringLiteral("낮음"))
            shown = {day.day, QCoreApplication::translate("AirOutlook", "낮음"), false};
        else if (grade == QStringLiteral("높음"))
            shown = {day.day, QCoreApplication::translate("AirOutlook", "높음"), true};
        days << shown;
    }
    return days;
}

QString weekText(const AirOutlook &outlook, const ForecastRegion &region, const QDate &today)
{
    QStringList parts;
    for (const WeekDay &day : weekDays(outlook, region, today))
        parts << day.day.toString(QStringLiteral("MM-dd")) + QLatin1Char(' ') + day.text;
    return parts.join(QStringLiteral(" · "));
}

QList<forecast::AlarmItem> advisoriesInForce(const AirOutlook &outlook, const ForecastRegion &region)
{
    QList<forecast::AlarmItem> out;
    for (const forecast::AlarmItem &item : outlook.advisories) {
        if (item.inForce() && item.districtName.trimmed() == region.district)
            out.append(item);
    }
    std::sort(out.begin(), out.end(), [](const forecast::AlarmItem &a, const forecast::AlarmItem &b) {
        return std::pair(a.issueDate, a.issueTime) > std::pair(b.issueDate, b.issueTime);
    });
    return out;
}

QString advisoryWhat(const forecast::AlarmItem &advisory)
{
    const auto pollutant = forecast::pollutantOf(advisory.itemCode);
    // The two levels Sorvel knows in the dashboard's language; any other as the service wrote it.
    const QString level = advisory.issueGbn.trimmed();
    const QString levelText = level == QStringLiteral("주의보") ? QCoreApplication::translate("AirOutlook", "주의보")
                              : level == QStringLiteral("경보") ? QCoreApplication::translate("AirOutlook", "경보")
                                                                : level;
    return (pollutant ? pollutantCaption(*pollutant) : advisory.itemCode.trimmed()) + QLatin1Char(' ') + levelText;
}

QString advisoryText(const forecast::AlarmItem &advisory, const QDate &today)
{
    const QString what = advisoryWhat(advisory);
    const QDate began = QDate::fromString(advisory.issueDate.trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
    QString since = advisory.issueTime.trimmed();
    if (began.isValid() && began != today)
        since = began.toString(QStringLiteral("MM-dd ")) + since;
    return what + QCoreApplication::translate("AirOutlook", " 발령 중 · ") + regionText(advisory.districtName) + (since.trimmed().isEmpty() ? QString() : QStringLiteral(" · ") + QCoreApplication::translate("AirOutlook", "%1부터").arg(since.trimmed()));
}

} // namespace sorvel::outlook
