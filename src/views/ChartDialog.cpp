// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/ChartDialog.h"

#include "ui_ChartDialog.h"

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/NumberText.h"
#include "core/UrlText.h"
#include "dashboard/Dashboard.h"
#include "dashboard/MetalTableModel.h"
#include "dashboard/WeatherWords.h"
#include "views/IndexDetailDialog.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QScatterSeries>
#include <QValueAxis>

#include <QDateTime>
#include <QLineF>
#include <QMouseEvent>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace sorvel {
namespace {

// How near (in pixels) the pointer must come to a point for its tooltip.
constexpr double kHoverReach = 12.0;
// A standard more than this many times the highest value is not drawn.
constexpr double kFarAbove = 5.0;

} // namespace

ChartDialog::ChartDialog(QWidget *parent)
    : Screen(parent)
    , m_ui(std::make_unique<Ui::ChartDialog>())
{
    m_ui->setupUi(this);
    closeOnEscape();
    makeTitle(m_ui->titleLabel, 1.35);
    m_ui->referenceLabel->setForegroundRole(QPalette::PlaceholderText);
    for (QChartView *view : {m_ui->topChartView, m_ui->bottomChartView}) {
        view->setRenderHint(QPainter::Antialiasing);
        view->setRubberBand(QChartView::NoRubberBand);
        view->setMouseTracking(true); // the points say their time and value when hovered
        view->viewport()->setMouseTracking(true);
        view->viewport()->installEventFilter(this);
    }
    resize(640, 560);
}

ChartDialog::~ChartDialog() = default;

QString ChartDialog::titleText(charts::ChartKind kind)
{
    switch (kind) {
    case charts::ChartKind::AirPollution: return tr("대기오염 측정정보");
    case charts::ChartKind::HeavyMetal: return tr("중금속 대기정보 - 납 [Lead, Pb]");
    case charts::ChartKind::WeatherForecast: break;
    }
    return tr("10일 예보");
}

QString ChartDialog::sourceText(charts::ChartKind kind)
{
    return kind == charts::ChartKind::WeatherForecast ? tr("※ 기상청 (Korea Meteorological Administration, 氣象廳)")
                                                        : tr("※ 한국환경공단 (Korea Environment Corporation, 韓國環境公團)");
}

QString ChartDialog::contentsText(charts::ChartKind kind)
{
    if (kind == charts::ChartKind::WeatherForecast) {
        // Short: the two charts need the room.
        return tr("날마다의 최저·최고 기온과 강수확률입니다. 처음 사나흘은 하루 여덟 번 발표되는 단기예보, 그 뒤는 하루 두 번(06시, 18시) "
                  "발표되는 중기예보를 따릅니다.\n"
                  "\uF8FF 강수확률 : 그날 1mm 이상의 비나 눈이 올 확률 가운데 가장 높은 것 (중기예보는 오전과 오후 가운데 높은 쪽)");
    }
    if (kind == charts::ChartKind::AirPollution) {
        return tr("미세먼지는 천식 같은 호흡기 질병을 악화시키고 폐 기능을 떨어뜨립니다. 초미세먼지는 입자가 매우 작아 코 점막에서 "
                              "걸러지지 않고 폐포까지 닿아 천식과 폐질환의 유병률, 조기 사망률을 높입니다. 또한 시야를 흐리게 하고, "
                              "식물의 잎에 쌓여 신진대사를 방해하며, 건축물이나 유적, 동상에 쌓여 부식을 일으킵니다.\n\n"
                              "\uF8FF PM10 : 입자의 크기가 10㎛ 이하인 미세먼지\n"
                              "\uF8FF PM2.5 : 입자의 크기가 2.5㎛ 이하인 초미세먼지");
    }
    return tr("납은 오랫동안 노출되면 혈액과 뼈, 세포에 쌓여 신경계에 영향을 주고, 많이 들이마시면 경련, 지능 발달 저하, "
                          "행동 장애를 일으킬 수 있어 국내외에서 대기환경기준을 정해 관리합니다.\n\n"
                          "\uF8FF 예전에는 자동차 배출가스가 주된 배출원이었으나, 지금은 주로 금속 제련 과정에서 배출됩니다.\n"
                          "\uF8FF 대기 중의 납은 호흡을 통해 몸에 들어와 혈액과 뼈, 세포에 쌓입니다.\n"
                          "\uF8FF 지나치게 노출되면 경련, 지능 발달 저하, 행동 장애 같은 신경 장애를 일으킵니다.\n\n"
                          "* 납 대기환경기준 : 한국 500 ng/㎥ (연간), 세계보건기구·유럽연합 500 ng/㎥ (연간), 미국 150 ng/㎥ (3개월)");
}

QString ChartDialog::summaryText(const QList<QPointF> &values, const QString &unit, const QString &standard, Moment moment)
{
    if (values.isEmpty())
        return tr("자료 없음");
    const auto lowest = std::min_element(values.begin(), values.end(), [](auto a, auto b) { return a.y() < b.y(); });
    const auto highest = std::max_element(values.begin(), values.end(), [](auto a, auto b) { return a.y() < b.y(); });
    QStringList parts{tr("가장 낮음 %1").arg(hoverText(*lowest, unit, moment)), tr("가장 높음 %1").arg(hoverText(*highest, unit, moment))};
    // Measurements end with the latest; days ahead have none.
    if (moment != Moment::Day)
        parts.prepend(tr("최근 %1").arg(hoverText(values.last(), unit, moment)));
    if (!standard.isEmpty())
        parts << standard;
    return parts.join(QStringLiteral(", "));
}

QString ChartDialog::hoverText(const QPointF &point, const QString &unit, Moment moment, const QString &name)
{
    const double value = point.y();
    // Whole values as they are measured (fine dust), others as the table writes them.
    const QString number = value == std::floor(value) ? fixedText(value, 0) : measuredText(value);
    const QString reading = (name.isEmpty() ? QString() : name + QLatin1Char(' ')) + number + QLatin1Char(' ') + unit;
    if (moment == Moment::Day)
        return weather::weekdayLabel(QDateTime::fromSecsSinceEpoch(qint64(point.x()), Clock::seoulZone()).date()) + QStringLiteral(" · ") + reading;
    const QString day = moment == Moment::DayAndHour ? formatDate(QDateTime::fromSecsSinceEpoch(qint64(point.x())), QStringLiteral("MM-dd ")) : QString();
    return day + transformTimeInterval(point.x()) + QStringLiteral(" · ") + reading;
}

void ChartDialog::hoverPoint(const QPointF &point, bool over, bool isBottom)
{
    QChartView *view = isBottom ? m_ui->bottomChartView : m_ui->topChartView;
    if (!over) {
        QToolTip::hideText();
        return;
    }
    const QPoint at = view->chart() ? view->mapFromScene(view->chart()->mapToPosition(point)) : QPoint();
    // Shown while the pointer stays near the point, however long it rests there.
    const int reach = int(kHoverReach);
    constexpr int kRestingMs = 10 * 60 * 1000;
    const QList<QPointF> &values = drawnValues(isBottom);
    const QString name = m_pointNames[isBottom ? 1 : 0].value(values.indexOf(point));
    QToolTip::showText(view->mapToGlobal(at) + QPoint(8, -24), hoverText(point, unit(isBottom), m_moments[isBottom ? 1 : 0], name), view,
                       QRect(at - QPoint(reach, reach), QSize(2 * reach, 2 * reach)), kRestingMs);
}

void ChartDialog::fitInto(const QSize &room)
{
    m_ui->contentsLabel->setVisible(true);
    if (minimumSizeHint().height() > room.height())
        m_ui->contentsLabel->setVisible(false);
}

bool ChartDialog::eventFilter(QObject *watched, QEvent *event)
{
    // A pointer at rest makes Qt ask the view for a tooltip; the chart's scene has none to give
    // and hides any tooltip shown, the point's readout with it. The readout is the view's.
    if (event->type() == QEvent::ToolTip) {
        for (const bool isBottom : {false, true}) {
            QChartView *view = isBottom ? m_ui->bottomChartView : m_ui->topChartView;
            if (watched != view->viewport())
                continue;
            if (m_hovered && !QToolTip::isVisible())
                hoverPoint(*m_hovered, true, isBottom);
            return true;
        }
    }
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Leave) {
        for (const bool isBottom : {false, true}) {
            QChartView *view = isBottom ? m_ui->bottomChartView : m_ui->topChartView;
            if (watched != view->viewport())
                continue;
            const std::optional<QPointF> point = event->type() == QEvent::MouseMove
                                                     ? pointNear(static_cast<QMouseEvent *>(event)->position(), isBottom)
                                                     : std::nullopt;
            // A tooltip hidden meanwhile (a window activated, a focus change) comes back on the
            // next move over its point.
            if (point != m_hovered || (point && !QToolTip::isVisible())) {
                m_hovered = point;
                hoverPoint(point.value_or(QPointF()), point.has_value(), isBottom);
            }
        }
    }
    return Screen::eventFilter(watched, event);
}

std::optional<QPointF> ChartDialog::pointNear(const QPointF &position, bool isBottom)
{
    QChartView *view = isBottom ? m_ui->bottomChartView : m_ui->topChartView;
    QChart *chart = view->chart();
    if (!chart || chart->series().isEmpty())
        return std::nullopt;
    QAbstractSeries *series = chart->series().first();
    std::optional<QPointF> nearest;
    double best = kHoverReach;
    for (const QPointF &value : drawnValues(isBottom)) {
        const QPointF at = view->mapFromScene(chart->mapToPosition(value, series));
        const double distance = QLineF(at, position).length();
        if (distance <= best) {
            best = distance;
            nearest = value;
        }
    }
    return nearest;
}

void ChartDialog::setInformation(charts::ChartKind kind)
{
    m_unit = kind == charts::ChartKind::AirPollution ? QStringLiteral("㎍/㎥")
             : kind == charts::ChartKind::HeavyMetal ? QStringLiteral("ng/㎥")
                                                       : QStringLiteral("℃");
    m_ui->titleLabel->setText(titleText(kind));
    m_ui->contentsLabel->setText(bulletsForDisplay(contentsText(kind)));
    m_ui->referenceLabel->setText(sourceText(kind));
}

QString ChartDialog::subtitleText(charts::ChartKind kind, const About &about) const
{
    QStringList parts;
    switch (kind) {
    case charts::ChartKind::HeavyMetal:
        parts << about.station; // "수도권측정소": the name says what it is
        break;
    case charts::ChartKind::AirPollution:
        parts << about.place;
        if (!about.station.isEmpty())
            parts << tr("%1 측정소").arg(about.station);
        break;
    case charts::ChartKind::WeatherForecast: {
        parts << about.place;
        // Each forecast's issue: its time today, else its day and time ("단기 05:00 · 중기 12-16 18:00 발표").
        const auto issue = [](const QDateTime &at) {
            return formatDate(at, at.toTimeZone(Clock::seoulZone()).date() == Clock::today() ? QStringLiteral("HH:mm") : QStringLiteral("MM-dd HH:mm"));
        };
        QStringList issues;
        if (about.issued.isValid())
            issues << tr("단기 %1").arg(issue(about.issued));
        if (about.midTermIssued.isValid())
            issues << tr("중기 %1").arg(issue(about.midTermIssued));
        if (!issues.isEmpty())
            parts << tr("%1 발표").arg(issues.join(QStringLiteral(" · ")));
        break;
    }
    }
    parts.removeAll(QString());
    QStringList lines{parts.join(QStringLiteral(" · "))};
    for (const QString &standard : m_standardsOff)
        lines << tr("%1: 값보다 훨씬 높아 그래프 밖에 있습니다").arg(standard);
    lines.removeAll(QString());
    return lines.join(QLatin1Char('\n'));
}

ChartDialog::About ChartDialog::aboutOf(const Dashboard &dashboard, const QString &placeName, charts::ChartKind kind)
{
    About about;
    about.place = !placeName.isEmpty() ? placeName : !dashboard.place().address.city.isEmpty() ? dashboard.place().address.city : dashboard.place().address.province;
    // The lead chart names the station it draws (the one the settings show), the dust chart the nearest.
    if (kind == charts::ChartKind::HeavyMetal)
        about.station = MetalTableModel::getMeasureStation(MetalMeasuring::rawValue(dashboard.metalStation()));
    else if (kind == charts::ChartKind::AirPollution)
        about.station = dashboard.airTable().station().name;
    else if (kind == charts::ChartKind::WeatherForecast) {
        about.issued = dashboard.place().weather.shortTermIssue;
        about.midTermIssued = dashboard.place().weather.midTermIssue;
    }
    return about;
}

void ChartDialog::showChart(const charts::Chart &contents, charts::ChartKind kind, const About &about)
{
    setInformation(kind);
    m_standardsOff.clear();
    const QList<QColor> colours = kind == charts::ChartKind::AirPollution ? QList<QColor>{Qt::blue, QColor(0xff, 0x95, 0x00)}
                                  : kind == charts::ChartKind::HeavyMetal ? QList<QColor>{Qt::red}
                                                                            : QList<QColor>{QColor(0xe5, 0x39, 0x35), QColor(0x1e, 0x88, 0xe5), QColor(0x42, 0xa5, 0xf5)};
    // The first line and those drawn with it above, the next below.
    QList<charts::ChartLine> boxes[2];
    QList<QColor> boxColours[2];
    int box = -1;
    for (qsizetype i = 0; i < contents.lines.size(); ++i) {
        const auto &line = contents.lines[i];
        if (box < 0 || !line.withPrevious)
            box = std::min(box + 1, 1);
        boxes[box] << line;
        boxColours[box] << colours.value(i, Qt::gray);
    }
    for (const int b : {0, 1}) {
        if (!boxes[b].isEmpty())
            setBoxChart(boxes[b], boxes[b].first().title, boxColours[b], b > 0, contents.axis);
    }
    if (boxes[1].isEmpty())
        m_ui->bottomChartBox->setVisible(false);
    const QString subtitle = subtitleText(kind, about);
    m_ui->subtitleLabel->setText(subtitle);
    m_ui->subtitleLabel->setVisible(!subtitle.isEmpty());
    // Room for every chart shown, in either language.
    resize(width(), std::max(height(), sizeHint().height()));
}

QList<std::pair<double, QString>> ChartDialog::timeAxisTicks(double minimum, double maximum, int count)
{
    // Whole hours of Seoul's day, every 1, 2, 3, 4, 6 or 12 hours, at most `count` of them, inside the range.
    QList<std::pair<double, QString>> ticks;
    const double span = maximum - minimum;
    if (!(span > 0.0))
        return ticks;
    int stepHours = 12;
    for (int candidate : {1, 2, 3, 4, 6, 12}) {
        if (span / (candidate * 3600.0) <= count) {
            stepHours = candidate;
            break;
        }
    }
    QDateTime tick = QDateTime::fromSecsSinceEpoch(qint64(std::ceil(minimum)), Clock::seoulZone());
    tick = QDateTime(tick.date(), QTime(tick.time().hour(), 0), Clock::seoulZone());
    if (tick.toSecsSinceEpoch() < minimum)
        tick = tick.addSecs(3600);
    while (tick.time().hour() % stepHours != 0)
        tick = tick.addSecs(3600);
    // Over more than a day, midnight is named by its date.
    const bool days = span > 24 * 3600.0;
    for (; tick.toSecsSinceEpoch() <= maximum; tick = tick.addSecs(stepHours * 3600)) {
        const double x = double(tick.toSecsSinceEpoch());
        ticks.append({x, days && tick.time().hour() == 0 ? formatDate(tick, QStringLiteral("MM-dd")) : transformTimeInterval(x)});
    }
    return ticks;
}

QList<std::pair<double, QString>> ChartDialog::dayAxisTicks(double minimum, double maximum)
{
    QList<std::pair<double, QString>> ticks;
    if (!(maximum > minimum))
        return ticks;
    const QDate first = QDateTime::fromSecsSinceEpoch(qint64(std::floor(minimum)), Clock::seoulZone()).date();
    for (QDate day = first;; day = day.addDays(1)) {
        const double noon = double(QDateTime(day, QTime(12, 0), Clock::seoulZone()).toSecsSinceEpoch());
        if (noon > maximum)
            break;
        if (noon >= minimum)
            ticks.append({noon, weather::weekdayName(day) + QStringLiteral("<br>") + QString::number(day.day())});
    }
    return ticks;
}

namespace {

// Where a chart's points lie: their first and last time (an hour wide at least; a day's point
// half a day either side), their lowest and highest value.
struct Extent {
    double minX = 0, maxX = 1, minY = 0, maxY = 0;
};

Extent extentOf(QList<QPointF> values, bool daily)
{
    Extent extent;
    if (values.isEmpty())
        return extent;
    std::sort(values.begin(), values.end(), [](const QPointF &a, const QPointF &b) { return a.x() < b.x(); });
    extent.minX = values.first().x();
    extent.maxX = values.last().x();
    extent.maxY = std::max_element(values.begin(), values.end(), [](auto a, auto b) { return a.y() < b.y(); })->y();
    extent.minY = std::min_element(values.begin(), values.end(), [](auto a, auto b) { return a.y() < b.y(); })->y();
    if (daily) {
        extent.minX -= 12 * 3600.0;
        extent.maxX += 12 * 3600.0;
    }
    if (extent.maxX <= extent.minX)
        extent.maxX = extent.minX + 3600;
    return extent;
}

// The time axis below and the value axis on the left, attached to every series of the chart.
QValueAxis *addAxes(QChart *chart, const Extent &extent, std::optional<double> standard, const QString &boxUnit, bool daily)
{
    auto *axisX = new QCategoryAxis;
    axisX->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axisX->setRange(extent.minX, extent.maxX);
    axisX->setStartValue(extent.minX);
    for (const auto &[x, text] : daily ? ChartDialog::dayAxisTicks(extent.minX, extent.maxX) : ChartDialog::timeAxisTicks(extent.minX, extent.maxX)) {
        if (x > extent.minX)
            axisX->append(text, x);
    }

    // Values on the left, in the chart's unit, from zero (or a little below the lowest point,
    // for temperatures under zero) up to a little above the highest point or the standard drawn,
    // whichever is higher; a probability from 0 to 100 %.
    auto *axisY = new QValueAxis;
    const double top = std::max(extent.maxY, standard.value_or(0.0));
    const double bottom = std::min(0.0, extent.minY);
    if (boxUnit == QLatin1String("%")) {
        axisY->setRange(0, 100);
    } else {
        const double span = top - bottom;
        axisY->setRange(bottom < 0 ? bottom - span * 0.1 : 0.0, top > 0 ? top + std::max(span, 1.0) * 0.15 : 1.0);
        axisY->applyNiceNumbers();
    }
    // As many decimals as the ticks' step needs: ticks every 0.5 read "0.5, 1.0, 1.5", not
    // "0, 1, 1, 2, 2".
    const double step = axisY->tickCount() > 1 ? (axisY->max() - axisY->min()) / (axisY->tickCount() - 1) : 1.0;
    const int decimals = step >= 1.0 - 1e-9 && std::abs(step - std::round(step)) < 1e-9 ? 0 : step >= 0.1 - 1e-9 ? 1 : 2;
    axisY->setLabelFormat(QStringLiteral("%.%1f").arg(decimals));
    axisY->setTitleText(boxUnit);
    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignLeft);
    for (QAbstractSeries *series : chart->series()) {
        series->attachAxis(axisX);
        series->attachAxis(axisY);
    }
    return axisY;
}

// How wide a day's bar is, either side of its noon: most of the day, a gap between days.
constexpr double kHalfBar = 7 * 3600.0;

// A line's own series, added to the chart: the area under its segments or its segments alone,
// with a circle at each point; or a bar at each point.
void addLine(QChart *chart, const QList<QPointF> &values, const charts::ChartLine &line, const QColor &color)
{
    auto *edge = new QLineSeries;
    if (line.shape == charts::Shape::Bars) {
        // One outline rising to each value and back to zero: the area under it is the bars.
        for (const QPointF &p : values) {
            edge->append(p.x() - kHalfBar, 0);
            edge->append(p.x() - kHalfBar, p.y());
            edge->append(p.x() + kHalfBar, p.y());
            edge->append(p.x() + kHalfBar, 0);
        }
    } else {
        // Straight segments from point to point (a curve would dip below what was measured).
        for (const QPointF &p : values)
            edge->append(p);
    }
    QAbstractSeries *drawn = edge;
    if (line.shape == charts::Shape::Line) {
        edge->setPen(QPen(color, 2.0));
    } else {
        auto *area = new QAreaSeries(edge);
        // An area series does not own its boundary line.
        edge->setParent(area);
        QColor fill = color;
        fill.setAlphaF(line.shape == charts::Shape::Bars ? 0.55 : 0.22);
        area->setBrush(fill);
        area->setPen(QPen(color, line.shape == charts::Shape::Bars ? 1.0 : 2.0));
        drawn = area;
    }
    drawn->setName(line.label);
    chart->addSeries(drawn);
}

// A line's standard, dashed across the whole chart with its label in the legend; false where
// it is many times the highest value and would flatten the values at the axis's foot (then
// hidden, and named under the title instead).
bool addStandard(QChart *chart, const QList<QPointF> &values, const charts::ChartLine &line, const Extent &extent)
{
    const Extent own = extentOf(values, false);
    const bool shown = line.standard.value > 0.0 && !(own.maxY >= 0.0 && !values.isEmpty() && line.standard.value > kFarAbove * own.maxY);
    if (line.shape != charts::Shape::Area)
        return shown;
    auto *standard = new QLineSeries;
    standard->setName(line.standard.label);
    standard->append(extent.minX, line.standard.value);
    standard->append(extent.maxX, line.standard.value);
    standard->setPen(QPen(QColor(0xc6, 0x28, 0x28), 1.2, Qt::DashLine));
    chart->addSeries(standard);
    if (!shown) {
        chart->legend()->markers(standard).first()->setVisible(false);
        standard->setVisible(false);
    }
    return shown;
}

QScatterSeries *circlesOf(const QList<QPointF> &values, const QColor &color)
{
    auto *circles = new QScatterSeries;
    circles->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    circles->setMarkerSize(6.0); // radius 3
    circles->setBrush(Qt::white);
    circles->setPen(QPen(color, 1.5));
    for (const QPointF &p : values)
        circles->append(p);
    return circles;
}

} // namespace

void ChartDialog::setLineChart(const charts::ChartLine &line, const QString &boxTitle, const QColor &color, bool isBottom)
{
    setBoxChart({line}, boxTitle, {color}, isBottom);
}

void ChartDialog::setBoxChart(const QList<charts::ChartLine> &lines, const QString &boxTitle, const QList<QColor> &colours, bool isBottom,
                              const charts::TimeAxis &axis)
{
    const int b = isBottom ? 1 : 0;
    QGroupBox *box = isBottom ? m_ui->bottomChartBox : m_ui->topChartBox;
    QChartView *view = isBottom ? m_ui->bottomChartView : m_ui->topChartView;
    QList<QList<QPointF>> sorted;
    QList<QPointF> drawn;
    m_pointNames[b].clear();
    for (const charts::ChartLine &line : lines) {
        QList<QPointF> values = line.points;
        std::sort(values.begin(), values.end(), [](const QPointF &p, const QPointF &q) { return p.x() < q.x(); });
        sorted << values;
        drawn += values;
        for (qsizetype i = 0; i < values.size(); ++i)
            m_pointNames[b] << (lines.size() > 1 ? line.label : QString());
    }
    (isBottom ? m_bottomValues : m_topValues) = drawn;
    const charts::ChartLine first = lines.value(0);
    m_boxUnits[b] = first.unit.isEmpty() ? m_unit : first.unit;
    const Extent extent = extentOf(drawn, axis.daily);
    m_moments[b] = axis.daily ? Moment::Day : drawn.size() > 1 && extent.maxX - extent.minX > 24 * 3600.0 ? Moment::DayAndHour : Moment::Hour;
    const QString boxUnit = m_boxUnits[b];
    if (isBottom)
        box->setVisible(true);
    box->setTitle(boxTitle);

    auto *chart = new QChart;
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(4, 4, 18, 4));
    chart->setPlotAreaBackgroundVisible(true);
    chart->setPlotAreaBackgroundBrush(Qt::white);
    chart->legend()->setAlignment(Qt::AlignTop);

    std::optional<double> standardDrawn;
    QStringList summaries;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const charts::ChartLine &line = lines[i];
        const QList<QPointF> &values = sorted[i];
        const QColor color = colours.value(i, Qt::gray);
        addLine(chart, values, line, color);
        const bool standardShown = addStandard(chart, values, line, extent);
        if (line.standard.value > 0.0 && !standardShown && !m_standardsOff.contains(line.standard.label))
            m_standardsOff << line.standard.label;
        if (standardShown)
            standardDrawn = std::max(standardDrawn.value_or(0.0), line.standard.value);
        if (line.shape != charts::Shape::Bars) {
            QScatterSeries *circles = circlesOf(values, color);
            chart->addSeries(circles);
            chart->legend()->markers(circles).first()->setVisible(false);
        }
        const QString summary = summaryText(values, boxUnit, line.standard.value > 0.0 ? line.standard.label : QString(), m_moments[b]);
        summaries << (lines.size() > 1 ? line.label + QStringLiteral(": ") + summary : summary);
    }
    // Where one forecast hands over to the next, a dotted line across the box (named once, above).
    QLineSeries *boundary = nullptr;
    if (axis.boundary && !drawn.isEmpty()) {
        boundary = new QLineSeries;
        boundary->setName(axis.boundaryLabel);
        boundary->setPen(QPen(QColor(0x75, 0x75, 0x75), 1.2, Qt::DotLine));
        chart->addSeries(boundary);
        if (isBottom)
            chart->legend()->markers(boundary).first()->setVisible(false);
    }
    // Bars alone need no legend: the box's title names them.
    if (lines.size() == 1 && first.shape == charts::Shape::Bars)
        chart->legend()->setVisible(false);
    if (drawn.isEmpty())
        chart->setTitle(tr("자료 없음"));
    // What a screen reader says of the chart, since its points cannot be read one by one.
    view->setAccessibleName(boxTitle);
    view->setAccessibleDescription(summaries.join(QStringLiteral("; ")));

    const QValueAxis *values = addAxes(chart, extent, standardDrawn, boxUnit, axis.daily);
    if (boundary) {
        boundary->append(*axis.boundary, values->min());
        boundary->append(*axis.boundary, values->max());
    }
    QChart *old = view->chart();
    view->setChart(chart);
    delete old;
}

} // namespace sorvel
