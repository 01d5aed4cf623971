// SPDX-License-Identifier: GPL-3.0-or-later
#include "dashboard/SearchMatch.h"

#include <QCoreApplication>

namespace sorvel::search {
namespace {

// The words of each topic, in Korean and English: a term matches a word it begins (three
// letters at least for a Latin word, so that "a" finds nothing).
struct TopicWords {
    Topic topic;
    const char *key;
    std::initializer_list<const char *> words;
};

const TopicWords kTopics[] = {
    {Topic::Air, "air", {"미세먼지", "초미세먼지", "먼지", "대기", "공기", "air", "dust", "pm10", "pm2.5", "pm25", "fine dust"}},
    {Topic::Weather, "weather", {"날씨", "기온", "온도", "weather", "temperature"}},
    {Topic::Rain, "rain", {"비", "눈", "우산", "강수", "rain", "snow", "umbrella"}},
    {Topic::Alerts, "alerts", {"특보", "경보", "주의보", "지진", "태풍", "한파", "폭염", "warning", "alert", "earthquake", "typhoon"}},
};

std::optional<Topic> topicOf(const QString &term)
{
    const QString t = term.trimmed().toLower();
    const bool latin = !t.isEmpty() && t.at(0).unicode() < 0x80;
    if (t.isEmpty() || (latin && t.size() < 3))
        return std::nullopt;
    for (const TopicWords &topic : kTopics) {
        for (const char *word : topic.words) {
            if (QString::fromUtf8(word).startsWith(t))
                return topic.topic;
        }
    }
    return std::nullopt;
}

QString keyOf(Topic topic)
{
    for (const TopicWords &words : kTopics) {
        if (words.topic == topic)
            return QLatin1String(words.key);
    }
    return QStringLiteral("summary");
}

QString lineOf(const PlaceSummary &place, Topic topic)
{
    QStringList parts;
    switch (topic) {
    case Topic::Summary:
        parts << place.alerts.mid(0, 1) << place.air << place.weather;
        break;
    case Topic::Air: parts << place.air; break;
    case Topic::Weather: parts << place.weather; break;
    case Topic::Rain:
        parts << (place.rain.isEmpty() ? QCoreApplication::translate("Search", "비 소식 없음") : place.rain);
        break;
    case Topic::Alerts: parts << place.alerts.mid(0, 2); break;
    }
    parts.removeAll(QString());
    // A place asked for by name that has shown nothing yet: still one to go to.
    if (parts.isEmpty() && topic == Topic::Summary)
        parts << QCoreApplication::translate("Search", "이 장소 보기");
    if (parts.isEmpty())
        return {};
    return place.name + QStringLiteral(" · ") + parts.join(QStringLiteral(" · "));
}

} // namespace

QList<Result> match(const QStringList &terms, const QList<PlaceSummary> &places, int most)
{
    QList<Topic> topics;
    QList<const PlaceSummary *> named;
    for (const QString &term : terms) {
        const QString t = term.trimmed();
        if (t.isEmpty())
            continue;
        bool used = false;
        if (const auto topic = topicOf(t)) {
            if (!topics.contains(*topic))
                topics << *topic;
            used = true;
        }
        for (const PlaceSummary &place : places) {
            if (place.name.contains(t, Qt::CaseInsensitive)) {
                if (!named.contains(&place))
                    named << &place;
                used = true;
            }
        }
        // A word that is neither a place nor a topic: the search is not for Sorvel.
        if (!used)
            return {};
    }
    if (topics.isEmpty() && named.isEmpty())
        return {};
    if (named.isEmpty()) {
        for (const PlaceSummary &place : places)
            named << &place;
    }
    if (topics.isEmpty())
        topics << Topic::Summary;
    QList<Result> out;
    for (const PlaceSummary *place : named) {
        for (const Topic topic : topics) {
            const QString text = lineOf(*place, topic);
            if (text.isEmpty() || out.size() >= most)
                continue;
            out << Result{place->id + QLatin1Char('|') + keyOf(topic), place->id, text, place->grade, topic, 1.0 - 0.05 * out.size()};
        }
    }
    return out;
}

QString placeOf(const QString &resultId)
{
    return resultId.count(QLatin1Char('|')) == 1 ? resultId.section(QLatin1Char('|'), 0, 0) : QString();
}

} // namespace sorvel::search
