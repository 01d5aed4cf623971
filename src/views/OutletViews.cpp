// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/OutletViews.h"

#include "views/HealthPanel.h"
#include "views/Screen.h"
#include "views/StatusDotIcon.h"

#include <QEvent>
#include <QLabel>

namespace sorvel {

OutletViews::OutletViews(const DashboardModel &model, const HealthPanel &health, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_health(health)
{
}

void OutletViews::bind(const QString &outlet, QLabel *view, Section section)
{
    m_views.insert(outlet, Bound{view, section});
}

void OutletViews::elide(QLabel *label)
{
    label->setSizePolicy(QSizePolicy::Ignored, label->sizePolicy().verticalPolicy());
    label->installEventFilter(this);
    m_elided.insert(label);
}

std::optional<Section> OutletViews::section(const QString &outlet) const
{
    const auto it = m_views.constFind(outlet);
    return it == m_views.constEnd() ? std::nullopt : std::optional<Section>(it->section);
}

void OutletViews::showText(const QString &outlet, bool sectionHidden)
{
    QLabel *label = m_views.value(outlet).view;
    if (!label)
        return;
    const auto state = m_model.label(outlet);
    if (m_elided.contains(label))
        setElidedText(label, state.text.value_or(QStringLiteral("–")));
    else
        label->setText(state.text.value_or(QStringLiteral("–")));
    label->setVisible(!state.hidden && !sectionHidden);
}

void OutletViews::showDot(const QString &outlet)
{
    QLabel *view = m_views.value(outlet).view;
    if (!view)
        return;
    const auto dot = m_model.image(outlet);
    if (!dot || !*dot) {
        view->setPixmap(QPixmap());
        view->setToolTip(QString());
        return;
    }
    // A health day's level in its scale's colours; anything else (a withdrawn index's ring) in
    // the status colours.
    if (m_health.showLevelDot(outlet, view))
        return;
    view->setPixmap(statusDotIcon(**dot).pixmap(QSize(16, 16), view->devicePixelRatioF()));
    view->setToolTip(QString());
}

void OutletViews::setElidedText(QLabel *label, const QString &text)
{
    label->setProperty("fullText", text);
    const int width = label->contentsRect().width();
    const QString shown = width > 0 ? label->fontMetrics().elidedText(text, Qt::ElideRight, width) : text;
    label->setText(shown);
    label->setToolTip(shown == text ? QString() : Screen::plainToolTip(text));
}

bool OutletViews::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        if (auto *label = qobject_cast<QLabel *>(watched); label && m_elided.contains(label))
            setElidedText(label, label->property("fullText").toString());
    }
    return QObject::eventFilter(watched, event);
}

} // namespace sorvel
