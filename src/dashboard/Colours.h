// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dashboard/StatusDot.h"

#include <QList>
#include <QString>

#include <optional>

// One colour language for every output: the steps of each dot scale (DotScale, in StatusDot.h)
// with their colour, the colour's name, its terminal colour and, for the air grades, the
// grade's word and its names in the JSON and the waybar classes. The dashboard's and the tray's
// dots, `--once` (words and ANSI colours), the waybar line and the JSON snapshot all read here.
namespace sorvel::colours {

// A step of a scale, from the lowest.
struct Step {
    unsigned rgb;           // 0x1e88e5
    const char *colourName; // in the "StatusDotIcon" context: "파랑"
    const char *ansi;       // the SGR colour: "34"
};

// The four air grades (and the four-step indices coloured like them), best first.
enum class Grade { Good, Moderate, Bad, VeryBad };
struct GradeNames {
    const char *key;      // the JSON's: "good", "moderate", "bad", "veryBad"
    const char *cssClass; // the waybar's: "good", "moderate", "bad", "very-bad"
};

// The steps of a scale: the air grades' four (blue, green, yellow, red), the UV index's five
// (green, yellow, orange, red, violet), the status dots' four (green, yellow, red, and grey for
// the empty ring).
const QList<Step> &stepsOf(DotScale scale);
// The step a dot stands for in its scale: a grade dot's by Available, None, PartiallyAvailable,
// Unavailable from the lowest; a status dot's by its place in StatusDot.
int stepOf(StatusDot dot, DotScale scale);

const GradeNames &namesOf(Grade grade);
// "좋음" … "매우나쁨", translated.
QString wordOf(Grade grade);
// AirKorea's grades 1 to 4; nothing for any other number.
std::optional<Grade> gradeOfNumber(qint64 grade);
// A grade-scale dot's grade.
Grade gradeOfDot(StatusDot dot);
// A four-step scale's step (0 to 3) as a grade; nothing outside.
std::optional<Grade> gradeOfStep(int step);

// A dot's colour on a terminal: "\x1b[34m●\x1b[0m" (a ring for the empty status dot).
QString terminalDot(DotScale scale, int step);
// The colour's name, translated: "파랑".
QString colourNameOf(DotScale scale, int step);

} // namespace sorvel::colours
