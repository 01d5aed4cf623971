#include "views/DashboardWindow.h"
#include "dashboard/PlaceReads.h"

#include "ui_DashboardWindow.h"

#include "core/Log.h"
#include "dashboard/ViewServices.h"
#include "views/ChartDialog.h"
#include "views/IndexDetailDialog.h"
#include "views/DotDecorationModel.h"
#include "dashboard/AirTableModel.h"
#include "dashboard/MetalTableModel.h"
#include "views/StatusDotIcon.h"
#include "dashboard/WaterTableModel.h"

#include "core/Clock.h"
#include "core/Paths.h"
#include "core/ServiceConfig.h"
#include "dashboard/HealthRows.h"
#include "dashboard/StatusTexts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QImageReader>
#include <QPushButton>
#include <QSaveFile>
#include <QShortcut>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "views/WeatherStrip.h"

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
    buildHealthRows();
    m_ui->weatherStateImageView->setBackgroundColor(Qt::white);

    setUpDashboardTable(m_ui->airDustMeasuringTableView, &m_dashboard.airTable());
    setUpDashboardTable(m_ui->airMetalMeasuingTableView, &m_dashboard.metalTable());
    setUpDashboardTable(m_ui->waterTableView, &m_dashboard.waterTable());

    connect(m_ui->reloadButton, &QToolButton::clicked, this, [this] { m_dashboard.reload(); });
    connect(m_ui->settingsButton, &QToolButton::clicked, this, &DashboardWindow::settingsRequested);
    m_detailCharts.insert(m_ui->airMetalChartButton, Dashboard::ChartKind::HeavyMetal);
    m_detailCharts.insert(m_ui->airDustChartButton, Dashboard::ChartKind::AirPollution);
    QList<QAbstractButton *> detailButtons{m_ui->airMetalChartButton, m_ui->airDustChartButton};
    for (const HealthRowView &row : std::as_const(m_healthRows))
        detailButtons << row.info;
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
    // Addresses, station and facility names and reasons come from providers or the cache: shown
    // as text, never as markup (only the guide, which is ours, is rich).
    makeLabelsPlain(this, {findChild<QLabel *>(QStringLiteral("firstStartGuideText"))});
    bindModel();
    applyAppearance();
}

DashboardWindow::~DashboardWindow() = default;

void DashboardWindow::buildShortcuts()
{
    const auto add = [this](const QKeySequence &keys, auto slot) {
        auto *shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, slot);
    };
    const auto reload = [this] {
        if (!m_dashboard.isRefreshing())
            m_dashboard.reload();
    };
    add(QKeySequence(Qt::Key_F5), reload);
    add(QKeySequence(Qt::CTRL | Qt::Key_R), reload);
    add(QKeySequence(Qt::CTRL | Qt::Key_Comma), [this] { emit settingsRequested(); });
    add(QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { emit quitRequested(); });
    add(QKeySequence(Qt::Key_F1), [this] { emit aboutRequested(); });
}

void DashboardWindow::buildHealthRows()
{
    // Each row of the health section, then under it the line that says why its index failed.
    // The first two rows come from the form; the live ones are made here.
    QGridLayout *grid = m_ui->healthGrid;
    const QHash<QString, QLabel *> formCaptions{{QStringLiteral("foodPoisoning"), m_ui->captionFoodPoisoning},
                                                {QStringLiteral("commonCold"), m_ui->captionCommonCold}};
    int gridRow = 0;
    for (const HealthRow &row : healthRows()) {
        HealthRowView view;
        view.caption = formCaptions.value(row.prefix);
        if (!view.caption) {
            view.caption = new QLabel(row.caption, m_ui->healthBox);
            view.caption->setObjectName(row.prefix + QStringLiteral("Caption"));
            view.caption->setForegroundRole(QPalette::PlaceholderText);
        }
        QList<QWidget *> cells{view.caption};
        for (const HealthDay day : kHealthDays) {
            for (const HealthPart part : {HealthPart::Dot, HealthPart::Text}) {
                const QString name = row.outlet(day, part);
                auto *label = m_ui->healthBox->findChild<QLabel *>(name);
                if (!label) {
                    label = new QLabel(m_ui->healthBox);
                    label->setObjectName(name);
                }
                if (part == HealthPart::Dot)
                    label->setFixedSize(16, 16);
                else
                    view.labels << label;
                cells << label;
            }
        }
        view.info = m_ui->healthBox->findChild<QToolButton *>(row.prefix + QStringLiteral("InfoButton"));
        if (!view.info) {
            view.info = new QToolButton(m_ui->healthBox);
            view.info->setObjectName(row.prefix + QStringLiteral("InfoButton"));
            //: The button beside a health row that opens the explanation of its levels.
            view.info->setText(tr("설명"));
        }
        view.info->setToolTip(row.caption + tr(" 단계별 설명"));
        m_detailRows.insert(view.info, row.id);
        cells << view.info;
        view.reason = new QLabel(m_ui->healthBox);
        view.reason->setObjectName(row.prefix + QStringLiteral("ReasonLabel"));
        view.reason->setWordWrap(true);
        view.reason->setStyleSheet(QStringLiteral("QLabel { color: #c0392b; }"));
        view.reason->hide();
        for (int column = 0; column < cells.size(); ++column) {
            grid->removeWidget(cells[column]);
            grid->addWidget(cells[column], gridRow, column);
        }
        grid->addWidget(view.reason, gridRow + 1, 1, 1, -1);
        view.cells = cells;
        gridRow += 2;
        m_healthRows.insert(row.prefix, view);
    }
}

void DashboardWindow::updateHealthRows()
{
    const DashboardModel &model = m_dashboard.model();
    const QDateTime now = Clock::nowUtc();
    const QString shared = healthLines().sharedReason;
    for (const HealthRow &row : healthRows()) {
        const HealthRowView &view = m_healthRows[row.prefix];
        const auto today = model.label(row.outlet(HealthDay::Today, HealthPart::Text));
        // Hidden by the settings, out of season, or the whole section has nothing to show.
        const bool shown = !today.hidden && !isSectionHidden(row.prefix) && !m_guideShown;
        for (QWidget *cell : view.cells)
            cell->setVisible(shown);
        const DashboardModel::SectionState state = model.row(row.prefix);
        const bool saidOnce = state.failure && !shared.isEmpty() && state.failure->reason == shared;
        const QString line = saidOnce ? QString() : sections::sectionLine(state, now);
        view.reason->setText(line);
        view.reason->setToolTip(plainToolTip(state.failure ? state.failure->service + QStringLiteral(" · ") + state.failure->message : QString()));
        view.reason->setVisible(shown && !line.isEmpty());
        // Old values of a row whose last attempt failed are shown greyed, as a section's are.
        const bool dimmed = (state.stale() && state.updatedAt.isValid()) || m_dimmed.contains(QStringLiteral("health"));
        for (QLabel *label : view.labels)
            label->setEnabled(!dimmed);
    }
}

DashboardWindow::HealthLines DashboardWindow::healthLines() const
{
    const DashboardModel &model = m_dashboard.model();
    const QDateTime now = Clock::nowUtc();
    const DashboardModel::SectionState section = model.section(QStringLiteral("health"));
    if (section.failure)
        return {sections::sectionLine(section, now), section.failure->reason};
    // The rows shown that failed, by reason, in the table's order.
    QList<const HealthRow *> shown;
    QHash<QString, QList<const HealthRow *>> byReason;
    QString shared;
    for (const HealthRow &row : healthRows()) {
        if (model.label(row.outlet(HealthDay::Today, HealthPart::Text)).hidden)
            continue;
        shown << &row;
        const DashboardModel::SectionState state = model.row(row.prefix);
        if (!state.failure)
            continue;
        QList<const HealthRow *> &rows = byReason[state.failure->reason];
        rows << &row;
        if (rows.size() >= 2 && (shared.isEmpty() || rows.size() > byReason.value(shared).size()))
            shared = state.failure->reason;
    }
    if (shared.isEmpty())
        return {};
    const QList<const HealthRow *> &failed = byReason.value(shared);
    const QString line = sections::sectionLine(model.row(failed.first()->prefix), now);
    if (failed.size() == shown.size())
        return {line, shared};
    // Some rows failed alike, others did not: the line names them.
    QStringList captions;
    for (const HealthRow *row : failed)
        captions << row->shortCaption;
    return {captions.join(QStringLiteral(", ")) + QStringLiteral(": ") + line, shared};
}

void DashboardWindow::buildStateViews()
{
    // Next to the title: when the data were fetched and how old they are, or that a refresh runs.
    m_statusLine = new QLabel(this);
    m_statusLine->setObjectName(QStringLiteral("statusLineLabel"));
    m_statusLine->setForegroundRole(QPalette::PlaceholderText);
    m_ui->headerLayout->insertWidget(2, m_statusLine);

    // Under the header: no position (with the way to set one), or a fixed one abroad.
    m_positionBanner = new QFrame(this);
    m_positionBanner->setObjectName(QStringLiteral("positionBanner"));
    auto *bannerLayout = new QHBoxLayout(m_positionBanner);
    bannerLayout->setContentsMargins(0, 0, 0, 0);
    m_positionLabel = new QLabel(m_positionBanner);
    m_positionLabel->setWordWrap(true);
    m_positionLabel->setStyleSheet(QStringLiteral("QLabel { color: #d9534f; }"));
    m_positionButton = new QPushButton(tr("위치 설정…"), m_positionBanner);
    bannerLayout->addWidget(m_positionLabel, 1);
    bannerLayout->addWidget(m_positionButton);
    connect(m_positionButton, &QPushButton::clicked, this, &DashboardWindow::settingsRequested);
    m_ui->rootLayout->insertWidget(1, m_positionBanner);
    m_positionBanner->hide();

    const auto makeLine = [this](const QString &name) {
        auto *line = new QLabel(this);
        line->setObjectName(name + QStringLiteral("SectionLine"));
        line->setWordWrap(true);
        line->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        line->setStyleSheet(QStringLiteral("QLabel { color: #c0392b; }"));
        line->hide();
        return line;
    };
    // Address and weather: a line under their values.
    SectionView address{makeLine(QStringLiteral("address")), {m_ui->addressRoadLabel, m_ui->addressAdminStrativeLabel}};
    m_ui->rootLayout->insertWidget(m_ui->rootLayout->indexOf(m_ui->addressAdminStrativeLabel) + 1, address.line);
    SectionView weather{makeLine(QStringLiteral("weather")), {m_ui->weatherStatusStackView}};
    m_ui->rootLayout->insertWidget(m_ui->rootLayout->indexOf(m_ui->weatherStatusStackView) + 1, weather.line);
    // Health: inside its box, under the rows; the rows show and hide themselves.
    SectionView health{makeLine(QStringLiteral("health")), {}};
    m_ui->healthGrid->addWidget(health.line, m_ui->healthGrid->rowCount(), 0, 1, -1);
    m_sectionViews.insert(QStringLiteral("address"), address);
    m_sectionViews.insert(QStringLiteral("weather"), weather);
    m_sectionViews.insert(QStringLiteral("health"), health);
    // The tables: a line above each, and a mark on its tab.
    const std::tuple<const char *, QWidget *, QTableView *> tables[] = {
        {"air", m_ui->airDustTab, m_ui->airDustMeasuringTableView},
        {"metal", m_ui->airMetalTab, m_ui->airMetalMeasuingTableView},
        {"water", m_ui->waterTab, m_ui->waterTableView},
    };
    for (const auto &[name, tab, table] : tables) {
        SectionView view{makeLine(QString::fromLatin1(name)), {table}};
        view.tab = m_ui->tablesTabWidget->indexOf(tab);
        view.tabTitle = m_ui->tablesTabWidget->tabText(view.tab);
        if (auto *layout = qobject_cast<QVBoxLayout *>(tab->layout()))
            layout->insertWidget(0, view.line);
        m_sectionViews.insert(QString::fromLatin1(name), view);
    }
    // What the lead table's dots mean, above it.
    auto *leadLegend = new QLabel(tr("점: 어제 평균 대비 — ● 0 (초록) · ● 평균 미만 (노랑) · ● 평균 이상 (빨강) · ○ 어제 자료 없음 · 대기환경기준 연간 500 ng/㎥"), this);
    leadLegend->setObjectName(QStringLiteral("metalLegendLabel"));
    leadLegend->setTextFormat(Qt::PlainText);
    leadLegend->setWordWrap(true);
    leadLegend->setForegroundRole(QPalette::PlaceholderText);
    if (auto *layout = qobject_cast<QVBoxLayout *>(m_ui->airMetalTab->layout()))
        layout->insertWidget(0, leadLegend);
    // The air table's station and its distance, above the table.
    auto *station = new QLabel(this);
    station->setObjectName(QStringLiteral("airStationLabel"));
    station->setTextFormat(Qt::PlainText);
    station->setForegroundRole(QPalette::PlaceholderText);
    station->hide();
    if (auto *layout = qobject_cast<QVBoxLayout *>(m_ui->airDustTab->layout()))
        layout->insertWidget(0, station);
    m_airStation = station;
    connect(&m_dashboard.airTable(), &QAbstractItemModel::modelReset, this, [this] {
        if (!waitsWhileHidden())
            updateAirStation();
    });

    buildOutlookViews();
    buildWeatherForecastViews();

    m_ageTimer = new QTimer(this);
    m_ageTimer->setInterval(30 * 1000);
    m_ageTimer->setTimerType(Qt::VeryCoarseTimer);
    connect(m_ageTimer, &QTimer::timeout, this, [this] {
        updateStatusLine();
        for (const QString &name : DashboardModel::sectionNames())
            updateSection(name);
        updateWeatherForecast(); // the hours move on
    });
}

void DashboardWindow::updateAirStation()
{
    // The table's own station (the nearest), whatever stands in for it at a glance.
    const sections::AirSummary air = sections::airSummary(m_dashboard.airTable());
    QStringList parts{air.stationText(), air.measuredText()};
    parts.removeAll(QString());
    QString text = parts.join(QStringLiteral(" · "));
    // A station that stopped reporting is marked, however fresh the refresh.
    if (air.isStale(Clock::now()))
        text += tr("  ⚠ 3시간 넘게 새 측정 없음");
    m_airStation->setText(text);
    m_airStation->setVisible(!text.isEmpty());
}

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
    for (const QString &name : DashboardModel::sectionNames())
        updateSection(name);
    updateStatusLine();
    updatePosition();
    for (const QString &outlet : DashboardModel::labelOutlets())
        updateLabel(outlet);
    for (const QString &outlet : DashboardModel::imageOutlets())
        updateImage(outlet);
    updateAirStation();
    updateWeatherForecast();
    updateOutlook();
}

void DashboardWindow::buildWeatherForecastViews()
{
    m_weatherPanel = new QWidget(this);
    m_weatherPanel->setObjectName(QStringLiteral("weatherForecastPanel"));
    auto *outer = new QVBoxLayout(m_weatherPanel);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(2);
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    m_weatherStrip = new WeatherStrip(m_weatherPanel);
    row->addWidget(m_weatherStrip, 1);
    auto *daysBox = new QVBoxLayout;
    daysBox->setSpacing(2);
    m_weatherDays = new QGridLayout;
    m_weatherDays->setHorizontalSpacing(6);
    m_weatherDays->setVerticalSpacing(1);
    daysBox->addLayout(m_weatherDays);
    m_weatherChartButton = new QToolButton(m_weatherPanel);
    m_weatherChartButton->setObjectName(QStringLiteral("weatherChartButton"));
    m_weatherChartButton->setText(tr("3일 예보 차트"));
    m_weatherChartButton->setToolTip(tr("사흘 동안의 시간별 기온과 강수확률"));
    daysBox->addWidget(m_weatherChartButton, 0, Qt::AlignRight);
    daysBox->addStretch(1);
    row->addLayout(daysBox);
    outer->addLayout(row);
    m_weatherReasons = new QLabel(m_weatherPanel);
    m_weatherReasons->setObjectName(QStringLiteral("weatherForecastReasons"));
    m_weatherReasons->setTextFormat(Qt::PlainText);
    m_weatherReasons->setWordWrap(true);
    m_weatherReasons->setStyleSheet(QStringLiteral("QLabel { color: #c0392b; }"));
    m_weatherReasons->hide();
    outer->addWidget(m_weatherReasons);
    // Under the current weather and its line.
    const int line = m_ui->rootLayout->indexOf(m_sectionViews.value(QStringLiteral("weather")).line);
    m_ui->rootLayout->insertWidget(line >= 0 ? line + 1 : m_ui->rootLayout->indexOf(m_ui->weatherStatusStackView) + 1, m_weatherPanel);
    m_detailCharts.insert(m_weatherChartButton, Dashboard::ChartKind::WeatherForecast);
    connect(m_weatherChartButton, &QAbstractButton::clicked, this, [this] { showAdditionInfoAction(m_weatherChartButton); });
    connect(&m_dashboard, &Dashboard::weatherForecastChanged, this, [this] {
        if (!waitsWhileHidden())
            updateWeatherForecast();
    });
    connect(&m_dashboard.model(), &DashboardModel::rowChanged, this, [this](const QString &prefix) {
        if (prefix.startsWith(QLatin1String("weather")) && !waitsWhileHidden())
            updateWeatherForecast();
    });
    m_ui->weatherSourceLabel->setForegroundRole(QPalette::PlaceholderText);
    updateWeatherForecast();
}

void DashboardWindow::updateWeatherForecast()
{
    if (!m_weatherPanel)
        return;
    const QDate today = living::seoulDate(Clock::now());
    const QList<sections::HourForecast> strip = reads::weatherStrip(m_dashboard.place());
    const std::optional<Coordinate> place = m_dashboard.place().position;
    m_weatherStrip->setHours(strip, today, place);
    m_weatherStrip->setVisible(!strip.isEmpty());
    while (QLayoutItem *item = m_weatherDays->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QList<sections::DayForecast> days = reads::weatherDays(m_dashboard.place());
    int row = 0;
    for (const sections::DayForecast &day : days) {
        auto *icon = new QLabel(m_weatherPanel);
        const QString resource = sections::iconResource(sections::iconName(day.sky, day.rainType, false));
        if (!resource.isEmpty())
            icon->setPixmap(QIcon(resource).pixmap(QSize(18, 18), devicePixelRatioF()));
        auto *name = new QLabel(sections::dayLabel(day.day, today), m_weatherPanel);
        name->setForegroundRole(QPalette::PlaceholderText);
        auto *range = new QLabel(sections::degreesText(day.minimum) + QStringLiteral(" / ") + sections::degreesText(day.maximum), m_weatherPanel);
        auto *rain = new QLabel(day.probability ? QStringLiteral("☂ ") + QString::number(*day.probability) + QLatin1Char('%') : QString(), m_weatherPanel);
        rain->setForegroundRole(QPalette::PlaceholderText);
        const QString tip = sections::dayText(day, today);
        for (QLabel *label : {icon, name, range, rain}) {
            label->setTextFormat(Qt::PlainText);
            label->setToolTip(tip);
        }
        m_weatherDays->addWidget(name, row, 0);
        m_weatherDays->addWidget(icon, row, 1);
        m_weatherDays->addWidget(range, row, 2);
        m_weatherDays->addWidget(rain, row, 3);
        ++row;
    }
    m_weatherChartButton->setVisible(!strip.isEmpty() || !days.isEmpty());
    const QStringList reasons = reads::weatherForecastReasons(m_dashboard.model());
    m_weatherReasons->setText(reasons.join(QLatin1Char('\n')));
    m_weatherReasons->setVisible(!reasons.isEmpty());
    m_weatherPanel->setVisible(!m_guideShown && (!strip.isEmpty() || !days.isEmpty() || !reasons.isEmpty()));
}

void DashboardWindow::buildOutlookViews()
{
    // The advisories in force: red, under the header, above everything else.
    m_advisoryBanner = new QLabel(this);
    m_advisoryBanner->setObjectName(QStringLiteral("advisoryBanner"));
    m_advisoryBanner->setTextFormat(Qt::PlainText);
    m_advisoryBanner->setWordWrap(true);
    m_advisoryBanner->setStyleSheet(QStringLiteral("QLabel { background: #c62828; color: white; font-weight: bold; padding: 4px 8px; border-radius: 4px; }"));
    m_ui->rootLayout->insertWidget(1, m_advisoryBanner);
    m_advisoryBanner->hide();

    // The forecast: a line per pollutant with the region's grade for each day, under the station.
    m_forecastPanel = new QWidget(this);
    m_forecastPanel->setObjectName(QStringLiteral("airForecastPanel"));
    m_forecastGrid = new QGridLayout(m_forecastPanel);
    m_forecastGrid->setContentsMargins(0, 0, 0, 2);
    m_forecastGrid->setHorizontalSpacing(10);
    m_forecastGrid->setVerticalSpacing(2);
    // Above the section's line: when the table is hidden, the line (top-aligned) takes the room.
    if (auto *layout = qobject_cast<QVBoxLayout *>(m_ui->airDustTab->layout())) {
        const int line = layout->indexOf(m_sectionViews.value(QStringLiteral("air")).line);
        layout->insertWidget(line >= 0 ? line : std::max(0, layout->indexOf(m_ui->airDustMeasuringTableView)), m_forecastPanel);
    }
    m_forecastPanel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    connect(&m_dashboard, &Dashboard::outlookChanged, this, [this] {
        if (!waitsWhileHidden())
            updateOutlook();
    });
    connect(&m_dashboard.model(), &DashboardModel::rowChanged, this, [this](const QString &prefix) {
        if ((prefix.endsWith(QLatin1String("Forecast")) || prefix == sections::kAdvisoriesRow) && !waitsWhileHidden())
            updateOutlook();
    });
    updateOutlook();
}

void DashboardWindow::updateOutlook()
{
    const QDate today = Clock::today();
    // The banner.
    const QList<forecast::AlarmItem> inForce = reads::advisoriesInForce(m_dashboard.place());
    const QStringList advisories = sections::advisoryLines(inForce, today);
    QStringList details;
    for (qsizetype i = 0; i < inForce.size() && i < sections::kAdvisoriesListed; ++i) {
        const forecast::AlarmItem &advisory = inForce.at(i);
        details << (advisory.districtName + QLatin1Char(' ') + advisory.moveName).trimmed()
                       + (advisory.issueVal.isEmpty() ? QString() : tr(" · 발령 농도 ") + advisory.issueVal + QStringLiteral(" ㎍/㎥"));
    }
    m_advisoryBanner->setText(advisories.join(QLatin1Char('\n')));
    m_advisoryBanner->setToolTip(plainToolTip(details.join(QLatin1Char('\n'))));
    m_advisoryBanner->setVisible(!advisories.isEmpty() && !m_guideShown);

    // The forecast lines, rebuilt: a handful of labels.
    while (QLayoutItem *item = m_forecastGrid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const auto addLabel = [this](const QString &text, int row, int column, int span = 1) {
        auto *label = new QLabel(text, m_forecastPanel);
        label->setTextFormat(Qt::PlainText);
        m_forecastGrid->addWidget(label, row, column, 1, span);
        return label;
    };
    const auto region = reads::forecastRegion(m_dashboard.place());
    const QList<sections::ForecastLine> lines = reads::forecastLines(m_dashboard.place());
    int row = 0;
    QLabel *title = addLabel(tr("예보") + (region ? QStringLiteral(" · ") + region->daily : QString())
                                 + (lines.isEmpty() ? QString() : QStringLiteral(" · ") + lines.first().issued),
                             row++, 0, -1);
    title->setForegroundRole(QPalette::PlaceholderText);
    if (!region)
        addLabel(sections::noForecastRegion(), row++, 0, -1)->setWordWrap(true);
    for (const sections::ForecastLine &line : lines) {
        QLabel *caption = addLabel(line.caption, row, 0);
        caption->setToolTip(plainToolTip(line.overall));
        int column = 1;
        for (const sections::ForecastDay &day : line.days) {
            auto *dot = new QLabel(m_forecastPanel);
            if (day.dot)
                dot->setPixmap(dotIcon(*day.dot, DotScale::AirGrade).pixmap(QSize(14, 14), devicePixelRatioF()));
            dot->setToolTip(plainToolTip(airGradeLegend()));
            m_forecastGrid->addWidget(dot, row, column++);
            addLabel(day.label + QLatin1Char(' ') + day.grade, row, column++)->setToolTip(plainToolTip(line.overall));
        }
        ++row;
    }
    if (const QString week = reads::forecastWeekText(m_dashboard.place()); !week.isEmpty())
        addLabel(tr("주간 초미세먼지  ") + week, row++, 0, -1);
    // Why a part is missing: each reason once.
    const QStringList reasons = reads::outlookReasons(m_dashboard.model());
    if (!reasons.isEmpty()) {
        QLabel *why = addLabel(reasons.join(QLatin1Char('\n')), row++, 0, -1);
        why->setWordWrap(true);
        why->setStyleSheet(QStringLiteral("QLabel { color: #c0392b; }"));
    }
    m_forecastGrid->setColumnStretch(7, 1);
    m_forecastPanel->setVisible(!m_guideShown && (row > 1 || !region));
}

void DashboardWindow::buildGuide()
{
    m_guide = new QFrame(this);
    m_guide->setObjectName(QStringLiteral("firstStartGuide"));
    m_guide->setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(m_guide);
    auto *text = new QLabel(m_guide);
    text->setObjectName(QStringLiteral("firstStartGuideText"));
    text->setWordWrap(true);
    text->setTextFormat(Qt::RichText);
    text->setOpenExternalLinks(true); // fixed https pages of the three providers
    text->setText(tr("<h3>처음 오셨군요. 서비스 키 두 가지면 됩니다.</h3>"
        "<ol>"
        "<li><b>공공데이터포털</b> — <a href=\"https://www.data.go.kr\">www.data.go.kr</a>에 가입하고 다음 서비스를 "
        "<b>활용 신청</b>한 뒤 일반 인증키를 복사하세요: 에어코리아 대기오염정보, 에어코리아 측정소정보, 대기중금속 측정정보, "
        "기상청 단기예보, 기상청 생활기상지수·보건기상지수, K-water 수돗물 수질정보. 인코딩·디코딩 어느 키든 됩니다.</li>"
        "<li><b>카카오</b> — <a href=\"https://developers.kakao.com\">developers.kakao.com</a>에서 애플리케이션을 만들고 "
        "<b>REST API 키</b>를 복사한 뒤, 앱의 <b>카카오맵(지도/로컬) 사용 설정을 켜세요</b>. 꺼져 있으면 주소와 위치 변환이 거부됩니다.</li>"
        "<li><b>OpenWeatherMap</b> (선택) — <a href=\"https://home.openweathermap.org/api_keys\">home.openweathermap.org/api_keys</a>의 "
        "API key가 있으면 현재 날씨를 OpenWeatherMap에서, 없으면 기상청 초단기실황에서 가져옵니다.</li>"
        "</ol>"
        "<p>키는 설정의 <b>서비스 키</b>에 넣고 <b>키 확인</b>으로 서비스마다 되는지 볼 수 있습니다.</p>"));
    layout->addWidget(text);
    auto *buttons = new QHBoxLayout;
    auto *settings = new QPushButton(tr("설정 열기"), m_guide);
    settings->setObjectName(QStringLiteral("guideSettingsButton"));
    auto *demo = new QPushButton(tr("데모 데이터 보기"), m_guide);
    demo->setObjectName(QStringLiteral("guideDemoButton"));
    buttons->addStretch(1);
    buttons->addWidget(demo);
    buttons->addWidget(settings);
    layout->addLayout(buttons);
    connect(settings, &QPushButton::clicked, this, &DashboardWindow::settingsRequested);
    connect(demo, &QPushButton::clicked, this, &DashboardWindow::demoRequested);
    m_ui->rootLayout->insertWidget(2, m_guide, 0, Qt::AlignTop);
    m_guide->hide();
}

void DashboardWindow::updateGuide()
{
    const ServiceConfig config = ServiceConfig::current();
    const bool noKey = config.portalServiceKey.isEmpty() && config.kakaoRestKey.isEmpty() && config.openWeatherAppId.isEmpty();
    const bool show = noKey && !config.demo && !m_dashboard.model().isDemo();
    if (show == m_guideShown && m_guide->isVisible() == show)
        return;
    m_guideShown = show;
    m_guide->setVisible(show);
    m_ui->healthBox->setVisible(!show);
    m_ui->tablesTabWidget->setVisible(!show);
    if (m_advisoryBanner)
        updateOutlook();
    updateWeatherForecast();
    // The guide says it all: no notice of missing keys, no position banner beside it.
    m_ui->noticeLabel->setVisible(!show && !m_ui->noticeLabel->text().isEmpty());
    for (const QString &name : DashboardModel::sectionNames())
        updateSection(name);
    updatePosition();
    // An open window takes the size of what it now shows (the guide's, or the dashboard's).
    if (isVisible() && !isMaximized() && !isFullScreen()) {
        const QSize wanted = preferredSize();
        resize(width(), show ? wanted.height() : std::max(height(), wanted.height()));
    }
}

QSize DashboardWindow::preferredSize() const
{
    if (!m_guideShown)
        return sizeHint().expandedTo(QSize(720, 560));
    const int width = std::max(720, sizeHint().width());
    return QSize(width, std::max(minimumSizeHint().height(), heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height()));
}

QLabel *DashboardWindow::sectionLineLabel(const QString &section) const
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
        return m_hiddenSections.contains(QStringLiteral("address"));
    if (isHealthOutlet(outlet))
        return m_hiddenSections.contains(QStringLiteral("health")) || m_guideShown;
    return false;
}

void DashboardWindow::updateSection(const QString &name)
{
    const auto it = m_sectionViews.constFind(name);
    if (it == m_sectionViews.constEnd())
        return;
    const SectionView &view = *it;
    const DashboardModel::SectionState state = m_dashboard.model().section(name);
    const QString line = name == QLatin1String("health") ? healthLines().section : sections::sectionLine(state, Clock::nowUtc());
    view.line->setText(line);
    view.line->setVisible(!line.isEmpty() && !m_guideShown);
    view.line->setToolTip(plainToolTip(state.failure ? state.failure->service + QStringLiteral(" · ") + state.failure->message : QString()));
    // Never had data: the reason instead of dashes. Old data: shown, dimmed.
    const bool hidden = state.failure && !state.updatedAt.isValid();
    const bool dimmed = state.stale() && !hidden;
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
    // Labels hide and show by the model too: they follow both.
    for (const QString &outlet : DashboardModel::labelOutlets())
        updateLabel(outlet);
    if (name == QLatin1String("health"))
        updateHealthRows();
    if (view.tab >= 0)
        m_ui->tablesTabWidget->setTabText(view.tab, state.failure ? QStringLiteral("⚠ ") + view.tabTitle : view.tabTitle);
}

void DashboardWindow::updatePosition()
{
    const DashboardModel &model = m_dashboard.model();
    if (m_guideShown) {
        m_positionBanner->hide();
        return;
    }
    switch (model.position()) {
    case DashboardModel::Position::Known:
        m_positionBanner->hide();
        return;
    case DashboardModel::Position::Unknown: {
        QString text = sections::unknownPosition();
        if (!model.positionProblem().isEmpty())
            text += QStringLiteral(" — ") + model.positionProblem();
        m_positionLabel->setText(text);
        m_positionButton->setVisible(true);
        break;
    }
    case DashboardModel::Position::OutsideKorea:
        m_positionLabel->setText(sections::outsideKorea());
        m_positionButton->setVisible(true);
        break;
    }
    m_positionBanner->show();
}

void DashboardWindow::setUpDashboardTable(QTableView *view, CellTableModel *source)
{
    auto *model = new DotDecorationModel(this);
    model->setSourceModel(source);
    // The air table's dots are grades, coloured as Korean air apps colour them.
    if (source == &m_dashboard.airTable())
        model->setScale(DotScale::AirGrade);
    setUpTable(view, model);
    // Rows and columns are sized to their contents when the window is seen: at a reset while it
    // is shown, else when it is shown next. A hidden dashboard does no layout work at a refresh
    // (sizing asks every cell of every row for its text).
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->horizontalHeader()->setStretchLastSection(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setWordWrap(false);
    view->setFocusPolicy(Qt::NoFocus);
    connect(model, &QAbstractItemModel::modelReset, view, [this, view] {
        if (isVisible())
            sizeTable(view);
        else
            m_unsizedTables.insert(view);
        view->scrollToTop();
    });
    m_unsizedTables.insert(view);
}

void DashboardWindow::sizeTable(QTableView *view)
{
    view->resizeColumnsToContents();
    view->resizeRowsToContents();
}

void DashboardWindow::bindModel()
{
    DashboardModel &model = m_dashboard.model();
    // While the window is hidden a change only marks it out of date: it is brought up to date,
    // all at once, when it is shown next (a refresh changes dozens of labels nobody sees).
    connect(&model, &DashboardModel::labelChanged, this, [this](const QString &outlet) {
        if (!waitsWhileHidden())
            updateLabel(outlet);
    });
    connect(&model, &DashboardModel::imageChanged, this, [this](const QString &outlet) {
        if (!waitsWhileHidden())
            updateImage(outlet);
    });
    connect(&model, &DashboardModel::weatherIconChanged, this, [this](const QString &address) {
        // The picture is asked for when it can be seen (and kept for the next start then).
        if (waitsWhileHidden())
            m_weatherIconDue = true;
        else
            showWeatherIcon(address);
    });
    connect(&model, &DashboardModel::noticeChanged, this, [this](const QString &notice) {
        if (!waitsWhileHidden())
            setNotice(notice);
    });
    connect(&model, &DashboardModel::sectionChanged, this, [this](const QString &name) {
        if (waitsWhileHidden())
            return;
        updateSection(name);
        updateStatusLine();
    });
    connect(&model, &DashboardModel::refreshingChanged, this, [this] {
        if (waitsWhileHidden())
            return;
        updateStatusLine();
        updateGuide(); // keys may have come (saved in the settings) or gone
    });
    connect(&model, &DashboardModel::positionChanged, this, [this] {
        if (!waitsWhileHidden())
            updatePosition();
    });
    connect(&model, &DashboardModel::rowChanged, this, [this] {
        if (!waitsWhileHidden())
            updateSection(QStringLiteral("health"));
    });
    bringUpToDate();
    // The last picture at once (a start from the cache, or offline), then the current one.
    showKeptWeatherIcon();
    if (const auto icon = model.weatherIcon())
        showWeatherIcon(*icon);
}

void DashboardWindow::showWeatherIcon(const QString &address)
{
    // Our own icons (the weather service's observation) are drawn here; OpenWeatherMap's are
    // downloaded, and kept for the next start.
    if (address.startsWith(QLatin1String(":/weather/"))) {
        m_ui->weatherStateImageView->setPixmap(QIcon(address).pixmap(QSize(56, 56), devicePixelRatioF()));
        return;
    }
    downloadImage(address, m_ui->weatherStateImageView, [this](const QImage &image) { keepWeatherIcon(image); });
}

QString DashboardWindow::weatherIconFile() const
{
    // The picture, never its address: nothing read back from this file reaches a request.
    return cacheDir() + (m_dashboard.model().isDemo() ? QStringLiteral("/weather-icon-demo.png") : QStringLiteral("/weather-icon.png"));
}

void DashboardWindow::keepWeatherIcon(const QImage &image)
{
    const QString path = weatherIconFile();
    if (pathKind(path) == PathKind::Other || !makePrivateFolder(cacheDir()))
        return;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit())
        SV_ERROR(QStringLiteral("[PopOverViewController] Error, Could not keep the weather icon in %1.").arg(path));
    else
        makePrivateFile(path);
}

void DashboardWindow::showKeptWeatherIcon()
{
    const QString path = weatherIconFile();
    if (pathKind(path) != PathKind::RegularFile || QFileInfo(path).size() > 256 * 1024)
        return;
    QImageReader reader(path, "PNG");
    reader.setAllocationLimit(16); // MB
    QImage image;
    if (reader.read(&image) && !image.isNull())
        m_ui->weatherStateImageView->setPixmap(QPixmap::fromImage(image));
}

void DashboardWindow::updateLabel(const QString &outlet)
{
    auto *label = findChild<QLabel *>(outlet);
    if (!label)
        return;
    const auto state = m_dashboard.model().label(outlet);
    if (m_elided.contains(label))
        setElidedText(label, state.text.value_or(QStringLiteral("–")));
    else
        label->setText(state.text.value_or(QStringLiteral("–")));
    label->setVisible(!state.hidden && !isSectionHidden(outlet));
    // A health row goes with its today label: a row hidden in the settings, or a pollen out of
    // season, takes no room.
    if (isHealthOutlet(outlet) && outlet.endsWith(QLatin1String("TodayLabel")))
        updateHealthRows();
    // A health day's dot takes the colour of the level its text names.
    if (isHealthOutlet(outlet) && outlet.endsWith(QLatin1String("Label")))
        updateImage(outlet.chopped(5) + QStringLiteral("ImageView"));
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
    auto *view = findChild<QLabel *>(outlet);
    if (!view)
        return;
    const auto dot = m_dashboard.model().image(outlet);
    if (!dot || !*dot) {
        view->setPixmap(QPixmap());
        view->setToolTip(QString());
        return;
    }
    // A health day's level in its scale's colours, the legend in the dot's tooltip; anything
    // else (a withdrawn index's ring) in the status colours.
    for (const HealthRow &row : healthRows()) {
        for (const HealthDay day : kHealthDays) {
            if (row.outlet(day, HealthPart::Dot) != outlet)
                continue;
            const int step = row.stepOf(m_dashboard.model().label(row.outlet(day, HealthPart::Text)).text.value_or(QString()));
            if (step >= 0) {
                view->setPixmap(stepIcon(row.colours, step).pixmap(QSize(16, 16), devicePixelRatioF()));
                view->setToolTip(plainToolTip(scaleLegend(row.colours, row.levelNames())));
                return;
            }
        }
    }
    view->setPixmap(statusDotIcon(**dot).pixmap(QSize(16, 16), devicePixelRatioF()));
    view->setToolTip(QString());
}

void DashboardWindow::updateDemoBadge()
{
    const bool demo = m_dashboard.model().isDemo();
    m_ui->demoBadgeLabel->setVisible(demo);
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
    for (QTableView *view : std::exchange(m_unsizedTables, {}))
        sizeTable(view);
    Screen::showEvent(event);
    updateDemoBadge();
    updateGuide();
    updateStatusLine();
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
    const auto row = m_detailRows.constFind(button);
    const auto chart = m_detailCharts.constFind(button);
    if (!button || (row == m_detailRows.cend() && chart == m_detailCharts.cend())) {
        SV_ERROR("[PopOverViewController] Error, Invaild NSButton Tag.");
        return;
    }
    QPointer<DashboardWindow> self(this);
    if (row != m_detailRows.cend()) {
        showPopOverStoryboard(sender, QStringLiteral("AdditionInformationViewController"), QStringLiteral("Main"),
                              [id = *row](Screen *screen) {
                                  if (auto *info = qobject_cast<IndexDetailDialog *>(screen))
                                      info->setAdditionInformation(id);
                              });
        return;
    }
    showPopOverStoryboard(sender, QStringLiteral("AdditionChartViewController"), QStringLiteral("Main"),
                          [self, kind = *chart](Screen *screen) {
                              auto *dialog = qobject_cast<ChartDialog *>(screen);
                              if (!self || !dialog)
                                  return;
                              const sections::Chart contents = self->m_dashboard.chart(kind);
                              const bool dust = kind == Dashboard::ChartKind::AirPollution;
                              dialog->setChartInformation(dust);
                              // Lead in red; PM10 in blue and PM2.5 in orange.
                              const QList<QColor> colours = dust ? QList<QColor>{Qt::blue, QColor(0xff, 0x95, 0x00)}
                                                                 : QList<QColor>{Qt::red};
                              // The lead chart names the station it draws: the one the settings show.
                              const QString station = dust ? QString()
                                                           : QStringLiteral(" · ")
                                                                 + MetalTableModel::getMeasureStation(MetalMeasuring::rawValue(self->m_dashboard.metalStation()));
                              for (qsizetype i = 0; i < contents.lines.size(); ++i) {
                                  const auto &line = contents.lines[i];
                                  dialog->setLineChart(line, line.title + station, colours.value(i, Qt::gray), i > 0);
                              }
                          });
}

} // namespace sorvel
