// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dashboard/Dashboard.h"

#include <QHash>
#include <QObject>

#include <functional>

class QAbstractButton;
class QWidget;

namespace sorvel {

class HealthPanel;

// The buttons that open a detail next to them: a health row's explanation of its levels, or a
// chart (the heavy metals, the air, the weather forecast) with what it is about.
class DetailPopups : public QObject
{
    Q_OBJECT
public:
    // `placeName`: the current place's name for a chart's caption (empty: the location service's).
    DetailPopups(Dashboard &dashboard, const HealthPanel &health, std::function<QString()> placeName, QObject *parent = nullptr);

    void addChart(QAbstractButton *button, Dashboard::ChartKind kind);
    const QHash<QAbstractButton *, Dashboard::ChartKind> &charts() const { return m_charts; }
    // Opens the detail of `sender` (one of the buttons), next to it; anything else is an error line.
    void open(QWidget *sender);

private:
    Dashboard &m_dashboard;
    const HealthPanel &m_health;
    std::function<QString()> m_placeName;
    QHash<QAbstractButton *, Dashboard::ChartKind> m_charts;
};

} // namespace sorvel
