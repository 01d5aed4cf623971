// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QString>
#include <QToolButton>

#include <functional>

class QMenu;

namespace sorvel {

class PlaceSwitcher;

// The places as a menu, for the dashboard's header and the tray's "장소": "현재 위치" (when the
// location service gave a position, or it is the one shown), each saved place, the current one
// checked, and "장소 관리…". Built anew each time it opens.
void fillPlaceMenu(QMenu *menu, PlaceSwitcher &places, const std::function<void(const QString &id)> &choose,
                   const std::function<void()> &manage);

// The dashboard header's "📍 집 ▾": the place shown, and its menu of the others.
class PlaceButton : public QToolButton
{
    Q_OBJECT
public:
    explicit PlaceButton(QWidget *parent = nullptr);
    // Hidden without a list (a window of the command line's, a test's).
    void setPlaces(PlaceSwitcher *places);

signals:
    void chosen(const QString &id);
    void manageRequested();

private:
    void updateText();
    QPointer<PlaceSwitcher> m_places;
};

} // namespace sorvel
