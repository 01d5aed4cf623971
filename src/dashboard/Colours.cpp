// SPDX-License-Identifier: GPL-3.0-or-later
#include "dashboard/Colours.h"

#include <QCoreApplication>

namespace sorvel::colours {

const QList<Step> &stepsOf(DotScale scale)
{
    // The air grades as Korean air apps draw them; the WHO's UV index colours; the status dots.
    static const QList<Step> air{{0x1e88e5, QT_TRANSLATE_NOOP("StatusDotIcon", "파랑"), "34"},
                                 {0x2eb84f, QT_TRANSLATE_NOOP("StatusDotIcon", "초록"), "32"},
                                 {0xf5b800, QT_TRANSLATE_NOOP("StatusDotIcon", "노랑"), "33"},
                                 {0xe53935, QT_TRANSLATE_NOOP("StatusDotIcon", "빨강"), "31"}};
    static const QList<Step> uv{{0x3ea72d, QT_TRANSLATE_NOOP("StatusDotIcon", "초록"), "32"},
                                {0xf2d000, QT_TRANSLATE_NOOP("StatusDotIcon", "노랑"), "33"},
                                {0xf18b00, QT_TRANSLATE_NOOP("StatusDotIcon", "주황"), "38;5;208"},
                                {0xe53935, QT_TRANSLATE_NOOP("StatusDotIcon", "빨강"), "31"},
                                {0x7b4fc4, QT_TRANSLATE_NOOP("StatusDotIcon", "보라"), "35"}};
    static const QList<Step> status{{0x2eb84f, QT_TRANSLATE_NOOP("StatusDotIcon", "초록"), "32"},
                                    {0xf5b800, QT_TRANSLATE_NOOP("StatusDotIcon", "노랑"), "33"},
                                    {0xe53935, QT_TRANSLATE_NOOP("StatusDotIcon", "빨강"), "31"},
                                    {0x8e939a, QT_TRANSLATE_NOOP("StatusDotIcon", "빈 점"), "90"}};
    switch (scale) {
    case DotScale::AirGrade: return air;
    case DotScale::Hazard: return uv;
    case DotScale::Status: break;
    }
    return status;
}

int stepOf(StatusDot dot, DotScale scale)
{
    if (scale == DotScale::Status)
        return int(dot);
    return int(gradeOfDot(dot));
}

const GradeNames &namesOf(Grade grade)
{
    static const GradeNames names[] = {{"good", "good"}, {"moderate", "moderate"}, {"bad", "bad"}, {"veryBad", "very-bad"}};
    return names[int(grade)];
}

QString wordOf(Grade grade)
{
    switch (grade) {
    //: The air quality grades of Korea's integrated index, best to worst: Good, Moderate, Unhealthy, Very unhealthy.
    case Grade::Good: return QCoreApplication::translate("Levels", "좋음");
    case Grade::Moderate: return QCoreApplication::translate("Levels", "보통");
    case Grade::Bad: return QCoreApplication::translate("Levels", "나쁨");
    case Grade::VeryBad: return QCoreApplication::translate("Levels", "매우나쁨");
    }
    return {};
}

std::optional<Grade> gradeOfNumber(qint64 grade)
{
    return grade >= 1 && grade <= 4 ? std::optional(Grade(grade - 1)) : std::nullopt;
}

Grade gradeOfDot(StatusDot dot)
{
    switch (dot) {
    case StatusDot::Available: return Grade::Good;
    case StatusDot::None: return Grade::Moderate;
    case StatusDot::PartiallyAvailable: return Grade::Bad;
    case StatusDot::Unavailable: return Grade::VeryBad;
    }
    return Grade::Good;
}

std::optional<Grade> gradeOfStep(int step)
{
    return step >= 0 && step <= 3 ? std::optional(Grade(step)) : std::nullopt;
}

QString terminalDot(DotScale scale, int step)
{
    const QList<Step> &steps = stepsOf(scale);
    if (step < 0 || step >= steps.size())
        return QStringLiteral(" ");
    const bool ring = scale == DotScale::Status && step == int(StatusDot::None);
    return QStringLiteral("\x1b[%1m%2\x1b[0m").arg(QLatin1String(steps.at(step).ansi), ring ? QStringLiteral("○") : QStringLiteral("●"));
}

QString colourNameOf(DotScale scale, int step)
{
    const QList<Step> &steps = stepsOf(scale);
    return step >= 0 && step < steps.size() ? QCoreApplication::translate("StatusDotIcon", steps.at(step).colourName) : QString();
}

} // namespace sorvel::colours
