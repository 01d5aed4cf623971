// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/DashboardWindow.h"

#include "ui_DashboardWindow.h"

#include "core/Clock.h"
#include "core/Log.h"
#include "core/ServiceConfig.h"
#include "dashboard/HealthRows.h"
#include "dashboard/MetalTableModel.h"
#include "dashboard/StatusTexts.h"
#include "views/AirOutlookPanels.h"
#include "views/ChartDialog.h"
#include "views/DotDecorationModel.h"
#include "views/FirstStartGuide.h"
#include "dashboard/PlaceSwitcher.h"
#include "views/PlaceMenu.h"
#include "views/HealthPanel.h"
#include "views/IndexDetailDialog.h"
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
    m_detailCharts.insert(m_ui->airMetalChartButton, Dashboard::ChartKind::HeavyMetal);
    m_detailCharts.insert(m_ui->airDustChartButton, Dashboard::ChartKind::AirPollution);
    QList<QAbstractButton *> detailButtons{m_ui->airMetalChartButton, m_ui->airDustChartButton};
    detailButtons << m_health->detailButtons().keys();
    for (QAbstractButton *button : detailButtons)
        connect(button, &QAbstractButton::clicked, this, [this, button] { showAdditionInfoAction(button); });
    // A long address is cut to the width there is, with the whole of it as the tooltip.
    for (QLabel *address : {m_ui->addressRoadLabel, m_ui->addressAdminStrativeLabel}) {
        address->setSizePolicy(QSizePolicy::Ignored, address->sizePolicy().verticalPolicy());
        address->installEventFilter(this);
        m_elided.insert(address);
    }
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

const QHash<QAbstractButton *, HealthRowId> &DashboardWindow::detailRows() const
{
    return m_health->detailButtons();
}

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
    const auto makeLine = [this](Section section) {
        auto *line = new QLabel(this);
        line->setObjectName(sectionName(section) + QStringLiteral("SectionLine"));
        line->setWordWrap(true);
        line->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        line->setStyleSheet(QStringLiteral("QLabel { color: #c0392b; }"));
        line->hide();
        return line;
    };
    // Address and weather: a line under their values.
    SectionView address{makeLine(Section::Address), {m_ui->addressRoadLabel, m_ui->addressAdminStrativeLabel}};
    m_ui->rootLayout->insertWidget(m_ui->rootLayout->indexOf(m_ui->addressAdminStrativeLabel) + 1, address.line);
    SectionView weather{makeLine(Section::Weather), {m_ui->weatherStatusStackView}};
    m_ui->rootLayout->insertWidget(m_ui->rootLayout->indexOf(m_ui->weatherStatusStackView) + 1, weather.line);
    // Health: inside its box, under the rows; the rows show and hide themselves.
    SectionView health{makeLine(Section::Health), {}};
    m_ui->healthGrid->addWidget(health.line, m_ui->healthGrid->rowCount(), 0, 1, -1);
    m_sectionViews.insert(Section::Address, address);
    m_sectionViews.insert(Section::Weather, weather);
    m_sectionViews.insert(Section::Health, health);
    // The tables: a line above each, and a mark on its tab.
    const std::tuple<Section, QWidget *, QTableView *> tables[] = {
        {Section::Air, m_ui->airDustTab, m_ui->airDustMeasuringTableView},
        {Section::Metal, m_ui->airMetalTab, m_ui->airMetalMeasuingTableView},
        {Section::Water, m_ui->waterTab, m_ui->waterTableView},
    };
    for (const auto &[section, tab, table] : tables) {
        SectionView view{makeLine(section), {table}};
        view.tab = m_ui->tablesTabWidget->indexOf(tab);
        view.tabTitle = m_ui->tablesTabWidget->tabText(view.tab);
        if (auto *layout = qobject_cast<QVBoxLayout *>(tab->layout()))
            layout->insertWidget(0, view.line);
        m_sectionViews.insert(section, view);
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
    const int line = m_ui->rootLayout->indexOf(m_sectionViews.value(Section::Weather).line);
    m_ui->rootLayout->insertWidget(line >= 0 ? line + 1 : m_ui->rootLayout->indexOf(m_ui->weatherStatusStackView) + 1, m_weatherPanel);
    QToolButton *chartButton = m_weatherPanel->chartButton();
    m_detailCharts.insert(chartButton, Dashboard::ChartKind::WeatherForecast);
    connect(chartButton, &QAbstractButton::clicked, this, [this, chartButton] { showAdditionInfoAction(chartButton); });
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
        const int line = layout->indexOf(m_sectionViews.value(Section::Air).line);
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
    m_health->updateRows(m_hiddenSections.contains(Section::Health) || m_guideShown, m_dimmed.contains(Section::Health));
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
    const QRect room = screen() ? screen()->availableGeometry() : QRect();
    const int frame = frameGeometry().height() - this->height();
    const int height = guide ? wanted.height() : std::max(this->height(), wanted.height());
    const QString anchor = property(kAnchorProperty).toString();
    if (room.isValid() && !anchor.isEmpty()) {
        // Placed at its icon: the edge next to the panel stays where it is, the other moves,
        // within the screen.
        const QRect now = frameGeometry();
        const bool fromTop = anchor == QLatin1String("below");
        const int most = fromTop ? room.bottom() + 1 - now.top() - frame : now.bottom() + 1 - room.top() - frame;
        const int fitted = std::min(height, most);
        resize(width(), fitted);
        if (!fromTop)
            move(pos().x(), now.bottom() + 1 - fitted - frame);
        return;
    }
    resize(width(), room.isValid() ? std::min(height, room.height() - frame) : height);
    if (room.isValid()) // grown from the guide's size, it stays on its screen
        move(insideOf(room, pos(), frameGeometry().size()));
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

QLabel *DashboardWindow::sectionLineLabel(Section section) const
{
    const auto it = m_sectionViews.constFind(section);
    return it == m_sectionViews.constEnd() ? nullptr : it->line;
}

void DashboardWindow::updateStatusLine()
{
    const DashboardModel &model = m_dashboard.model();
    m_statusLine->setText(sections::statusLine(model, Clock::nowUtc()));
    const bool refreshing = model.isRefreshing();
    m_ui->reloadButton->setEnabled(!refreshing);
    m_ui->reloadButton->setToolTip(refreshing ? tr("갱신 중…") : tr("지금 새로 고침"));
}

bool DashboardWindow::isSectionHidden(const QString &outlet) const
{
    if (m_guideShown && (outlet.startsWith(QLatin1String("address")) || outlet.startsWith(QLatin1String("weather"))))
        return true;
    if (outlet.startsWith(QLatin1String("address")))
        return m_hiddenSections.contains(Section::Address);
    if (isHealthOutlet(outlet))
        return m_hiddenSections.contains(Section::Health) || m_guideShown;
    return false;
}

void DashboardWindow::updateSection(Section name)
{
    const auto it = m_sectionViews.constFind(name);
    if (it == m_sectionViews.constEnd())
        return;
    const SectionView &view = *it;
    const DashboardModel::SectionState state = m_dashboard.model().section(name);
    const QString line = name == Section::Health ? m_health->lines().section : sections::sectionLine(state, Clock::nowUtc());
    view.line->setText(line);
    view.line->setVisible(!line.isEmpty() && !m_guideShown);
    view.line->setToolTip(plainToolTip(state.failure ? state.failure->service + QStringLiteral(" · ") + state.failure->message : QString()));
    // Never had data: the reason instead of dashes. Old data: shown, dimmed.
    const bool hidden = state.failure && !state.updatedAt.isValid();
    const bool dimmed = state.stale() && !hidden;
    const bool hiddenBefore = m_hiddenSections.contains(name);
    if (hidden)
        m_hiddenSections.insert(name);
    else
        m_hiddenSections.remove(name);
    if (dimmed)
        m_dimmed.insert(name);
    else
        m_dimmed.remove(name);
    for (QWidget *widget : view.values) {
        if (widget == view.line)
            continue;
        widget->setVisible(!hidden && !m_guideShown);
        if (auto *table = qobject_cast<QTableView *>(widget)) {
            if (auto *model = qobject_cast<DotDecorationModel *>(table->model()))
                model->setDimmed(dimmed);
        } else if (!qobject_cast<QAbstractButton *>(widget)) {
            widget->setEnabled(!dimmed); // a disabled label is drawn greyed; buttons keep working
        }
    }
    // Labels hide and show by the model too: they follow both, when the section's side changed.
    if (hidden != hiddenBefore) {
        for (const QString &outlet : DashboardModel::labelOutlets())
            updateLabel(outlet);
    }
    if (name == Section::Health)
        updateHealthRows();
    if (view.tab >= 0)
        m_ui->tablesTabWidget->setTabText(view.tab, state.failure ? QStringLiteral("⚠ ") + view.tabTitle : view.tabTitle);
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
    const Ui::DashboardWindow &ui = *m_ui;
    m_outlets = {
        {QStringLiteral("addressAdminStrativeLabel"), ui.addressAdminStrativeLabel},
        {QStringLiteral("addressRoadLabel"), ui.addressRoadLabel},
        {QStringLiteral("weatherStateLabel"), ui.weatherStateLabel},
        {QStringLiteral("weatherTemperatureLabel"), ui.weatherTemperatureLabel},
        {QStringLiteral("weatherMinTemperatureLabel"), ui.weatherMinTemperatureLabel},
        {QStringLiteral("weatherMaxTemperatureLabel"), ui.weatherMaxTemperatureLabel},
        {QStringLiteral("weatherSunRiseLabel"), ui.weatherSunRiseLabel},
        {QStringLiteral("weatherSunSetLabel"), ui.weatherSunSetLabel},
        {QStringLiteral("weatherHumidityLabel"), ui.weatherHumidityLabel},
        {QStringLiteral("weatherWindLabel"), ui.weatherWindLabel},
        {QStringLiteral("weatherRainLabel"), ui.weatherRainLabel},
        {QStringLiteral("weatherSnowLabel"), ui.weatherSnowLabel},
        {QStringLiteral("weatherSourceLabel"), ui.weatherSourceLabel},
    };
    m_outlets.insert(m_health->outletViews());
}

void DashboardWindow::updateLabel(const QString &outlet)
{
    QLabel *label = m_outlets.value(outlet);
    if (!label)
        return;
    const auto state = m_dashboard.model().label(outlet);
    if (m_elided.contains(label))
        setElidedText(label, state.text.value_or(QStringLiteral("–")));
    else
        label->setText(state.text.value_or(QStringLiteral("–")));
    label->setVisible(!state.hidden && !isSectionHidden(outlet));
    if (outlet == QLatin1String("weatherStateLabel")) // the picture says in words what it shows
        m_ui->weatherStateImageView->setAccessibleName(tr("현재 날씨: %1").arg(state.text.value_or(QStringLiteral("–"))));
    if (const auto health = healthOutletOf(outlet); health && health->part == HealthPart::Text) {
        // A health row goes with its today label: a row hidden in the settings, or a pollen out
        // of season, takes no room.
        if (health->day == HealthDay::Today)
            updateHealthRows();
        // A health day's dot takes the colour of the level its text names.
        updateImage(health->row->outlet(health->day, HealthPart::Dot));
    }
}

void DashboardWindow::setElidedText(QLabel *label, const QString &text)
{
    label->setProperty("fullText", text);
    const int width = label->contentsRect().width();
    const QString shown = width > 0 ? label->fontMetrics().elidedText(text, Qt::ElideRight, width) : text;
    label->setText(shown);
    label->setToolTip(shown == text ? QString() : plainToolTip(text));
}

bool DashboardWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        if (auto *label = qobject_cast<QLabel *>(watched); label && m_elided.contains(label))
            setElidedText(label, label->property("fullText").toString());
    }
    return Screen::eventFilter(watched, event);
}

void DashboardWindow::updateImage(const QString &outlet)
{
    QLabel *view = m_outlets.value(outlet);
    if (!view)
        return;
    const auto dot = m_dashboard.model().image(outlet);
    if (!dot || !*dot) {
        view->setPixmap(QPixmap());
        view->setToolTip(QString());
        return;
    }
    // A health day's level in its scale's colours; anything else (a withdrawn index's ring) in
    // the status colours.
    if (m_health->showLevelDot(outlet, view))
        return;
    view->setPixmap(statusDotIcon(**dot).pixmap(QSize(16, 16), devicePixelRatioF()));
    view->setToolTip(QString());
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
    auto *button = qobject_cast<QAbstractButton *>(sender);
    const auto row = m_health->detailButtons().constFind(button);
    const auto chart = m_detailCharts.constFind(button);
    if (!button || (row == m_health->detailButtons().cend() && chart == m_detailCharts.cend())) {
        SV_ERROR("[PopOverViewController] Error, Invaild NSButton Tag.");
        return;
    }
    QPointer<DashboardWindow> self(this);
    if (row != m_health->detailButtons().cend()) {
        auto *info = new IndexDetailDialog;
        presentNextTo(sender, info, [id = *row, info](Screen *) { info->setAdditionInformation(id); });
        return;
    }
    auto *dialog = new ChartDialog;
    presentNextTo(sender, dialog, [self, dialog, kind = *chart](Screen *) {
        if (self)
            dialog->showChart(self->m_dashboard.chart(kind), kind,
                              ChartDialog::aboutOf(self->m_dashboard, self->m_places && !self->m_places->list().saved.isEmpty()
                                                                          ? self->m_places->list().currentName() : QString(), kind));
    });
}

} // namespace sorvel
