// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/PlaceMenu.h"

#include "dashboard/PlaceSwitcher.h"
#include "location/PositionService.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QMenu>

namespace sorvel {

void fillPlaceMenu(QMenu *menu, PlaceSwitcher &places, const std::function<void(const QString &id)> &choose,
                   const std::function<void()> &manage)
{
    // The list as the file holds it now: a place added from the command line (or another
    // window) is there.
    places.reload();
    menu->clear();
    const places::List &list = places.list();
    auto *group = new QActionGroup(menu);
    const auto add = [&](const QString &id, const QString &name) {
        // Names are the user's plain text: '&' is no mnemonic here.
        QAction *action = menu->addAction(QString(name).replace(QLatin1Char('&'), QStringLiteral("&&")));
        action->setCheckable(true);
        action->setChecked(list.current == id);
        action->setData(id);
        group->addAction(action);
        QObject::connect(action, &QAction::triggered, menu, [choose, id] { choose(id); });
    };
    if (list.current == places::kHereId || PositionService::storedPosition())
        add(places::kHereId, places::hereName());
    for (const places::Place &place : list.saved)
        add(place.id, place.name);
    menu->addSeparator();
    QObject::connect(menu->addAction(QCoreApplication::translate("Places", "장소 관리…")), &QAction::triggered, menu, manage);
}

PlaceButton::PlaceButton(QWidget *parent)
    : QToolButton(parent)
{
    setObjectName(QStringLiteral("placeButton"));
    setPopupMode(QToolButton::InstantPopup);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setAutoRaise(true);
    setToolTip(QCoreApplication::translate("DashboardWindow", "다른 장소 보기"));
    setMenu(new QMenu(this));
    connect(menu(), &QMenu::aboutToShow, this, [this] {
        if (m_places)
            fillPlaceMenu(menu(), *m_places, [this](const QString &id) { emit chosen(id); }, [this] { emit manageRequested(); });
    });
    hide();
}

void PlaceButton::setPlaces(PlaceSwitcher *places)
{
    m_places = places;
    if (places) {
        connect(places, &PlaceSwitcher::listChanged, this, &PlaceButton::updateText);
        connect(places, &PlaceSwitcher::switched, this, &PlaceButton::updateText);
    }
    updateText();
}

void PlaceButton::updateText()
{
    if (!m_places) {
        hide();
        return;
    }
    const QString name = m_places->list().currentName();
    // The name is the user's plain text: '&' is no mnemonic.
    setText(QStringLiteral("📍 ") + QString(name).replace(QLatin1Char('&'), QStringLiteral("&&")));
    setAccessibleName(QCoreApplication::translate("DashboardWindow", "장소: %1").arg(name));
    show();
}

} // namespace sorvel
