// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/DetailPopups.h"

#include "core/Log.h"
#include "views/ChartDialog.h"
#include "views/HealthPanel.h"
#include "views/IndexDetailDialog.h"

#include <QAbstractButton>
#include <QPointer>

namespace sorvel {

DetailPopups::DetailPopups(Dashboard &dashboard, const HealthPanel &health, std::function<QString()> placeName, QObject *parent)
    : QObject(parent)
    , m_dashboard(dashboard)
    , m_health(health)
    , m_placeName(std::move(placeName))
{
    for (QAbstractButton *button : m_health.detailButtons().keys())
        connect(button, &QAbstractButton::clicked, this, [this, button] { open(button); });
}

void DetailPopups::addChart(QAbstractButton *button, Dashboard::ChartKind kind)
{
    m_charts.insert(button, kind);
    connect(button, &QAbstractButton::clicked, this, [this, button] { open(button); });
}

void DetailPopups::open(QWidget *sender)
{
    auto *button = qobject_cast<QAbstractButton *>(sender);
    const auto row = m_health.detailButtons().constFind(button);
    const auto chart = m_charts.constFind(button);
    if (!button || (row == m_health.detailButtons().cend() && chart == m_charts.cend())) {
        SV_ERROR("[PopOverViewController] Error, Invaild NSButton Tag.");
        return;
    }
    if (row != m_health.detailButtons().cend()) {
        auto *info = new IndexDetailDialog;
        Screen::presentNextTo(sender, info, [id = *row, info](Screen *) { info->setAdditionInformation(id); });
        return;
    }
    auto *dialog = new ChartDialog;
    QPointer<DetailPopups> self(this);
    Screen::presentNextTo(sender, dialog, [self, dialog, kind = *chart](Screen *) {
        if (self)
            dialog->showChart(self->m_dashboard.chart(kind), kind, ChartDialog::aboutOf(self->m_dashboard, self->m_placeName(), kind));
    });
}

} // namespace sorvel
