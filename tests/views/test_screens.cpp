// SPDX-License-Identifier: GPL-3.0-or-later
// The screens the dashboard opens: the index details and the charts; the image download.
#include "views/GuiTest.h"

#include "dashboard/WeatherWords.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QLineSeries>

namespace {

// A lead table of two stations and today's two hours of fine dust; station 3 is chosen for the place.
void fillForDetails(Dashboard &dashboard)
{
    dashboard.setChoices({.metalStation = 3});
    MetalTableModel::Item a, b, c;
    a.stationCode = 3; a.value = 5.0; a.setSDate(QStringLiteral("20210305020000"));
    b.stationCode = 1; b.value = 9.0; b.setSDate(QStringLiteral("20210305020000"));
    c.stationCode = 3; c.value = 7.0; c.setSDate(QStringLiteral("20210305040000"));
    dashboard.metalTable().setItems({c, b, a});
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    QList<AirTableModel::Item> rows;
    for (const int hour : {13, 12}) {
        AirTableModel::Item row;
        row.setDataTime(today + QStringLiteral(" %1:00").arg(hour));
        row.pm10Value = hour * 2;
        row.pm25Value = hour;
        row.setMeasured(MsrstnAcctoRltmMesureDnsty::XMLKeys::pm10Value, true);
        row.setMeasured(MsrstnAcctoRltmMesureDnsty::XMLKeys::pm25Value, true);
        rows << row;
    }
    dashboard.airTable().setItems(rows);

}

// A detail button pressed as a person would, with nothing else open.
void press(QAbstractButton *button)
{
    // Windows left from an earlier press would be found by topLevel as well, and the checks for
    // exactly one dialog would fail. Callers therefore fetch their dialogs again after a press and
    // drop the pointers they held before.
    closeTopLevels();
    button->click();
    // Two rounds: the second handles events that are still queued when the first returns, so that
    // callers find the dialog open and filled.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

} // namespace

TEST_F(GuiTest, DetailButtonsOpenTheIndexScreensFilled)
{
    Dashboard dashboard{ServiceConfig::current()};
    fillForDetails(dashboard);
    DashboardWindow view(dashboard);
    view.show();
    auto &ui = view.ui();

    press(view.findChild<QToolButton *>(QStringLiteral("foodPoisoningInfoButton")));
    auto infos = topLevel<IndexDetailDialog>();
    ASSERT_EQ(infos.size(), 1);
    EXPECT_EQ(infos[0]->ui().titleLabel->text(), QStringLiteral("식중독지수"));
    const auto &steps = infos[0]->addtionData().items();
    ASSERT_EQ(steps.size(), 4);
    EXPECT_EQ(steps[0].stepValue, QStringLiteral("위험"));
    EXPECT_EQ(steps[0].indexRangeValue, QStringLiteral("86 이상"));
    EXPECT_EQ(steps[0].stepImage, DotImage(StatusDot::Unavailable));
    EXPECT_EQ(steps[1].indexRangeValue, QStringLiteral("71 이상 86 미만"));
    EXPECT_EQ(steps[2].stepImage, DotImage(StatusDot::None));
    EXPECT_EQ(steps[3].stepValue, QStringLiteral("관심"));
    EXPECT_TRUE(steps[0].respondValue.startsWith(QStringLiteral("\uF8FF ")));
    EXPECT_EQ(steps[0].respondValue.count(QLatin1Char('\n')), 2);
    EXPECT_FALSE(steps[0].respondValue.endsWith(QLatin1Char('\n')));
    QCoreApplication::processEvents();
    // At most as wide as the screen; the advice takes the width left and wraps.
    const auto fitsItsScreen = [](IndexDetailDialog *info) {
        const QRect available = info->screen()->availableGeometry();
        QTableView *table = info->ui().stepInformationTableView;
        const QHeaderView *header = table->horizontalHeader();
        return info->frameGeometry().width() <= available.width() && info->frameGeometry().height() <= available.height()
               && header->sectionSize(0) + header->sectionSize(1) + header->sectionSize(2) <= table->viewport()->width()
               && header->sectionSize(2) > 200 && !table->horizontalScrollBar()->isVisible();
    };
    EXPECT_TRUE(fitsItsScreen(infos[0]));

    press(view.findChild<QToolButton *>(QStringLiteral("commonColdInfoButton")));
    infos = topLevel<IndexDetailDialog>();
    ASSERT_EQ(infos.size(), 1);
    EXPECT_EQ(infos[0]->ui().titleLabel->text(), QStringLiteral("감기가능지수"));
    QStringList names;
    for (const auto &step : infos[0]->addtionData().items()) {
        names << step.stepValue;
        EXPECT_EQ(step.indexRangeValue, QStringLiteral("N/A"));
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("매우위험"), QStringLiteral("높음"), QStringLiteral("보통"), QStringLiteral("낮음")}));
    QCoreApplication::processEvents();
    EXPECT_TRUE(fitsItsScreen(infos[0]));

}

// The live rows' screens: each level with the range, dot and name the dashboard's row gives for
// the values in that range.
TEST_F(GuiTest, LiveRowsDetailScreensMatchTheirRows)
{
    Dashboard dashboard{ServiceConfig::current()};
    DashboardWindow view(dashboard);
    view.show();
    QList<IndexDetailDialog *> infos;
    const auto uvButton = view.findChild<QToolButton *>(QStringLiteral("uvIndexInfoButton"));
    ASSERT_TRUE(uvButton);
    press(uvButton);
    infos = topLevel<IndexDetailDialog>();
    ASSERT_EQ(infos.size(), 1);
    EXPECT_EQ(infos[0]->ui().titleLabel->text(), QStringLiteral("자외선지수"));
    const std::pair<qint64, const char *> uvSteps[] = {{11, "11 이상"}, {8, "8 이상 11 미만"}, {6, "6 이상 8 미만"}, {3, "3 이상 6 미만"}, {0, "3 미만"}};
    ASSERT_EQ(infos[0]->addtionData().items().size(), qsizetype(std::size(uvSteps)));
    for (std::size_t i = 0; i < std::size(uvSteps); ++i) {
        const auto &step = infos[0]->addtionData().items()[qsizetype(i)];
        const auto [name, dot] = levels::uvLevel(uvSteps[i].first);
        EXPECT_EQ(step.stepValue, name) << i;
        EXPECT_EQ(step.stepImage, DotImage(dot)) << i;
        EXPECT_EQ(step.indexRangeValue, QString::fromUtf8(uvSteps[i].second)) << i;
        EXPECT_TRUE(step.respondValue.startsWith(QStringLiteral("\uF8FF "))) << i;
    }
    for (const char *pollen : {"oakPollen", "pinePollen", "weedsPollen"}) {
        const auto button = view.findChild<QToolButton *>(QLatin1String(pollen) + QStringLiteral("InfoButton"));
        ASSERT_TRUE(button) << pollen;
        press(button);
        infos = topLevel<IndexDetailDialog>();
        ASSERT_EQ(infos.size(), 1) << pollen;
        EXPECT_TRUE(infos[0]->ui().titleLabel->text().startsWith(QStringLiteral("꽃가루농도위험지수 ("))) << pollen;
        const auto &items = infos[0]->addtionData().items();
        ASSERT_EQ(items.size(), 4) << pollen;
        for (const auto &step : items) {
            const auto [name, dot] = levels::pollenLevel(step.indexRangeValue.toLongLong());
            EXPECT_EQ(step.stepValue, name) << pollen;
            EXPECT_EQ(step.stepImage, DotImage(dot)) << pollen;
        }
    }
    EXPECT_TRUE(infos[0]->ui().informationLabel->text().contains(QStringLiteral("8월부터 10월까지")));
}

namespace {

// A place in 중구 with the short-term forecast's hours and three days from its 05:00 issue, then
// the mid-term's days from its 06:00 issue, ten days in all.
void showForecastPlace(Dashboard &dashboard)
{
    PlaceState place;
    place.address.province = QStringLiteral("서울특별시");
    place.address.city = QStringLiteral("중구");
    const QDateTime issued(QDate::currentDate(), QTime(5, 0));
    place.weather.shortTermIssue = issued;
    for (int h = 1; h <= 30; ++h) {
        weather::HourForecast hour;
        hour.at = QDateTime(QDate::currentDate(), QTime(QTime::currentTime().hour(), 0)).addSecs(h * 3600);
        hour.temperature = -3.0 + h % 9;
        hour.probability = h % 3 * 30;
        place.weather.shortTerm << hour;
    }
    // Three days of the short-term forecast, then the mid-term's from its 06:00 issue.
    const QDate today = QDate::currentDate();
    for (int d = 0; d < 10; ++d) {
        weather::DayForecast day;
        day.day = today.addDays(d);
        day.minimum = -6.0 + d;
        day.maximum = 2.0 + d;
        day.probability = d * 10;
        day.source = d < 3 ? weather::DayForecast::Source::ShortTerm : weather::DayForecast::Source::MidTerm;
        (d < 3 ? place.weather.days : place.weather.midTerm) << day;
    }
    place.weather.midTermIssue = QDateTime(today, QTime(6, 0));
    dashboard.showPlace(place);
}

} // namespace

// Each chart button opens its own chart: its title, its text, the line under the title (the
// place, the station, the forecasts' issues, a standard left off), its source and its boxes.
TEST_F(GuiTest, ChartButtonsOpenTheirChartsFilled)
{
    Dashboard dashboard{ServiceConfig::current()};
    showForecastPlace(dashboard);
    fillForDetails(dashboard);
    dashboard.airTable().setStation({QStringLiteral("중구"), 1.2});
    DashboardWindow view(dashboard);
    view.show();
    auto &ui = view.ui();
    QCoreApplication::processEvents();

    const QString lead = MetalTableModel::getMeasureStation(3);
    const struct {
        QAbstractButton *button;
        const char *title, *text;
        QString subtitle;
        const char *source, *top, *bottom;
    } cases[] = {
        {ui.airMetalChartButton, "중금속 대기정보 - 납 [Lead, Pb]", "납은 오랫동안", lead + QStringLiteral("\n연간 기준 500 ng/㎥: 값보다 훨씬 높아 그래프 밖에 있습니다"),
         "한국환경공단", "납 (Pb) · ng/㎥", nullptr},
        {ui.airDustChartButton, "대기오염 측정정보", "미세먼지는 천식", QStringLiteral("중구 · 중구 측정소"), "한국환경공단", "미세먼지 (PM10) · ㎍/㎥", "초미세먼지 (PM2.5) · ㎍/㎥"},
        {view.findChild<QToolButton *>(QStringLiteral("weatherChartButton")), "10일 예보", "최저·최고 기온과 강수확률",
         QStringLiteral("중구 · 단기 05:00 · 중기 06:00 발표"), "기상청", "기온 · ℃", "강수확률 · %"},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(c.button) << c.title;
        press(c.button);
        const auto charts = topLevel<ChartDialog>();
        ASSERT_EQ(charts.size(), 1) << c.title;
        const auto &chart = charts[0]->ui();
        EXPECT_EQ(chart.titleLabel->text(), QString::fromUtf8(c.title));
        EXPECT_EQ(charts[0]->windowTitle(), QString::fromUtf8(c.title));
        EXPECT_TRUE(chart.contentsLabel->text().contains(QString::fromUtf8(c.text))) << c.title;
        EXPECT_EQ(chart.subtitleLabel->text(), c.subtitle) << c.title;
        EXPECT_TRUE(chart.referenceLabel->text().contains(QString::fromUtf8(c.source))) << c.title;
        EXPECT_EQ(chart.topChartBox->title(), QString::fromUtf8(c.top)) << c.title;
        EXPECT_EQ(chart.bottomChartBox->isVisible(), c.bottom != nullptr) << c.title;
        if (c.bottom)
            EXPECT_EQ(chart.bottomChartBox->title(), QString::fromUtf8(c.bottom)) << c.title;
        EXPECT_FALSE(charts[0]->drawnValues(false).isEmpty()) << c.title;
    }

    // The lead values of 5 and 7 ng/㎥ fill their axis; the standard, a hundred times higher, is not drawn.
    press(ui.airMetalChartButton);
    auto charts = topLevel<ChartDialog>();
    ASSERT_EQ(charts.size(), 1);
    EXPECT_EQ(charts[0]->drawnValues(false)[0].y(), 5.0); // station 3 only, reversed
    EXPECT_EQ(charts[0]->drawnValues(false)[1].y(), 7.0);
    const auto *leadAxis = qobject_cast<QValueAxis *>(charts[0]->ui().topChartView->chart()->axes(Qt::Vertical).value(0));
    ASSERT_TRUE(leadAxis);
    EXPECT_LE(leadAxis->max(), 20.0);
    EXPECT_FALSE(charts[0]->ui().topChartView->chart()->series().value(1)->isVisible());

    press(ui.airDustChartButton);
    charts = topLevel<ChartDialog>();
    ASSERT_EQ(charts.size(), 1);
    // Its window has a close button in its corner.
    ASSERT_TRUE(charts[0]->closeButton());
    EXPECT_TRUE(charts[0]->closeButton()->isVisible());
    EXPECT_GT(charts[0]->closeButton()->x(), charts[0]->width() / 2);
    EXPECT_EQ(charts[0]->drawnValues(false), dashboard.airTable().getTodayMeasureValues(true));
    EXPECT_EQ(charts[0]->drawnValues(true), dashboard.airTable().getTodayMeasureValues(false));
    EXPECT_EQ(charts[0]->drawnValues(false).first().y(), 24.0);
    EXPECT_EQ(charts[0]->ui().bottomChartView->chart()->series().size(), 3);
    // The dust standards lie near their values: drawn.
    EXPECT_TRUE(charts[0]->ui().bottomChartView->chart()->series().value(1)->isVisible());
}

// Ten days: the highs and the lows above, one point a day at its noon, the chances of rain
// below as bars, and the mid-term's first day marked off in both boxes.
TEST_F(GuiTest, TheTenDayChartDrawsLowsHighsAndChancesOfRain)
{
    Dashboard dashboard{ServiceConfig::current()};
    showForecastPlace(dashboard);
    DashboardWindow view(dashboard);
    view.show();
    QCoreApplication::processEvents();
    const QDate today = QDate::currentDate();
    press(view.findChild<QToolButton *>(QStringLiteral("weatherChartButton")));
    const auto charts = topLevel<ChartDialog>();
    ASSERT_EQ(charts.size(), 1);
    const QDateTime noon(today, QTime(12, 0));
    const QList<QPointF> &days = charts[0]->drawnValues(false);
    ASSERT_EQ(days.size(), 20);
    EXPECT_EQ(days[0], QPointF(double(noon.toSecsSinceEpoch()), 2.0));
    EXPECT_EQ(days[10], QPointF(double(noon.toSecsSinceEpoch()), -6.0));
    EXPECT_EQ(days[19].x(), double(noon.addDays(9).toSecsSinceEpoch()));
    EXPECT_EQ(charts[0]->drawnValues(true).size(), 10);
    const double handOver = double(QDateTime(today.addDays(3), QTime(0, 0)).toSecsSinceEpoch());
    for (QChartView *box : {charts[0]->ui().topChartView, charts[0]->ui().bottomChartView}) {
        const auto series = box->chart()->series();
        const auto *mark = qobject_cast<QLineSeries *>(series.last());
        ASSERT_TRUE(mark);
        EXPECT_EQ(mark->pen().style(), Qt::DotLine);
        ASSERT_EQ(mark->count(), 2);
        EXPECT_EQ(mark->at(0).x(), handOver);
        EXPECT_EQ(mark->at(1).x(), handOver);
    }
    const auto *bars = qobject_cast<QAreaSeries *>(charts[0]->ui().bottomChartView->chart()->series().first());
    ASSERT_TRUE(bars);
    EXPECT_EQ(bars->upperSeries()->count(), 40); // four corners a day
    EXPECT_EQ(bars->name(), QStringLiteral("강수확률"));
    // A day's readout names the day and, where two lines share a box, the line.
    charts[0]->hoverPoint(days[10], true, false);
    EXPECT_EQ(QToolTip::text(), weather::weekdayLabel(today) + QStringLiteral(" · 최저기온 -6 ℃"));
    charts[0]->hoverPoint(days[10], false, false);
    const QString spoken = charts[0]->ui().topChartView->accessibleDescription();
    EXPECT_TRUE(spoken.startsWith(QStringLiteral("최고기온: 가장 낮음 ") + weather::weekdayLabel(today))) << spoken.toStdString();
    EXPECT_TRUE(spoken.contains(QStringLiteral("; 최저기온: "))) << spoken.toStdString();
    // Its axis names each day by its weekday and day of the month.
    auto *axis = qobject_cast<QCategoryAxis *>(charts[0]->ui().topChartView->chart()->axes(Qt::Horizontal).value(0));
    ASSERT_TRUE(axis);
    EXPECT_EQ(axis->categoriesLabels().size(), 10);
    EXPECT_EQ(axis->categoriesLabels().first(), weather::weekdayName(today) + QStringLiteral("<br>") + QString::number(today.day()));
}

// Hovering a point of the dust chart says its time and value (scripts/screens-e2e.sh moves a
// real pointer).
TEST_F(GuiTest, HoveringAChartPointSaysItsTimeAndValue)
{
    Dashboard dashboard{ServiceConfig::current()};
    fillForDetails(dashboard);
    DashboardWindow view(dashboard);
    view.show();
    press(view.ui().airDustChartButton);
    const auto charts = topLevel<ChartDialog>();
    ASSERT_EQ(charts.size(), 1);
    const QPointF first = charts[0]->drawnValues(false).first();
    charts[0]->hoverPoint(first, true, false);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), transformTimeInterval(first.x()) + QStringLiteral(" · 24 ㎍/㎥"));
    charts[0]->hoverPoint(first, false, false);
    EXPECT_EQ(ChartDialog::hoverText(QPointF(first.x(), 5.25), QStringLiteral("ng/㎥")),
              transformTimeInterval(first.x()) + QStringLiteral(" · 5.25 ng/㎥"));
}

// Any other button: one line, nothing opens.
TEST_F(GuiTest, AnyOtherButtonOpensNothing)
{
    Dashboard dashboard{ServiceConfig::current()};
    DashboardWindow view(dashboard);
    view.show();
    closeTopLevels();
    log->clear();
    QPushButton stray;
    view.showAdditionInfoAction(&stray);
    QCoreApplication::processEvents();
    EXPECT_EQ(log->errors(), QStringList{QStringLiteral("[PopOverViewController] Error, Invaild NSButton Tag.")});
    EXPECT_TRUE(topLevel<IndexDetailDialog>().isEmpty());
    EXPECT_TRUE(topLevel<ChartDialog>().isEmpty());
}

// Ticks are pairs of a position and a label. A range that starts and ends on a full hour must get
// a tick at both ends, here 00:00 and 18:00. The start is built in the desktop's zone while the
// labels are Seoul's, so these two labels hold only where the desktop keeps Seoul's time.
TEST_F(GuiTest, ChartAxisShowsTimesOfDay)
{
    const QDateTime start(QDate(2021, 3, 5), QTime(0, 0));
    const auto ticks = ChartDialog::timeAxisTicks(double(start.toSecsSinceEpoch()), double(start.addSecs(18 * 3600).toSecsSinceEpoch()));
    ASSERT_FALSE(ticks.isEmpty());
    EXPECT_EQ(ticks.first().second, QStringLiteral("00:00"));
    EXPECT_EQ(ticks.last().second, QStringLiteral("18:00"));
    // 08:00 UTC is 17:00 in Korea.
    const double eight = double(QDateTime(QDate(2021, 3, 5), QTime(8, 0), Qt::UTC).toSecsSinceEpoch());
    // The start is on the hour, so the first tick falls on it and shows the conversion alone.
    EXPECT_EQ(ChartDialog::timeAxisTicks(eight, eight + 3600).first().second, QStringLiteral("17:00"));

}

// A chart reads on its own: its title, values on the left in the unit, straight segments
// through the measurements (never below them), the standard as a dashed line named in the
// legend, and "자료 없음" when there is nothing to draw.
TEST_F(GuiTest, ChartsShowValuesUnitsAndTheStandard)
{
    const double t0 = double(QDateTime(QDate(2026, 12, 14), QTime(9, 0)).toSecsSinceEpoch());
    charts::ChartLine pm25{QStringLiteral("pm25"), QStringLiteral("초미세먼지 [PM2.5]"),
                             {{t0 + 7200, 30}, {t0, 12}, {t0 + 3600, 48}}, QStringLiteral("초미세먼지 (PM2.5) · ㎍/㎥"),
                             {35.0, QStringLiteral("24시간 기준 35 ㎍/㎥")}, {}};
    ChartDialog chart;
    chart.setInformation(charts::ChartKind::AirPollution);
    chart.setLineChart(pm25, pm25.title, Qt::blue, false);
    EXPECT_EQ(chart.ui().topChartBox->title(), QStringLiteral("초미세먼지 (PM2.5) · ㎍/㎥"));
    QChart *drawn = chart.ui().topChartView->chart();
    ASSERT_TRUE(drawn);
    EXPECT_TRUE(drawn->title().isEmpty());
    const auto *area = qobject_cast<QAreaSeries *>(drawn->series().value(0));
    ASSERT_TRUE(area);
    EXPECT_EQ(area->name(), QStringLiteral("초미세먼지 [PM2.5]"));
    // Exactly the measurements, in time order: no point of the line lies below them.
    EXPECT_EQ(area->upperSeries()->points(), (QList<QPointF>{{t0, 12}, {t0 + 3600, 48}, {t0 + 7200, 30}}));
    const auto *standard = qobject_cast<QLineSeries *>(drawn->series().value(1));
    ASSERT_TRUE(standard);
    EXPECT_EQ(standard->name(), QStringLiteral("24시간 기준 35 ㎍/㎥"));
    EXPECT_EQ(standard->pen().style(), Qt::DashLine);
    EXPECT_EQ(standard->points().first().y(), 35.0);
    const auto axes = drawn->axes(Qt::Vertical);
    ASSERT_EQ(axes.size(), 1);
    const auto *values = qobject_cast<QValueAxis *>(axes.first());
    ASSERT_TRUE(values);
    EXPECT_TRUE(values->labelsVisible());
    EXPECT_EQ(values->titleText(), QStringLiteral("㎍/㎥"));
    EXPECT_GE(values->max(), 48.0);
    EXPECT_EQ(values->labelFormat(), QStringLiteral("%.0f"));

    // Lead of a few ng/㎥: ticks of a half are written with their decimal ("0, 1, 1, 2, 2" once).
    charts::ChartLine lead{QStringLiteral("lead"), QStringLiteral("납"), {{t0, 0.8}, {t0 + 3600, 1.6}, {t0 + 7200, 1.2}},
                             QStringLiteral("납 · ng/㎥"), {}, {}};
    chart.setLineChart(lead, lead.title, Qt::blue, true);
    const auto *small = qobject_cast<QValueAxis *>(chart.ui().bottomChartView->chart()->axes(Qt::Vertical).value(0));
    ASSERT_TRUE(small);
    const double step = (small->max() - small->min()) / (small->tickCount() - 1);
    EXPECT_LT(step, 1.0);
    EXPECT_NE(small->labelFormat(), QStringLiteral("%.0f")) << step;

    charts::ChartLine empty = pm25;
    empty.points.clear();
    chart.setLineChart(empty, empty.title, Qt::blue, true);
    EXPECT_EQ(chart.ui().bottomChartView->chart()->title(), QStringLiteral("자료 없음"));
}

// One view goes through a chain of downloads, and what it shows before each one matters: a good
// picture is set, an empty body leaves it alone, an error page and a broken picture clear it. The
// log and the failures gather along the way and are compared in order at the end.
TEST_F(GuiTest, DownloadImage)
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    // The buffer must be open for writing before the picture is encoded into it; the bytes land in
    // png.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    server.setReply(QStringLiteral("/icon.png"), Reply::text(png, "image/png"));
    server.setReply(QStringLiteral("/page"), Reply::text("<html>not found</html>", "text/html", 404));
    server.setReply(QStringLiteral("/empty"), Reply::empty(200));

    CircleImageView view;
    Screen::downloadImage(server.baseUrl() + QStringLiteral("/icon.png"), &view);
    // The download is asynchronous: without waiting for it, the checks would see the view as it
    // was before the answer.
    ASSERT_TRUE(test::settle());
    EXPECT_FALSE(view.pixmap().isNull());
    log->clear();
    Screen::downloadImage(server.baseUrl() + QStringLiteral("/empty"), &view);
    ASSERT_TRUE(test::settle());
    EXPECT_FALSE(view.pixmap().isNull()); // kept
    EXPECT_EQ(log->errors(), QStringList{QStringLiteral("[BaseViewController] Error, Empty Download NSImage Data.")});
    // What is not a picture clears the picture, and says why: an error page, garbage.
    server.setReply(QStringLiteral("/garbage"), Reply::text("\x89PNG\r\n\x1a\nnot really", "image/png"));
    // The first path answers with a 404 and a page of text. The second has the right content type
    // and the PNG signature but no picture after it, so it gets past a look at the header and
    // fails in decoding.
    for (const char *path : {"/page", "/garbage"}) {
        Screen::downloadImage(server.baseUrl() + QLatin1String(path), &view);
        ASSERT_TRUE(test::settle());
        EXPECT_TRUE(view.pixmap().isNull()) << path;
        // The picture is put back after each round. Otherwise the second path would find the view
        // already empty and pass without having cleared anything.
        view.setPixmap(QPixmap::fromImage(image));
    }
    // The log was last cleared before the empty download, so its message comes first, followed by
    // one for each of the two bad answers.
    EXPECT_EQ(log->errors(), (QStringList{QStringLiteral("[BaseViewController] Error, Empty Download NSImage Data."),
                                          QStringLiteral("[BaseViewController] Error, Invalid Download NSImage Data."),
                                          QStringLiteral("[BaseViewController] Error, Invalid Download NSImage Data.")}));
    QStringList kinds;
    // The log words both bad answers alike; the failure kinds tell them apart. The empty body
    // counts as decoding, the 404 as httpStatus and the broken picture as decoding.
    for (const services::Failure &failure : failures)
        kinds << services::Failure::kindName(failure.kind);
    EXPECT_EQ(kinds, (QStringList{QStringLiteral("decoding"), QStringLiteral("httpStatus"), QStringLiteral("decoding")}));

    // A view that has had no picture: white, with a fully transparent border and rounded corners.
    CircleImageView fresh;
    EXPECT_EQ(fresh.backgroundColor(), QColor(Qt::white));
    EXPECT_EQ(fresh.borderColor().alpha(), 0);
    EXPECT_EQ(fresh.cornerRadius(), 8.0);
}

// Every time shown is Seoul's, whatever the desktop's zone (here Los Angeles, seventeen hours
// behind): the providers' dates are read as Seoul's, the header's, the air rows' and the chart
// axis's times are Seoul's, "today" is Seoul's day, and the header says "KST" once.
TEST_F(GuiTest, TimesAreSeoulsWhateverTheDesktopsZone)
{
    const auto seoulHere = [](const char *zone) {
        ::setenv("TZ", zone, 1);
        ::tzset();
    };
    seoulHere("America/Los_Angeles");
    // 23:30 UTC on the 19th: 08:30 on the 20th in Seoul, 15:30 on the 19th in Los Angeles.
    const QDateTime moment(QDate(2026, 12, 19), QTime(23, 30), Qt::UTC);
    Clock::setFixed(moment);
    EXPECT_EQ(Clock::today(), QDate(2026, 12, 20));
    EXPECT_EQ(formatDate(moment, QStringLiteral("MM-dd HH:mm")), QStringLiteral("12-20 08:30"));
    EXPECT_EQ(readDate(QStringLiteral("2026-12-20 08:00"), QStringLiteral("yyyy-MM-dd kk:mm"))->toUTC(),
              QDateTime(QDate(2026, 12, 19), QTime(23, 0), Qt::UTC));
    EXPECT_EQ(ChartDialog::timeAxisTicks(double(moment.toSecsSinceEpoch()), double(moment.addSecs(3 * 3600).toSecsSinceEpoch())).first().second,
              QStringLiteral("09:00"));
    EXPECT_TRUE(Clock::desktopZoneDiffers());

    Dashboard dashboard{ServiceConfig::current()};
    AirTableModel::Item row = airRow(2, 2, true, true);
    row.setDataTime(QStringLiteral("2026-12-20 08:00"));
    dashboard.airTable().setItems({row});
    EXPECT_EQ(dashboard.airTable().cell(QStringLiteral("COL_MEASURE_DATE"), 0)->text.right(5), QStringLiteral("08:00"));
    EXPECT_EQ(dashboard.airTable().getTodayMeasureValues(true).size(), 1); // Seoul's today
    dashboard.model().sectionSucceeded(Section::Air, moment.addSecs(-60));
    const QString header = status::statusLine(dashboard.model(), moment);
    EXPECT_TRUE(header.startsWith(QStringLiteral("08:29 KST 갱신 · "))) << header.toStdString();
    EXPECT_EQ(header.count(QStringLiteral("KST")), 1);

    seoulHere("Asia/Seoul");
    EXPECT_FALSE(Clock::desktopZoneDiffers());
    EXPECT_FALSE(status::statusLine(dashboard.model(), moment).contains(QStringLiteral("KST")));
    Clock::release();
}
