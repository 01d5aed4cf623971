// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dashboard/Places.h"

#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;

namespace sorvel {

class Providers;

class PlaceSearchBox;

// The settings' places: the list ("현재 위치" and the saved ones, the current one marked), the
// search that adds one, and the buttons that show, rename, remove and reorder them. Every change
// is saved at once; placesChanged() tells the shell to read the list again.
class PlacesPanel : public QWidget
{
    Q_OBJECT
public:
    explicit PlacesPanel(const Providers &providers, QWidget *parent = nullptr);

    QListWidget *list() const { return m_list; }
    PlaceSearchBox *search() const { return m_search; }
    QLabel *message() const { return m_message; }
    // The actions of the buttons, on the selected place.
    void makeCurrent();
    void renameSelected(const QString &name);
    void removeSelected();
    void moveSelected(int by);
    // Saves a place found by the search (its name made free): the name can be changed after.
    // `pasted`: a pair of coordinates, named after its address once that is known.
    void addCandidate(const QString &name, const Coordinate &position, bool pasted = false);

signals:
    void placesChanged();
    void placeChosen(const QString &id);

private:
    void reload(const QString &select = {});
    QString selectedId() const;
    void say(const std::optional<QString> &problem, const QString &done = {});

    places::List m_places;
    QListWidget *m_list = nullptr;
    PlaceSearchBox *m_search = nullptr;
    QLabel *m_message = nullptr;
    QPushButton *m_current = nullptr, *m_rename = nullptr, *m_remove = nullptr, *m_up = nullptr, *m_down = nullptr;
};

} // namespace sorvel
