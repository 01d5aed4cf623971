// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dashboard/DashboardModel.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

class QLabel;

namespace sorvel {

class HealthPanel;

// The model's text and dot outlets (DashboardModel) bound to the labels that show them, each
// with its section: a text as the model has it ("–" before it has one; a long address cut to
// the width there is, the whole of it as the tooltip), seen unless the model or its section
// hides it; a dot as a status icon, or a health day's level in its scale's colours.
class OutletViews : public QObject
{
    Q_OBJECT
public:
    OutletViews(const DashboardModel &model, const HealthPanel &health, QObject *parent = nullptr);

    void bind(const QString &outlet, QLabel *view, Section section);
    // The label's text is cut to its width from now on.
    void elide(QLabel *label);
    std::optional<Section> section(const QString &outlet) const;

    // Shows the outlet's text; `sectionHidden`: its section hides its values now.
    void showText(const QString &outlet, bool sectionHidden);
    void showDot(const QString &outlet);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setElidedText(QLabel *label, const QString &text);

    struct Bound {
        QLabel *view = nullptr;
        Section section = Section::Address;
    };
    const DashboardModel &m_model;
    const HealthPanel &m_health;
    QHash<QString, Bound> m_views;
    QSet<QLabel *> m_elided;
};

} // namespace sorvel
