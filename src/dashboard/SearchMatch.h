// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What the desktop's search (GNOME Shell's search providers, KRunner) finds in Sorvel: the
// places by name and what they know by topic ("미세먼지", "날씨", "비", "특보", "air", …), one
// matcher for both.
namespace sorvel::search {

// A place as the search tells it: its id, its name and what the dashboard last said of it.
struct PlaceSummary {
    QString id;
    QString name;
    QString air;     // "미세먼지 보통 40 · 초미세먼지 좋음 12"; empty when unknown
    int grade = 0;   // the worse fine-dust grade, 1 좋음 … 4 매우나쁨, 0 unknown
    QString weather; // "-1.9° 구름 조금"
    QString rain;    // "15시부터 비 · 강수확률 70%"; empty when dry
    QStringList alerts; // "기상특보 한파주의보", "지진 규모 4.1 · …", as the banner says them
};

enum class Topic { Summary, Air, Weather, Rain, Alerts };

struct Result {
    QString id;       // "<place id>|<topic>": what ActivateResult and Run are given back
    QString placeId;
    QString text;     // "집 · 미세먼지 보통 40 · -1.9° 구름 조금"
    int grade = 0;
    Topic topic = Topic::Summary;
    double relevance = 0.0; // 0 to 1
};

// The results for the terms (each term must name a place or a topic, else nothing): the places
// named (all of them when none is), each with the topics named (its summary when none is), the
// place shown first. At most `most` results.
QList<Result> match(const QStringList &terms, const QList<PlaceSummary> &places, int most = 10);
// The place a result id is of (empty for one that is not a result's).
QString placeOf(const QString &resultId);

} // namespace sorvel::search
