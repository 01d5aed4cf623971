// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Coordinate.h"
#include "core/ServiceConfig.h"
#include "dashboard/DashboardModel.h"

#include <optional>

#include <QFrame>

class QLabel;
class QPushButton;

namespace sorvel {

class Providers;

// The first-start guide: shown in the window in place of the sections while no key at all is
// configured and the data are not the demo's. Says where the keys come from, and offers the
// settings and the demo. Its second step, once there are keys and no position at all, asks
// "where are you?" with the place search.
class FirstStartGuide : public QFrame
{
    Q_OBJECT
public:
    explicit FirstStartGuide(const Providers &providers, QWidget *parent = nullptr);
    enum class Step { Keys, Place };
    // What the guide shows: the keys while there is none (and the data are not the demo's); then,
    // with no position at all, no saved place and nothing ever shown, "where are you?"; else nothing.
    static std::optional<Step> stepFor(const ServiceConfig &config, const DashboardModel &model, bool hasSavedPlaces);
    void setStep(Step step);
    Step step() const { return m_step; }
    class PlaceSearchBox *search() const { return m_search; }

signals:
    void settingsRequested();
    void demoRequested();
    void placeFound(const QString &name, const sorvel::Coordinate &position);

private:
    Step m_step = Step::Keys;
    QLabel *m_text = nullptr;
    QLabel *m_placeText = nullptr;
    QLabel *m_nextStep = nullptr;
    class PlaceSearchBox *m_search = nullptr;
    QPushButton *m_demo = nullptr;
};

} // namespace sorvel
