// SPDX-License-Identifier: GPL-3.0-or-later
// How the window follows the dashboard's model: each change as it comes while the window is
// seen, everything at once when it is shown again or another place is shown.
#include "views/DashboardWindow.h"

#include "dashboard/Dashboard.h"
#include "dashboard/DashboardModel.h"
#include "views/MeasurementTabs.h"
#include "views/WeatherPicture.h"

#include "ui_DashboardWindow.h"

namespace sorvel {

bool DashboardWindow::waitsWhileHidden()
{
    if (isVisible())
        return false;
    m_outOfDate = true;
    return true;
}

void DashboardWindow::bringUpToDate()
{
    DashboardModel &model = m_dashboard.model();
    setNotice(model.notice());
    for (const Section name : kSections)
        updateSection(name);
    updateStatusLine();
    updatePosition();
    for (const QString &outlet : DashboardModel::labelOutlets())
        updateLabel(outlet);
    for (const QString &outlet : DashboardModel::imageOutlets())
        updateImage(outlet);
    m_tabs->updateAirStation();
    updateWeatherForecast();
    updateOutlook();
}

void DashboardWindow::bindModel()
{
    DashboardModel &model = m_dashboard.model();
    // While the window is hidden a change only marks it out of date: it is brought up to date,
    // all at once, when it is shown next (a refresh changes dozens of labels nobody sees).
    const auto whenSeen = [this](auto update) {
        return [this, update](const auto &...changed) {
            if (!waitsWhileHidden())
                update(changed...);
        };
    };
    connect(&model, &DashboardModel::labelChanged, this, whenSeen([this](const QString &outlet) { updateLabel(outlet); }));
    connect(&model, &DashboardModel::imageChanged, this, whenSeen([this](const QString &outlet) { updateImage(outlet); }));
    connect(&model, &DashboardModel::weatherIconChanged, this, [this](const QString &address) {
        // The picture is asked for when it can be seen (and kept for the next start then).
        if (waitsWhileHidden())
            m_weatherIconDue = true;
        else
            showWeatherIcon(address);
    });
    connect(&model, &DashboardModel::noticeChanged, this, whenSeen([this](const QString &notice) { setNotice(notice); }));
    connect(&model, &DashboardModel::sectionChanged, this, whenSeen([this](Section name) {
        updateSection(name);
        updateStatusLine();
    }));
    connect(&model, &DashboardModel::refreshingChanged, this, [this] {
        if (waitsWhileHidden())
            return;
        updateStatusLine();
        updateGuide(); // keys may have come (saved in the settings) or gone
        if (m_fitAfterRefresh && !m_dashboard.model().isRefreshing()) {
            m_fitAfterRefresh = false;
            fitToContent(false); // the guide gave way to a dashboard now filled
        }
    });
    // No position at all: the guide's "where are you?"; and the banner.
    connect(&model, &DashboardModel::positionChanged, this, whenSeen([this] { updateGuide(); }));
    // Each row to the panel the rhythm table shows it in.
    connect(&model, &DashboardModel::rowChanged, this, whenSeen([this](const Row &row) {
        switch (row.panel()) {
        case rhythm::Panel::Health: updateSection(Section::Health); break;
        case rhythm::Panel::Outlook: updateOutlook(); break;
        case rhythm::Panel::WeatherForecast: updateWeatherForecast(); break;
        case rhythm::Panel::Section: break;
        }
    }));
    // Another place shown: everything at once.
    connect(&model, &DashboardModel::replaced, this, whenSeen([this] { bringUpToDate(); }));
    bringUpToDate();
    // The last picture at once (a start from the cache, or offline), then the current one.
    WeatherPicture(m_ui->weatherStateImageView, m_dashboard.model().isDemo()).showKept();
    if (const auto icon = model.weatherIcon())
        showWeatherIcon(*icon);
}

} // namespace sorvel
