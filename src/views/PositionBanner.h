// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Coordinate.h"

#include <QFrame>

class QLabel;
class QPushButton;

namespace sorvel {

class Providers;

class DashboardModel;
class PlaceSearchBox;

// Under the header: no position (with the location service's reason and the way to set one),
// or a fixed one abroad; hidden while the position is known.
class PositionBanner : public QFrame
{
    Q_OBJECT
public:
    explicit PositionBanner(const Providers &providers, QWidget *parent = nullptr);
    void updatePanel(const DashboardModel &model, bool guideShown);

    QLabel *label() const { return m_label; }
    QPushButton *button() const { return m_button; }
    PlaceSearchBox *search() const { return m_search; }

signals:
    void settingsRequested();
    // A place was found with the search offered when there is no position.
    void placeFound(const QString &name, const sorvel::Coordinate &position);

private:
    QLabel *m_label = nullptr;
    QPushButton *m_button = nullptr;
    PlaceSearchBox *m_search = nullptr;
};

} // namespace sorvel
