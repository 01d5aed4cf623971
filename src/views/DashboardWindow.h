// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dashboard/Dashboard.h"
#include "dashboard/RefreshScheduler.h"
#include "views/DetailPopups.h"
#include "views/HealthPanel.h"
#include "views/Screen.h"
#include "views/SectionLines.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>

#include <memory>

namespace Ui {
class DashboardWindow;
}

class QAbstractButton;
class QFrame;
class QLabel;
class QPushButton;
class QTableView;
class QTimer;
class QToolButton;

class QGridLayout;

namespace sorvel {

class AdvisoryBanner;
class PlaceButton;
class PlaceSwitcher;
class AirForecastPanel;
class CellTableModel;
class FirstStartGuide;
class OutletViews;
class MeasurementTabs;
class PositionBanner;
class SectionScroll;
class WeatherForecastPanel;
class WeatherStrip;

// The dashboard's view: the form "PopOverViewController" bound to the dashboard logic. Labels,
// dots, the weather icon and the three tables follow the model live; the buttons reach the
// dashboard (reload), the detail screens and the settings.
class DashboardWindow : public Screen
{
    Q_OBJECT
public:
    explicit DashboardWindow(Dashboard &dashboard, QWidget *parent = nullptr);
    ~DashboardWindow() override;

    Dashboard &dashboard() { return m_dashboard; }
    // Told when the window opens and closes (the tray shell's; none in a window of its own).
    void setScheduler(RefreshScheduler *scheduler) { m_scheduler = scheduler; }
    // The places its header offers (none in a window without the shell's list).
    void setPlaces(PlaceSwitcher *places);
    PlaceButton *placeButton() const { return m_placeButton; }
    Ui::DashboardWindow &ui() { return *m_ui; }

    // The action of the detail buttons (the charts' and each health row's "설명"): what the
    // button explains, next to it; a widget that is no detail button opens nothing.
    void showAdditionInfoAction(QWidget *sender);
    // The detail buttons, each with the health row or the chart it opens.
    const QHash<QAbstractButton *, HealthRowId> &detailRows() const { return m_health->detailButtons(); }
    const QHash<QAbstractButton *, Dashboard::ChartKind> &detailCharts() const { return m_details->charts(); }
    // A one-line notice under the header (missing keys and the like); empty hides it.
    void setNotice(const QString &text);

    // What the view says of the data's state (tests read them): the line next to the title,
    // a section's reason line (nullptr for an unknown name), and the position banner.
    QLabel *statusLineLabel() const { return m_statusLine; }
    QLabel *sectionLineLabel(Section section) const { return m_sectionLines.line(section); }
    // A health row's reason line (nullptr for an unknown prefix).
    QLabel *healthRowLineLabel(const QString &prefix) const;
    QFrame *positionBanner() const;
    QLabel *positionLabel() const;
    QPushButton *positionButton() const;
    // The next hours and the three days (tests read them).
    WeatherStrip *weatherStrip() const;
    QWidget *weatherForecastPanel() const;
    QLabel *weatherForecastReasons() const;
    // Whether the section's values are shown dimmed (old, the last attempt failed).
    bool isSectionDimmed(Section section) const { return m_sectionLines.isDimmed(section); }

    // The first-start guide: shown instead of the sections while no key at all is configured and
    // the data are not the demo's.
    QFrame *firstStartGuide() const;
    bool isGuideShown() const { return m_guideShown; }
    void updateGuide();
    // The size the window opens at: the dashboard's, at least 720 × 560; the guide alone is no
    // taller than it needs. Brings the layouts up to what is shown first.
    QSize preferredSize();
    void updateDemoBadge();

    // Says at the window's foot that closing it quits (there is no tray to stay in).
    void sayClosingQuits();
    // The demo started from the guide can be left (its button beside the DEMO badge).
    void setDemoLeavable(bool leavable)
    {
        m_demoLeavable = leavable;
        updateDemoBadge();
    }

signals:
    void leaveDemoRequested();
    void settingsRequested();
    // "장소 관리…" in the place menu: the settings on their places' page.
    void placesRequested();
    // A place was chosen in the header's menu, or found by a search (the guide's, the notice's).
    void placeChosen(const QString &id);
    void placeFound(const QString &name, const sorvel::Coordinate &position);
    // The guide's "데모 데이터 보기".
    void demoRequested();
    void shown();
    void hidden();
    // The window was closed (not only hidden by a click outside it).
    void closed();
    // Ctrl+Q and F1.
    void quitRequested();
    void aboutRequested();

protected:
    void setVisible(bool visible) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    // Tab and Shift+Tab go round the fields as they are seen (see Screen::focusAsSeen).
    bool focusNextPrevChild(bool next) override;

private:
    // The weather's picture (kept in the cache folder for a start before the first refresh).
    void showWeatherIcon(const QString &address);
    void bindModel();
    void nameForScreenReaders();
    void startKeyboardAtTheTop();
    // True, and the window marked out of date, while it is hidden: the caller then leaves the
    // change for bringUpToDate(), which the next show runs once.
    bool waitsWhileHidden();
    void bringUpToDate();
    // The model's outlets bound to their views once, at building.
    void bindOutlets();
    void updateLabel(const QString &outlet);
    void updateImage(const QString &outlet);
    void applyAppearance();
    void buildGuide();
    void buildStateViews();
    void buildHeader();
    void buildSectionLines();
    // F5 and Ctrl+R refresh, Ctrl+, opens the settings, Ctrl+Q quits, F1 tells about Sorvel.
    void buildShortcuts();
    void updateHealthRows();
    void updateStatusLine();
    void updateSection(Section section);
    void updatePosition();
    // Takes the height of what it shows (at most the screen's): the guide's exactly, the
    // dashboard's grown to it, never shrunk under the user's hand.
    void fitToContent(bool guide);
    // The advisory banner and the forecast lines, from the dashboard's outlook.
    void buildOutlookViews();
    void updateOutlook();
    // The next hours' strip and the three days under the current weather.
    void buildWeatherForecastViews();
    void updateWeatherForecast();
    bool isSectionHidden(const QString &outlet) const;

    std::unique_ptr<Ui::DashboardWindow> m_ui;
    HealthPanel *m_health = nullptr;
    DetailPopups *m_details = nullptr; // the health rows' explanations and the charts
    OutletViews *m_outletViews = nullptr; // the model's outlets and their labels
    bool m_outOfDate = false;      // the model changed while the window was hidden
    bool m_weatherIconDue = false; // a new weather picture came while it was hidden
    MeasurementTabs *m_tabs = nullptr;
    Dashboard &m_dashboard;
    QPointer<RefreshScheduler> m_scheduler;
    QLabel *m_statusLine = nullptr;
    SectionScroll *m_sections = nullptr;
    PositionBanner *m_positionBanner = nullptr;
    AdvisoryBanner *m_advisoryBanner = nullptr;      // the advisories in force, under the header
    AirForecastPanel *m_forecastPanel = nullptr;     // the region's forecast, in the air tab
    WeatherForecastPanel *m_weatherPanel = nullptr;  // the next hours and days, under the current weather
    SectionLines m_sectionLines;
    QTimer *m_ageTimer = nullptr; // the ages move on while the dashboard is shown
    FirstStartGuide *m_guide = nullptr;
    bool m_demoLeavable = false;
    PlaceButton *m_placeButton = nullptr;
    QPointer<PlaceSwitcher> m_places;
    bool m_guideShown = false;
    bool m_fitAfterRefresh = false; // the guide just gave way: fit again once the data is in
};

} // namespace sorvel
