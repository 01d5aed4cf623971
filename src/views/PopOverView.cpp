#include "views/PopOverView.h"

#include "ui_PopOverViewController.h"

#include "core/Log.h"
#include "dashboard/ViewServices.h"
#include "views/AdditionChartViewController.h"
#include "views/AdditionInformationViewController.h"
#include "views/DotDecorationModel.h"
#include "dashboard/DustMeasuringDelegate.h"
#include "dashboard/MetalMeasuringDelegate.h"
#include "views/StatusDotIcon.h"
#include "dashboard/WaterMeasuringDelegate.h"

#include <QHeaderView>
#include <QIcon>
#include <QStyle>
#include <QTableView>

namespace sorvel {

PopOverView *freshController()
{
    auto *controller = qobject_cast<PopOverView *>(storyboard::instantiate(QStringLiteral("Main"), QStringLiteral("PopOverViewController")));
    if (!controller) {
        SV_ERROR("[PopOverViewController] Error, Could't Instantiate StroyBoard.");
        qFatal("[PopOverViewController] Error, Could't Instantiate StroyBoard.");
    }
    return controller;
}

PopOverView::PopOverView(QWidget *parent)
    : BaseViewController(parent)
    , m_ui(std::make_unique<Ui::PopOverViewController>())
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
        m_ui->settingsButton->setText(QStringLiteral("설정"));
    else
        m_ui->settingsButton->setIcon(settingsIcon);
    for (QWidget *dot : {static_cast<QWidget *>(m_ui->foodPoisoningTodayImageView), static_cast<QWidget *>(m_ui->foodPoisoningTomorrowImageView),
                         static_cast<QWidget *>(m_ui->foodPoisoningAfterImageView), static_cast<QWidget *>(m_ui->commonColdTodayImageView),
                         static_cast<QWidget *>(m_ui->commonColdTomorrowImageView), static_cast<QWidget *>(m_ui->commonColdAfterImageView)}) {
        dot->setFixedSize(16, 16);
    }
    m_ui->weatherStateImageView->setBackgroundColor(Qt::white);

    setUpDashboardTable(m_ui->airDustMeasuringTableView, &DustMeasuringDelegate::shared());
    setUpDashboardTable(m_ui->airMetalMeasuingTableView, &MetalMeasuringDelegate::shared());
    setUpDashboardTable(m_ui->waterTableView, &WaterMeasuringDelegate::shared());

    connect(m_ui->reloadButton, &QToolButton::clicked, this, [this] { m_controller.reloadTodayInformation(); });
    connect(m_ui->settingsButton, &QToolButton::clicked, this, &PopOverView::settingsRequested);
    for (QAbstractButton *button : {static_cast<QAbstractButton *>(m_ui->foodPoisoningInfoButton), static_cast<QAbstractButton *>(m_ui->commonColdInfoButton),
                                    static_cast<QAbstractButton *>(m_ui->airMetalChartButton), static_cast<QAbstractButton *>(m_ui->airDustChartButton)}) {
        connect(button, &QAbstractButton::clicked, this, [this, button] { showAdditionInfoAction(button); });
    }
    bindModel();
    applyAppearance();
}

PopOverView::~PopOverView() = default;

void PopOverView::setUpDashboardTable(QTableView *view, TableDataSource *source)
{
    auto *model = new DotDecorationModel(this);
    model->setSourceModel(source);
    setUpTable(view, model);
    view->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    view->horizontalHeader()->setStretchLastSection(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setWordWrap(false);
    view->setFocusPolicy(Qt::NoFocus);
    connect(model, &QAbstractItemModel::modelReset, view, [view] {
        view->resizeColumnsToContents();
        view->scrollToTop();
    });
    view->resizeColumnsToContents();
}

void PopOverView::bindModel()
{
    DashboardModel &model = m_controller.model();
    connect(&model, &DashboardModel::labelChanged, this, &PopOverView::updateLabel);
    connect(&model, &DashboardModel::imageChanged, this, &PopOverView::updateImage);
    connect(&model, &DashboardModel::weatherIconChanged, this, [this](const QString &address) {
        downloadImage(address, m_ui->weatherStateImageView);
    });
    connect(&model, &DashboardModel::noticeChanged, this, &PopOverView::setNotice);
    setNotice(model.notice());
    for (const QString &outlet : DashboardModel::labelOutlets())
        updateLabel(outlet);
    for (const QString &outlet : DashboardModel::imageOutlets())
        updateImage(outlet);
    if (const auto icon = model.weatherIcon())
        downloadImage(*icon, m_ui->weatherStateImageView);
}

void PopOverView::updateLabel(const QString &outlet)
{
    auto *label = findChild<QLabel *>(outlet);
    if (!label)
        return;
    const auto state = m_controller.model().label(outlet);
    label->setText(state.text.value_or(QStringLiteral("–")));
    label->setVisible(!state.hidden);
}

void PopOverView::updateImage(const QString &outlet)
{
    auto *view = findChild<QLabel *>(outlet);
    if (!view)
        return;
    const auto dot = m_controller.model().image(outlet);
    if (dot && *dot)
        view->setPixmap(statusDotIcon(**dot).pixmap(QSize(16, 16), devicePixelRatioF()));
    else
        view->setPixmap(QPixmap());
}

void PopOverView::updateDemoBadge()
{
    const bool demo = m_controller.model().isDemo();
    m_ui->demoBadgeLabel->setVisible(demo);
    // The application name is appended by Qt: "DEMO — Sorvel".
    setWindowTitle(demo ? QStringLiteral("DEMO") : QString());
}

void PopOverView::setNotice(const QString &text)
{
    m_ui->noticeLabel->setText(text);
    m_ui->noticeLabel->setVisible(!text.isEmpty());
}

void PopOverView::applyAppearance()
{
    // The dots are repainted for the palette and the scale factor in use.
    for (const QString &outlet : DashboardModel::imageOutlets())
        updateImage(outlet);
}

void PopOverView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        applyAppearance();
    BaseViewController::changeEvent(event);
}

void PopOverView::showEvent(QShowEvent *event)
{
    BaseViewController::showEvent(event);
    updateDemoBadge();
    m_controller.viewWillAppear();
    emit shown();
}

void PopOverView::hideEvent(QHideEvent *event)
{
    BaseViewController::hideEvent(event);
    m_controller.viewDidDisappear();
    emit hidden();
}

void PopOverView::showAdditionInfoAction(QWidget *sender)
{
    const auto kind = PopOverViewController::detailKind(sender ? sender->property("tag").toInt() : 0);
    if (!kind)
        return;
    QPointer<PopOverView> self(this);
    showPopOverStoryboard(sender, PopOverViewController::detailIdentifier(*kind), QStringLiteral("Main"),
                          [self, kind = *kind](BaseViewController *controller) {
                              if (!self)
                                  return;
                              using Kind = PopOverViewController::DetailKind;
                              if (kind == Kind::FoodPoisoning || kind == Kind::CommonCold) {
                                  if (auto *info = qobject_cast<AdditionInformationViewController *>(controller))
                                      info->setAdditionInformation(kind == Kind::FoodPoisoning ? AdditionInformationViewController::AdditionIndexType::foodPoisoning
                                                                                               : AdditionInformationViewController::AdditionIndexType::commonCold);
                                  return;
                              }
                              auto *chart = qobject_cast<AdditionChartViewController *>(controller);
                              const auto contents = PopOverViewController::chart(kind);
                              if (!chart || !contents)
                                  return;
                              const bool dust = kind == Kind::AirPollutionChart;
                              chart->setChartInformation(dust);
                              // Lead in red; PM10 in blue and PM2.5 in orange.
                              const QList<QColor> colours = dust ? QList<QColor>{Qt::blue, QColor(0xff, 0x95, 0x00)}
                                                                 : QList<QColor>{Qt::red};
                              for (qsizetype i = 0; i < contents->lines.size(); ++i) {
                                  const auto &line = contents->lines[i];
                                  chart->setLineChart(contents->title, line.label, line.points, colours.value(i, Qt::gray),
                                                      Qt::white, i > 0);
                              }
                          });
}

} // namespace sorvel
