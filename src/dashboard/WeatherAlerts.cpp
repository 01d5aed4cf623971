// SPDX-License-Identifier: GPL-3.0-or-later
// What the weather tells the desktop: the warnings of the saved places, and rain on the way.
#include "dashboard/AlertPolicy.h"

#include "core/Clock.h"
#include "core/DateText.h"

#include <QCoreApplication>
#include <QSet>

#include <algorithm>

namespace sorvel {
namespace {

bool isWet(const weather::HourForecast &hour)
{
    return hour.rainType > 0 || hour.probability.value_or(0) >= AlertPolicy::kRainProbability;
}

// "비", "비/눈", "눈", "소나기": the spell's worst type; rain when only its probability says so.
QString rainWord(const QList<weather::HourForecast> &spell)
{
    int type = 0;
    for (const weather::HourForecast &hour : spell)
        type = std::max(type, hour.rainType);
    switch (type) {
    case 2: return QCoreApplication::translate("AlertPolicy", "비/눈");
    case 3: return QCoreApplication::translate("AlertPolicy", "눈");
    case 4: return QCoreApplication::translate("AlertPolicy", "소나기");
    default: return QCoreApplication::translate("AlertPolicy", "비");
    }
}

// The spell's highest probability, as the notice says it: " · 강수확률 70%"; empty when none is known.
QString probabilityText(const QList<weather::HourForecast> &spell)
{
    std::optional<int> highest;
    for (const weather::HourForecast &hour : spell) {
        if (hour.probability)
            highest = std::max(highest.value_or(0), *hour.probability);
    }
    return highest ? QCoreApplication::translate("AlertPolicy", " · 강수확률 %1%").arg(*highest) : QString();
}

// The wet hours from `first` on, while they last.
QList<weather::HourForecast> spellFrom(const QList<weather::HourForecast> &hours, qsizetype first)
{
    QList<weather::HourForecast> spell;
    for (qsizetype i = first; i < hours.size() && isWet(hours.at(i)); ++i)
        spell << hours.at(i);
    return spell;
}

// A notice's lines, as the banner lists them: the first few, then "외 N건" (never "외 1건" in
// place of the one line it stands for).
QString listed(const QStringList &lines)
{
    const qsizetype most = lines.size() == warnings::kAdvisoriesListed + 1 ? lines.size() : warnings::kAdvisoriesListed;
    QStringList shown = lines.first(std::min<qsizetype>(lines.size(), most));
    if (lines.size() > shown.size())
        shown << QCoreApplication::translate("AirOutlook", "외 %1건").arg(lines.size() - shown.size());
    return shown.join(QLatin1Char('\n'));
}

QString hourText(const QDateTime &at)
{
    return QCoreApplication::translate("AlertPolicy", "%1시부터").arg(formatDate(at, QStringLiteral("HH")));
}

} // namespace

QList<AlertPolicy::Alert> AlertPolicy::warningAlerts(const QList<PlaceWarnings> &places, const QDateTime &now, bool dashboardOpen)
{
    QStringList issued, lifted, advice;
    int level = 0;
    // What the shown place's banner says already: another saved place in the same zone (the
    // place just left, after a switch) is not told it again.
    QSet<QString> shownHere;
    for (const PlaceWarnings &place : places) {
        if (!place.placeName.isEmpty())
            continue;
        for (const warnings::Warning &warning : place.inForce)
            shownHere.insert(warning.identity);
        for (const warnings::Lifted &lift : place.lifted)
            shownHere.insert(lift.identity);
    }
    for (const PlaceWarnings &place : places) {
        const bool current = place.placeName.isEmpty();
        const QString where = current ? QString() : QStringLiteral(" · ") + place.placeName;
        for (const warnings::Warning &warning : place.inForce) {
            // Every announcement is remembered; only an issue or a raise to 경보 is told.
            if (!firstTime(QStringLiteral("warning|") + place.placeName + QLatin1Char('|') + warning.identity))
                continue;
            if ((warning.command != 1 && !warning.raised) || (current && dashboardOpen) || (!current && shownHere.contains(warning.identity)))
                continue;
            issued << warnings::warningText(warning) + where;
            if (const QString line = warnings::warningAdvice(warning.kind); !advice.contains(line))
                advice << line;
            level = std::max(level, warning.level == 1 ? 4 : 3);
        }
        for (const warnings::Lifted &lift : place.lifted) {
            if (!firstTime(QStringLiteral("lifted|") + place.placeName + QLatin1Char('|') + lift.identity))
                continue;
            if (!lift.announced.isValid() || lift.announced.secsTo(now) > qint64(kLiftedHours) * 3600 || (current && dashboardOpen)
                || (!current && shownHere.contains(lift.identity)))
                continue;
            lifted << QCoreApplication::translate("AlertPolicy", "%1 해제").arg(warnings::warningWhat(lift.kind, lift.level))
                          + (lift.area.isEmpty() ? QString() : QStringLiteral(" · ") + outlook::regionText(lift.area)) + where;
        }
    }
    QList<Alert> alerts;
    if (!issued.isEmpty()) {
        QString title = issued.first();
        if (issued.size() > 1)
            title = QCoreApplication::translate("AlertPolicy", "기상특보 %1건").arg(issued.size());
        // Each kind's own advice, once: the first two kinds' (the gravest, as listed), so that
        // the notice stays a few lines.
        alerts.append({QStringLiteral("warning"), level, title,
                       (issued.size() > 1 ? listed(issued) + QLatin1Char('\n') : QString())
                           + advice.first(std::min<qsizetype>(advice.size(), 2)).join(QLatin1Char('\n'))});
    }
    // The title says the first lifted; the body the others, or nothing (not the title again).
    if (!lifted.isEmpty())
        alerts.append({QStringLiteral("warning-lifted"), 2, lifted.first() + (lifted.size() > 1 ? QCoreApplication::translate("AlertPolicy", " 외 %1건").arg(lifted.size() - 1) : QString()),
                       lifted.size() > 1 ? listed(lifted) : QString()});
    return alerts;
}

std::optional<AlertPolicy::Alert> AlertPolicy::rainAlert(const QList<weather::HourForecast> &hours, const QDateTime &now)
{
    if (hours.isEmpty())
        return std::nullopt;
    const QDateTime horizon = now.addSecs(3 * 3600);
    const auto continues = [this](const QDateTime &start) {
        return m_rainToldEnd.isValid() && start >= m_rainToldStart.addSecs(-3 * 3600) && start <= m_rainToldEnd.addSecs(3 * 3600);
    };
    // Raining already: the spell goes on (a start during rain tells nothing).
    if (isWet(hours.first())) {
        const QList<weather::HourForecast> spell = spellFrom(hours, 0);
        if (!continues(hours.first().at))
            m_rainToldStart = hours.first().at;
        m_rainToldEnd = std::max(m_rainToldEnd, spell.last().at);
        return std::nullopt;
    }
    for (qsizetype i = 1; i < hours.size() && hours.at(i).at <= horizon; ++i) {
        if (!isWet(hours.at(i)))
            continue;
        const QList<weather::HourForecast> spell = spellFrom(hours, i);
        const QDateTime start = spell.first().at;
        if (continues(start)) {
            m_rainToldEnd = std::max(m_rainToldEnd, spell.last().at);
            return std::nullopt;
        }
        m_rainToldStart = start;
        m_rainToldEnd = spell.last().at;
        return Alert{QStringLiteral("rain"), 2,
                     hourText(start) + QLatin1Char(' ') + rainWord(spell) + probabilityText(spell)
                         + QCoreApplication::translate("AlertPolicy", " · 우산을 챙기세요"),
                     {}};
    }
    return std::nullopt;
}

QString AlertPolicy::tomorrowRainText(const QList<weather::HourForecast> &hours, const QDate &today)
{
    for (qsizetype i = 0; i < hours.size(); ++i) {
        if (hours.at(i).at.toTimeZone(Clock::seoulZone()).date() != today.addDays(1) || !isWet(hours.at(i)))
            continue;
        QList<weather::HourForecast> spell = spellFrom(hours, i);
        return QCoreApplication::translate("AlertPolicy", "내일 ") + hourText(spell.first().at) + QLatin1Char(' ') + rainWord(spell) + probabilityText(spell);
    }
    return {};
}

} // namespace sorvel
