// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/HealthPanel.h"
#include "dashboard/PlaceReads.h"

#include "core/Clock.h"
#include "dashboard/Dashboard.h"
#include "dashboard/StatusTexts.h"
#include "views/StatusDotIcon.h"
#include "views/Screen.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

namespace sorvel {

HealthPanel::HealthPanel(const Dashboard &dashboard, QWidget *box, QGridLayout *grid, const QHash<QString, QLabel *> &captions)
    : QObject(box)
    , m_dashboard(dashboard)
{
    // Each row, then under it the line that says why its index failed.
    int gridRow = 0;
    for (const HealthRow &row : healthRows()) {
        RowView view = buildRow(row, box, captions.value(row.prefix));
        for (int column = 0; column < view.cells.size(); ++column) {
            grid->removeWidget(view.cells[column]);
            grid->addWidget(view.cells[column], gridRow, column);
        }
        grid->addWidget(view.reason, gridRow + 1, 1, 1, -1);
        gridRow += 2;
        m_rows.insert(row.prefix, view);
    }
}

HealthPanel::RowView HealthPanel::buildRow(const HealthRow &row, QWidget *box, QLabel *caption)
{
    RowView view;
    view.caption = caption;
    if (!view.caption) {
        view.caption = new QLabel(row.caption, box);
        view.caption->setObjectName(row.prefix + QStringLiteral("Caption"));
        view.caption->setForegroundRole(QPalette::PlaceholderText);
    }
    view.cells << view.caption;
    for (const HealthDay day : kHealthDays) {
        for (const HealthPart part : {HealthPart::Dot, HealthPart::Text}) {
            const QString name = row.outlet(day, part);
            auto *label = new QLabel(box);
            label->setObjectName(name);
            m_outlets.insert(name, label);
            if (part == HealthPart::Dot)
                label->setFixedSize(16, 16);
            else
                view.labels << label;
            view.cells << label;
        }
    }
    view.info = new QToolButton(box);
    view.info->setObjectName(row.prefix + QStringLiteral("InfoButton"));
    //: The button beside a health row that opens the explanation of its levels.
    view.info->setText(QCoreApplication::translate("DashboardWindow", "설명"));
    view.info->setToolTip(row.caption + QCoreApplication::translate("DashboardWindow", " 단계별 설명"));
    m_detailButtons.insert(view.info, row.id);
    view.cells << view.info;
    view.reason = new QLabel(box);
    view.reason->setObjectName(row.prefix + QStringLiteral("ReasonLabel"));
    view.reason->setWordWrap(true);
    view.reason->setStyleSheet(QStringLiteral("QLabel { color: #c0392b; }"));
    view.reason->hide();
    return view;
}

void HealthPanel::updateRows(bool sectionHidden, bool sectionDimmed)
{
    const DashboardModel &model = m_dashboard.model();
    const QDateTime now = Clock::nowUtc();
    const QString shared = lines().sharedReason;
    for (const HealthRow &row : healthRows()) {
        const RowView &view = m_rows[row.prefix];
        const auto today = model.label(row.outlet(HealthDay::Today, HealthPart::Text));
        // Hidden by the settings, out of season, or the whole section has nothing to show.
        const bool shown = !today.hidden && !sectionHidden;
        for (QWidget *cell : view.cells)
            cell->setVisible(shown);
        const DashboardModel::SectionState state = model.row(Row::health(row.id));
        const bool saidOnce = state.failure && !shared.isEmpty() && state.failure->reason == shared;
        const QString line = saidOnce ? QString() : status::sectionLine(state, now);
        view.reason->setText(line);
        view.reason->setToolTip(Screen::plainToolTip(state.failure ? state.failure->service + QStringLiteral(" · ") + state.failure->message : QString()));
        view.reason->setVisible(shown && !line.isEmpty());
        // Old values of a row whose last attempt failed are shown greyed, as a section's are.
        const bool dimmed = (state.stale() && state.updatedAt.isValid()) || sectionDimmed;
        for (QLabel *label : view.labels)
            label->setEnabled(!dimmed);
    }
}

bool HealthPanel::showLevelDot(const QString &outlet, QLabel *view) const
{
    for (const HealthRow &row : healthRows()) {
        for (const HealthDay day : kHealthDays) {
            if (row.outlet(day, HealthPart::Dot) != outlet)
                continue;
            const int step = reads::healthStep(m_dashboard.place(), m_dashboard.model(), row, day);
            if (step < 0)
                return false;
            view->setPixmap(stepIcon(row.colours, step).pixmap(QSize(16, 16), view->devicePixelRatioF()));
            view->setToolTip(Screen::plainToolTip(scaleLegend(row.colours, row.levelNames())));
            // Said in words: "식중독지수 오늘: 경고", the legend as plain text.
            view->setAccessibleName(QCoreApplication::translate("DashboardWindow", "%1 %2: %3")
                                        .arg(row.shortCaption, healthDayPrefix(day).trimmed().remove(QLatin1Char('[')).remove(QLatin1Char(']')),
                                             row.levelNames().value(step)));
            view->setAccessibleDescription(scaleLegend(row.colours, row.levelNames()));
            return true;
        }
    }
    return false;
}

HealthPanel::Lines HealthPanel::lines() const
{
    const DashboardModel &model = m_dashboard.model();
    const QDateTime now = Clock::nowUtc();
    const DashboardModel::SectionState section = model.section(Section::Health);
    if (section.failure)
        return {status::sectionLine(section, now), section.failure->reason};
    // The rows shown that failed, by reason, in the table's order.
    QList<const HealthRow *> shown;
    QHash<QString, QList<const HealthRow *>> byReason;
    QString shared;
    for (const HealthRow &row : healthRows()) {
        if (model.label(row.outlet(HealthDay::Today, HealthPart::Text)).hidden)
            continue;
        shown << &row;
        const DashboardModel::SectionState state = model.row(Row::health(row.id));
        if (!state.failure)
            continue;
        QList<const HealthRow *> &rows = byReason[state.failure->reason];
        rows << &row;
        if (rows.size() >= 2 && (shared.isEmpty() || rows.size() > byReason.value(shared).size()))
            shared = state.failure->reason;
    }
    if (shared.isEmpty())
        return {};
    const QList<const HealthRow *> &failed = byReason.value(shared);
    const QString line = status::sectionLine(model.row(Row::health(failed.first()->id)), now);
    if (failed.size() == shown.size())
        return {line, shared};
    // Some rows failed alike, others did not: the line names them.
    QStringList captions;
    for (const HealthRow *row : failed)
        captions << row->shortCaption;
    return {captions.join(QStringLiteral(", ")) + QStringLiteral(": ") + line, shared};
}

} // namespace sorvel
