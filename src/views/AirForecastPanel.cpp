// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/AirForecastPanel.h"

#include "core/Clock.h"
#include "core/DateText.h"
#include "dashboard/Dashboard.h"
#include "dashboard/PlaceReads.h"
#include "dashboard/StatusTexts.h"
#include "views/StatusDotIcon.h"
#include "views/Screen.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>

namespace sorvel {

AirForecastPanel::AirForecastPanel(const Dashboard &dashboard, QWidget *parent)
    : QWidget(parent)
    , m_dashboard(dashboard)
{
    setObjectName(QStringLiteral("airForecastPanel"));
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 2);
    m_grid->setHorizontalSpacing(10);
    m_grid->setVerticalSpacing(2);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}

void AirForecastPanel::updatePanel(bool guideShown)
{
    // The forecast lines, rebuilt: a handful of labels.
    while (QLayoutItem *item = m_grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const auto addLabel = [this](const QString &text, int row, int column, int span = 1) {
        auto *label = new QLabel(text, this);
        label->setTextFormat(Qt::PlainText);
        m_grid->addWidget(label, row, column, 1, span);
        return label;
    };
    const auto region = reads::forecastRegion(m_dashboard.place());
    const QList<outlook::ForecastLine> lines = reads::forecastLines(m_dashboard.place());
    int row = 0;
    QLabel *title = addLabel(QCoreApplication::translate("DashboardWindow", "예보") + (region ? QStringLiteral(" · ") + outlook::regionText(region->daily) : QString())
                                 + (lines.isEmpty() ? QString() : QStringLiteral(" · ") + lines.first().issued),
                             row++, 0, -1);
    title->setForegroundRole(QPalette::PlaceholderText);
    if (!region)
        addLabel(status::noForecastRegion(), row++, 0, -1)->setWordWrap(true);
    // Why there are no days: nothing of today on has come (a failure says its own reason below).
    const QStringList reasons = reads::outlookReasons(m_dashboard.model());
    if (region && reasons.isEmpty() && reads::noForecastYet(m_dashboard.place()))
        addLabel(status::noForecastYet(), row++, 0, -1)->setWordWrap(true);
    for (const outlook::ForecastLine &line : lines) {
        QLabel *caption = addLabel(line.caption, row, 0);
        caption->setToolTip(Screen::plainToolTip(line.overall));
        int column = 1;
        for (const outlook::ForecastDay &day : line.days) {
            auto *dot = new QLabel(this);
            if (day.dot) {
                dot->setPixmap(dotIcon(*day.dot, DotScale::AirGrade).pixmap(QSize(14, 14), devicePixelRatioF()));
                // Said in words: "내일 미세먼지: 나쁨", the legend as plain text.
                dot->setAccessibleName(QCoreApplication::translate("DashboardWindow", "%1 %2: %3").arg(day.label, line.caption, day.grade));
                dot->setAccessibleDescription(airGradeLegend());
            }
            dot->setToolTip(Screen::plainToolTip(airGradeLegend()));
            m_grid->addWidget(dot, row, column++);
            addLabel(day.label + QLatin1Char(' ') + day.grade, row, column++)->setToolTip(Screen::plainToolTip(line.overall));
        }
        ++row;
    }
    if (const QString week = reads::forecastWeekText(m_dashboard.place()); !week.isEmpty())
        addLabel(QCoreApplication::translate("DashboardWindow", "주간 초미세먼지  ") + week, row++, 0, -1);
    // Why a part is missing: each reason once.
    if (!reasons.isEmpty()) {
        QLabel *why = addLabel(reasons.join(QLatin1Char('\n')), row++, 0, -1);
        why->setWordWrap(true);
        why->setStyleSheet(QStringLiteral("QLabel { color: #c0392b; }"));
    }
    m_grid->setColumnStretch(7, 1);
    setVisible(!guideShown && (row > 1 || !region));
}

} // namespace sorvel
