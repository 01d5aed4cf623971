// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/DashboardWindow.h"

#include "ui_DashboardWindow.h"

#include "core/Clock.h"
#include "core/Log.h"
#include "core/ServiceConfig.h"
#include "dashboard/HealthRows.h"
#include "dashboard/MetalTableModel.h"
#include "dashboard/StatusTexts.h"
#include "views/AdvisoryBanner.h"
#include "views/AirForecastPanel.h"
#include "views/DotDecorationModel.h"
#include "views/FirstStartGuide.h"
#include "dashboard/PlaceSwitcher.h"
#include "views/PlaceMenu.h"
#include "views/DetailPopups.h"
#include "views/HealthPanel.h"
#include "views/OutletViews.h"
#include "views/MeasurementTabs.h"
#include "views/PositionBanner.h"
#include "views/SectionScroll.h"
#include "views/StatusDotIcon.h"
#include "views/WeatherForecastPanel.h"
#include "views/WeatherPicture.h"

#include <QCloseEvent>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace sorvel {

DashboardWindow::DashboardWindow(Dashboard &dashboard, QWidget *parent)
    : Screen(parent)
    , m_ui(std::make_unique<Ui::DashboardWindow>())
    , m_dashboard(dashboard)
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("PopOverViewController"));

    makeTitle(m_ui->headerTitleLabel, 1.25);
    makeTitle(m_ui->weatherTemperatureLabel, 1.9);
    for (QLabel *caption : {m_ui->captionMinMax, m_ui->captionSun, m_ui->captionHumidity, m_ui->captionWind, m_ui->captionRain,
                            m_ui->captionSnow, m_ui->captionFoodPoisoning, m_ui->captionCommonCold}) {
        caption->setForegroundRole(QPalette::PlaceholderText);
    }
    m_ui->demoBadgeLabel->setStyleSheet(QStringLiteral("QLabel { background: #e5a000; color: black; border-radius: 4px; padding: 1px 6px; font-weight: bold; }"));
    m_ui->noticeLabel->setStyleSheet(QStringLiteral("QLabel { color: #d9534f; }"));
    m_ui->noticeLabel->hide();

    m_ui->reloadButton->setIcon(QIcon::fromTheme(QStringLiteral("view-refresh"), style()->standardIcon(QStyle::SP_BrowserReload)));
    const QIcon settingsIcon = QIcon::fromTheme(QStringLiteral("configure"), QIcon::fromTheme(QStringLiteral("preferences-system")));
    if (settingsIcon.isNull())
        m_ui->settingsButton->setText(tr("설정"));
    else
        m_ui->settingsButton->setIcon(settingsIcon);
    m_health = new HealthPanel(m_dashboard, m_ui->healthBox, m_ui->healthGrid,
                               {{QStringLiteral("foodPoisoning"), m_ui->captionFoodPoisoning}, {QStringLiteral("commonCold"), m_ui->captionCommonCold}});
    bindOutlets();
    m_ui->weatherStateImageView->setBackgroundColor(Qt::white);

    connect(m_ui->reloadButton, &QToolButton::clicked, this, [this] { m_dashboard.reload(); });
    connect(m_ui->settingsButton, &QToolButton::clicked, this, &DashboardWindow::settingsRequested);
    connect(m_ui->leaveDemoButton, &QToolButton::clicked, this, &DashboardWindow::leaveDemoRequested);
    nameForScreenReaders();
    m_details = new DetailPopups(m_dashboard, *m_health, [this] {
        return m_places && !m_places->list().saved.isEmpty() ? m_places->list().currentName() : QString();
    }, this);
    m_details->addChart(m_ui->airMetalChartButton, Dashboard::ChartKind::HeavyMetal);
    m_details->addChart(m_ui->airDustChartButton, Dashboard::ChartKind::AirPollution);
    buildShortcuts();
    buildStateViews();
    buildGuide();
    // Under the header and the banners, the guide and the sections scroll on a small screen.
    m_sections = new SectionScroll(this);
    m_sections->takeFrom(m_ui->rootLayout, m_ui->rootLayout->indexOf(m_guide));
    m_sections->setAccessibleName(tr("대시보드 내용"));
    // Addresses, station and facility names and reasons come from providers or the cache: shown
    // as text, never as markup (only the guide, which is ours, is rich).
    makeLabelsPlain(this, {findChild<QLabel *>(QStringLiteral("firstStartGuideText")), findChild<QLabel *>(QStringLiteral("firstStartPlaceText"))});
    bindModel();
    applyAppearance();
}

DashboardWindow::~DashboardWindow() = default;

QLabel *DashboardWindow::healthRowLineLabel(const QString &prefix) const
{
    return m_health->reasonLine(prefix);
}

WeatherStrip *DashboardWindow::weatherStrip() const
{
    return m_weatherPanel->strip();
}

QWidget *DashboardWindow::weatherForecastPanel() const
{
    return m_weatherPanel;
}

QLabel *DashboardWindow::weatherForecastReasons() const
{
    return m_weatherPanel->reasons();
}

QFrame *DashboardWindow::positionBanner() const
{
    return m_positionBanner;
}

QLabel *DashboardWindow::positionLabel() const
{
    return m_positionBanner->label();
}

QPushButton *DashboardWindow::positionButton() const
{
    return m_positionBanner->button();
}

QFrame *DashboardWindow::firstStartGuide() const
{
    return m_guide;
}

void DashboardWindow::buildHeader()
{
    // Next to the title: when the data were fetched and how old they are, or that a refresh runs.
    m_statusLine = new QLabel(this);
    m_statusLine->setObjectName(QStringLiteral("statusLineLabel"));
    m_statusLine->setForegroundRole(QPalette::PlaceholderText);
    m_ui->headerLayout->insertWidget(2, m_statusLine);

    // The place shown, and the others one click away.
    m_placeButton = new PlaceButton(this);
    connect(m_placeButton, &PlaceButton::chosen, this, &DashboardWindow::placeChosen);
    connect(m_placeButton, &PlaceButton::manageRequested, this, &DashboardWindow::placesRequested);
    m_ui->headerLayout->insertWidget(1, m_placeButton);

    // Under the header: no position (with its reason and a search), or a fixed one abroad.
    m_positionBanner = new PositionBanner(m_dashboard.providers(), this);
    connect(m_positionBanner, &PositionBanner::settingsRequested, this, &DashboardWindow::settingsRequested);
    connect(m_positionBanner, &PositionBanner::placeFound, this, &DashboardWindow::placeFound);
    m_ui->rootLayout->insertWidget(1, m_positionBanner);
}

void DashboardWindow::buildSectionLines()
{
    // Address and weather: a line under their values.
    QLabel *address = m_sectionLines.add(Section::Address, this, {m_ui->addressRoadLabel, m_ui->addressAdminStrativeLabel});
    m_ui->rootLayout->insertWidget(m_ui->rootLayout->indexOf(m_ui->addressAdminStrativeLabel) + 1, address);
    QLabel *weather = m_sectionLines.add(Section::Weather, this, {m_ui->weatherStatusStackView});
    m_ui->rootLayout->insertWidget(m_ui->rootLayout->indexOf(m_ui->weatherStatusStackView) + 1, weather);
    // Health: inside its box, under the rows; the rows show and hide themselves.
    m_ui->healthGrid->addWidget(m_sectionLines.add(Section::Health, this, {}), m_ui->healthGrid->rowCount(), 0, 1, -1);
    // The tables: a line above each, and a mark on its tab.
    const std::tuple<Section, QWidget *, QTableView *> tables[] = {
        {Section::Air, m_ui->airDustTab, m_ui->airDustMeasuringTableView},
        {Section::Metal, m_ui->airMetalTab, m_ui->airMetalMeasuingTableView},
        {Section::Water, m_ui->waterTab, m_ui->waterTableView},
    };
    for (const auto &[section, tab, table] : tables) {
        QLabel *line = m_sectionLines.add(section, this, {table}, m_ui->tablesTabWidget, tab);
        if (auto *layout = qobject_cast<QVBoxLayout *>(tab->layout()))
            layout->insertWidget(0, line);
    }
}

void DashboardWindow::buildStateViews()
{
    buildHeader();
    buildSectionLines();
    m_tabs = new MeasurementTabs(m_dashboard, this,
                                 {m_ui->airDustTab, m_ui->airDustMeasuringTableView, m_ui->airMetalTab, m_ui->airMetalMeasuingTableView,
                                  m_ui->waterTableView});
    connect(&m_dashboard.airTable(), &QAbstractItemModel::modelReset, this, [this] {
        if (!waitsWhileHidden())
            m_tabs->updateAirStation();
    });

    buildOutlookViews();
    buildWeatherForecastViews();

    m_ageTimer = new QTimer(this);
    m_ageTimer->setInterval(30 * 1000);
    m_ageTimer->setTimerType(Qt::VeryCoarseTimer);
    connect(m_ageTimer, &QTimer::timeout, this, [this] {
        updateStatusLine();
        for (const Section name : kSections)
            updateSection(name);
        updateWeatherForecast(); // the hours move on
    });
}

void DashboardWindow::buildWeatherForecastViews()
{
    m_weatherPanel = new WeatherForecastPanel(m_dashboard, this);
    // Under the current weather and its line.
    const int line = m_ui->rootLayout->indexOf(m_sectionLines.line(Section::Weather));
    m_ui->rootLayout->insertWidget(line >= 0 ? line + 1 : m_ui->rootLayout->indexOf(m_ui->weatherStatusStackView) + 1, m_weatherPanel);
    QToolButton *chartButton = m_weatherPanel->chartButton();
    m_details->addChart(chartButton, Dashboard::ChartKind::WeatherForecast);
    connect(&m_dashboard, &Dashboard::weatherForecastChanged, this, [this] {
        if (!waitsWhileHidden())
            updateWeatherForecast();
    });
    m_ui->weatherSourceLabel->setForegroundRole(QPalette::PlaceholderText);
    updateWeatherForecast();
}

void DashboardWindow::updateWeatherForecast()
{
    if (m_weatherPanel)
        m_weatherPanel->updatePanel(m_guideShown);
}

void DashboardWindow::buildOutlookViews()
{
    m_advisoryBanner = new AdvisoryBanner(m_dashboard, this);
    m_ui->rootLayout->insertWidget(1, m_advisoryBanner);
    // The forecast, under the station; above the section's line: when the table is hidden, the
    // line (top-aligned) takes the room.
    m_forecastPanel = new AirForecastPanel(m_dashboard, this);
    if (auto *layout = qobject_cast<QVBoxLayout *>(m_ui->airDustTab->layout())) {
        const int line = layout->indexOf(m_sectionLines.line(Section::Air));
        layout->insertWidget(line >= 0 ? line : std::max(0, layout->indexOf(m_ui->airDustMeasuringTableView)), m_forecastPanel);
    }
    connect(&m_dashboard, &Dashboard::outlookChanged, this, [this] {
        if (!waitsWhileHidden())
            updateOutlook();
    });
    updateOutlook();
}

void DashboardWindow::updateOutlook()
{
    m_advisoryBanner->updatePanel(m_guideShown);
    m_forecastPanel->updatePanel(m_guideShown);
}

void DashboardWindow::setPlaces(PlaceSwitcher *places)
{
    m_places = places;
    m_placeButton->setPlaces(places);
}

void DashboardWindow::buildGuide()
{
    m_guide = new FirstStartGuide(m_dashboard.providers(), this);
    connect(m_guide, &FirstStartGuide::placeFound, this, &DashboardWindow::placeFound);
    connect(m_guide, &FirstStartGuide::settingsRequested, this, &DashboardWindow::settingsRequested);
    connect(m_guide, &FirstStartGuide::demoRequested, this, &DashboardWindow::demoRequested);
    m_ui->rootLayout->insertWidget(m_ui->rootLayout->indexOf(m_positionBanner) + 1, m_guide, 0, Qt::AlignTop);
}

void DashboardWindow::updateHealthRows()
{
    m_health->updateRows(m_sectionLines.isHidden(Section::Health) || m_guideShown, m_sectionLines.isDimmed(Section::Health));
}

void DashboardWindow::updateGuide()
{
    const auto step = FirstStartGuide::stepFor(m_dashboard.providers().config(), m_dashboard.model(), m_places && !m_places->list().saved.isEmpty());
    const bool show = step.has_value();
    m_guide->setStep(step.value_or(FirstStartGuide::Step::Keys));
    if (show == m_guideShown && m_guide->isVisible() == show) {
        updatePosition();
        return;
    }
    m_guideShown = show;
    m_guide->setVisible(show);
    m_ui->reloadButton->setVisible(!show); // nothing to refresh until the guide is done
    m_ui->healthBox->setVisible(!show);
    m_ui->tablesTabWidget->setVisible(!show);
    if (m_advisoryBanner)
        updateOutlook();
    updateWeatherForecast();
    // The guide says it all: no notice of missing keys, no position banner beside it.
    m_ui->noticeLabel->setVisible(!show && !m_ui->noticeLabel->text().isEmpty());
    for (const Section name : kSections)
        updateSection(name);
    updatePosition();
    // An open window takes the size of what it now shows (the guide's, or the dashboard's);
    // the dashboard's once more when its first refresh has filled it.
    fitToContent(show);
    m_fitAfterRefresh = !show && isVisible();
}

void DashboardWindow::fitToContent(bool guide)
{
    if (!isVisible() || isMaximized() || isFullScreen())
        return;
    const QSize wanted = preferredSize();
    fitHeight(guide ? wanted.height() : std::max(this->height(), wanted.height()));
}

QSize DashboardWindow::preferredSize()
{
    // What it shows now, not what the layouts last heard (their requests are posted, and the
    // window's layout keeps the scrolled sections' size from before the texts came).
    if (QLayout *content = m_sections ? m_sections->widget()->layout() : nullptr)
        content->activate();
    if (m_sections)
        m_sections->updateGeometry();
    if (layout())
        layout()->activate();
    if (!m_guideShown)
        return sizeHint().expandedTo(QSize(720, 560));
    const int width = std::max(720, sizeHint().width());
    return QSize(width, std::max(minimumSizeHint().height(), heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height()));
}

void DashboardWindow::updateStatusLine()
{
    const DashboardModel &model = m_dashboard.model();
    m_statusLine->setText(status::statusLine(model, Clock::nowUtc()));
    const bool refreshing = model.isRefreshing();
    m_ui->reloadButton->setEnabled(!refreshing);
    m_ui->reloadButton->setToolTip(refreshing ? tr("갱신 중…") : tr("지금 새로 고침"));
}

bool DashboardWindow::isSectionHidden(const QString &outlet) const
{
    // The guide stands in for the address, the weather and the health rows.
    switch (m_outletViews->section(outlet).value_or(Section::Air)) {
    case Section::Address: return m_guideShown || m_sectionLines.isHidden(Section::Address);
    case Section::Weather: return m_guideShown;
    case Section::Health: return m_guideShown || m_sectionLines.isHidden(Section::Health);
    case Section::Air:
    case Section::Metal:
    case Section::Water: break;
    }
    return false;
}

void DashboardWindow::updateSection(Section name)
{
    const DashboardModel::SectionState state = m_dashboard.model().section(name);
    const QString line = name == Section::Health ? m_health->lines().section : status::sectionLine(state, Clock::nowUtc());
    // Labels hide and show by the model too: they follow both, when the section's side changed.
    if (m_sectionLines.show(name, state, line, m_guideShown)) {
        for (const QString &outlet : DashboardModel::labelOutlets())
            updateLabel(outlet);
    }
    if (name == Section::Health)
        updateHealthRows();
}

void DashboardWindow::updatePosition()
{
    m_positionBanner->updatePanel(m_dashboard.model(), m_guideShown);
}

void DashboardWindow::showWeatherIcon(const QString &address)
{
    WeatherPicture(m_ui->weatherStateImageView, m_dashboard.model().isDemo()).show(address);
}

void DashboardWindow::bindOutlets()
{
    m_outletViews = new OutletViews(m_dashboard.model(), *m_health, this);
    const Ui::DashboardWindow &ui = *m_ui;
    const std::tuple<const char *, QLabel *, Section> outlets[] = {
        {"addressAdminStrativeLabel", ui.addressAdminStrativeLabel, Section::Address},
        {"addressRoadLabel", ui.addressRoadLabel, Section::Address},
        {"weatherStateLabel", ui.weatherStateLabel, Section::Weather},
        {"weatherTemperatureLabel", ui.weatherTemperatureLabel, Section::Weather},
        {"weatherMinTemperatureLabel", ui.weatherMinTemperatureLabel, Section::Weather},
        {"weatherMaxTemperatureLabel", ui.weatherMaxTemperatureLabel, Section::Weather},
        {"weatherSunRiseLabel", ui.weatherSunRiseLabel, Section::Weather},
        {"weatherSunSetLabel", ui.weatherSunSetLabel, Section::Weather},
        {"weatherHumidityLabel", ui.weatherHumidityLabel, Section::Weather},
        {"weatherWindLabel", ui.weatherWindLabel, Section::Weather},
        {"weatherRainLabel", ui.weatherRainLabel, Section::Weather},
        {"weatherSnowLabel", ui.weatherSnowLabel, Section::Weather},
        {"weatherSourceLabel", ui.weatherSourceLabel, Section::Weather},
    };
    for (const auto &[outlet, view, section] : outlets)
        m_outletViews->bind(QString::fromLatin1(outlet), view, section);
    const QHash<QString, QLabel *> &health = m_health->outletViews();
    for (auto it = health.cbegin(); it != health.cend(); ++it)
        m_outletViews->bind(it.key(), it.value(), Section::Health);
    // A long address is cut to the width there is, with the whole of it as the tooltip.
    m_outletViews->elide(ui.addressRoadLabel);
    m_outletViews->elide(ui.addressAdminStrativeLabel);
}

void DashboardWindow::updateLabel(const QString &outlet)
{
    m_outletViews->showText(outlet, isSectionHidden(outlet));
    if (outlet == QLatin1String("weatherStateLabel")) // the picture says in words what it shows
        m_ui->weatherStateImageView->setAccessibleName(tr("현재 날씨: %1").arg(m_dashboard.model().label(outlet).text.value_or(QStringLiteral("–"))));
    if (const auto health = healthOutletOf(outlet); health && health->part == HealthPart::Text) {
        // A health row goes with its today label: a row hidden in the settings, or a pollen out
        // of season, takes no room.
        if (health->day == HealthDay::Today)
            updateHealthRows();
        // A health day's dot takes the colour of the level its text names.
        updateImage(health->row->outlet(health->day, HealthPart::Dot));
    }
}

void DashboardWindow::updateImage(const QString &outlet)
{
    m_outletViews->showDot(outlet);
}

void DashboardWindow::updateDemoBadge()
{
    const bool demo = m_dashboard.model().isDemo();
    m_ui->demoBadgeLabel->setVisible(demo);
    m_ui->leaveDemoButton->setVisible(demo && m_demoLeavable);
    // The application name is appended by Qt: "DEMO — Sorvel".
    setWindowTitle(demo ? QStringLiteral("DEMO") : QString());
}

void DashboardWindow::setNotice(const QString &text)
{
    m_ui->noticeLabel->setText(text);
    m_ui->noticeLabel->setVisible(!text.isEmpty() && !m_guideShown);
}

void DashboardWindow::applyAppearance()
{
    // The dots are repainted for the palette and the scale factor in use.
    for (const QString &outlet : DashboardModel::imageOutlets())
        updateImage(outlet);
}

void DashboardWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        applyAppearance();
    Screen::changeEvent(event);
}

void DashboardWindow::setVisible(bool visible)
{
    // Caught up before it is shown, so that showing lays the window out once, with what it
    // shows, and its first frame is current.
    if (visible && !isVisible()) {
        if (std::exchange(m_outOfDate, false))
            bringUpToDate();
        if (std::exchange(m_weatherIconDue, false)) {
            if (const auto icon = m_dashboard.model().weatherIcon())
                showWeatherIcon(*icon);
        }
    }
    Screen::setVisible(visible);
}

void DashboardWindow::showEvent(QShowEvent *event)
{
    m_tabs->sizeWaitingTables();
    Screen::showEvent(event);
    updateDemoBadge();
    updateGuide();
    updateStatusLine();
    startKeyboardAtTheTop();
    m_ageTimer->start();
    if (m_scheduler)
        m_scheduler->dashboardOpened();
    emit shown();
}

void DashboardWindow::hideEvent(QHideEvent *event)
{
    Screen::hideEvent(event);
    m_ageTimer->stop();
    if (m_scheduler)
        m_scheduler->dashboardClosed();
    emit hidden();
}

void DashboardWindow::closeEvent(QCloseEvent *event)
{
    Screen::closeEvent(event);
    if (event->isAccepted())
        emit closed();
}

void DashboardWindow::showAdditionInfoAction(QWidget *sender)
{
    m_details->open(sender);
}

} // namespace sorvel
