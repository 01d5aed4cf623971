// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader gets from the dashboard, the settings and the charts, read through Qt's
// accessibility interfaces (what AT-SPI is given on Linux): names, roles and, for values,
// descriptions; no focusable or image node without a name.
#include "views/GuiTest.h"

#include "core/Clock.h"
#include "views/AdvisoryBanner.h"
#include "views/AirForecastPanel.h"
#include "ui_ChartDialog.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QTabWidget>

namespace {

// The nodes under `root`, depth first, with the path of names that leads to each.
void walk(QAccessibleInterface *node, const QString &path, const std::function<void(QAccessibleInterface *, const QString &)> &visit, int depth = 0)
{
    if (!node || depth > 40)
        return;
    visit(node, path);
    for (int i = 0; i < node->childCount(); ++i) {
        QAccessibleInterface *child = node->child(i);
        if (child)
            walk(child, path + QStringLiteral(" > ") + child->text(QAccessible::Name), visit, depth + 1);
    }
}

// The nodes a screen reader would stop at and find nothing to say: a focusable node, a button or
// a picture without a name.
QStringList unnamed(QWidget *window)
{
    QStringList found;
    walk(QAccessible::queryAccessibleInterface(window), window->objectName(), [&found](QAccessibleInterface *node, const QString &path) {
        const QAccessible::Role role = node->role();
        const bool speaks = node->state().focusable || role == QAccessible::Graphic || role == QAccessible::Button
                            || role == QAccessible::CheckBox || role == QAccessible::ComboBox || role == QAccessible::EditableText;
        if (!speaks || node->state().invisible)
            return;
        if (node->text(QAccessible::Name).trimmed().isEmpty()) {
            QObject *object = node->object();
            found << QStringLiteral("%1 [%2 %3]").arg(path, object ? QString::fromLatin1(object->metaObject()->className()) : QStringLiteral("?"),
                                                     object ? object->objectName() : QString());
        }
    });
    return found;
}

// The shell as a window without a tray, on the demo's data: every section filled, as a person
// sees it.
bool launchDemoWindow(TrayShell &shell)
{
    return launchWithoutTray(shell) && shell.startDemo()
           && test::waitUntil([&] { return !shell.dashboard()->isRefreshing() && shell.dashboard()->airTable().rowCount() > 0; }, 10000);
}

} // namespace

// The tables: named, each cell its value and its dot's meaning, a missing value why; the headers
// exposed as headers.
TEST_F(GuiTest, ScreenReaderReadsTheTablesCellsWithTheirMeaning)
{
    Dashboard dashboard{ServiceConfig::current()};
    AirTableModel::Item row = airRow(2, 3, true, true);
    row.setDataTime(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 13:00"));
    dashboard.airTable().setItems({row});
    MetalTableModel::Item lead;
    lead.stationCode = 1;
    lead.value = 12.5;
    lead.setSDate(QStringLiteral("20261219020000"));
    dashboard.metalTable().setItems({lead});
    DashboardWindow view(dashboard);
    view.show();
    QCoreApplication::processEvents();

    QAccessibleInterface *air = QAccessible::queryAccessibleInterface(view.ui().airDustMeasuringTableView);
    ASSERT_TRUE(air && air->tableInterface());
    EXPECT_EQ(air->role(), QAccessible::Table);
    EXPECT_FALSE(air->text(QAccessible::Name).isEmpty());
    QAccessibleInterface *pm10 = air->tableInterface()->cellAt(0, 1);
    ASSERT_TRUE(pm10);
    EXPECT_EQ(pm10->text(QAccessible::Name), QStringLiteral("40 ㎍/㎥, 보통"));
    EXPECT_EQ(air->tableInterface()->cellAt(0, 2)->text(QAccessible::Name), QStringLiteral("20 ㎍/㎥, 나쁨"));
    EXPECT_EQ(air->tableInterface()->columnDescription(1), QStringLiteral("미세먼지"));

    view.ui().tablesTabWidget->setCurrentIndex(1);
    QAccessibleInterface *metal = QAccessible::queryAccessibleInterface(view.ui().airMetalMeasuingTableView);
    ASSERT_TRUE(metal && metal->tableInterface());
    EXPECT_FALSE(metal->text(QAccessible::Name).isEmpty());
    // The status column is a dot alone: its meaning is its text.
    EXPECT_FALSE(metal->tableInterface()->cellAt(0, 0)->text(QAccessible::Name).isEmpty());

    // Against yesterday's mean the lead is a trend, drawn as a mark and not in a grade's colour
    // (1.5 ng/㎥ in yellow beside a 500 ng/㎥ standard read as 나쁨); the snapshot keeps its dot.
    dashboard.metalTable().setAverages({{*MetalMeasuring::station(1), 10.0}});
    QAbstractItemModel *shown = view.ui().airMetalMeasuingTableView->model();
    const QModelIndex mark = shown->index(0, 0);
    EXPECT_EQ(shown->data(mark, Qt::DisplayRole).toString(), QStringLiteral("▲"));
    EXPECT_FALSE(shown->data(mark, Qt::DecorationRole).isValid());
    EXPECT_EQ(metal->tableInterface()->cellAt(0, 0)->text(QAccessible::Name), QStringLiteral("어제 평균 이상"));
    EXPECT_EQ(dashboard.metalTable().cell(QStringLiteral("COL_STATUS_IMAGE"), 0)->dot, DotImage(StatusDot::Unavailable));
    dashboard.metalTable().setAverages({{*MetalMeasuring::station(1), 20.0}});
    EXPECT_EQ(shown->data(mark, Qt::DisplayRole).toString(), QStringLiteral("▼"));
}

// Every focusable node, button and picture of the dashboard (with data, and at the first start),
// the settings and a chart has a name.
TEST_F(GuiTest, NothingAScreenReaderStopsAtIsUnnamed)
{
    // Early in the morning the air forecast's lines show beside the tables; in the afternoon the
    // day's issue is in: both, whatever the hour the test runs.
    for (const QTime time : {QTime(5, 20), QTime(14, 0)}) {
        Clock::setFixed(QDateTime(QDate(2026, 12, 20), time, QTimeZone("Asia/Seoul")));
        TrayShell shell(ServiceConfig::current());
        ASSERT_TRUE(launchDemoWindow(shell));
        ASSERT_TRUE(test::settle());
        DashboardWindow &view = *shell.dashboardWindow();
        EXPECT_FALSE(QAccessible::queryAccessibleInterface(&view)->text(QAccessible::Name).isEmpty());
        for (int tab = 0; tab < view.ui().tablesTabWidget->count(); ++tab) {
            view.ui().tablesTabWidget->setCurrentIndex(tab);
            QCoreApplication::processEvents();
            EXPECT_TRUE(unnamed(&view).isEmpty())
                << time.toString().toStdString() << " tab " << tab << ":\n" << unnamed(&view).join(QLatin1Char('\n')).toStdString();
        }
        Clock::release();
    }

    SettingsDialog settings(test::providers());
    settings.show();
    QCoreApplication::processEvents();
    for (int page = 0; page < settings.pages()->count(); ++page) {
        settings.pages()->setCurrentIndex(page);
        QCoreApplication::processEvents();
        EXPECT_TRUE(unnamed(&settings).isEmpty()) << unnamed(&settings).join(QLatin1Char('\n')).toStdString();
    }
}

// A table of what a screen reader is told by name, role and description: the dashboard's
// pictures and dots say their value in words, the legends are plain text, a chart is
// summarised, the advisory banner is an alert, and the settings' fields are named by their labels.
TEST_F(GuiTest, ScreenReaderHearsValuesInWords)
{
    TrayShell shell(ServiceConfig::current());
    ASSERT_TRUE(launchDemoWindow(shell));
    ASSERT_TRUE(test::settle());
    DashboardWindow &view = *shell.dashboardWindow();
    const auto node = [](QWidget *w) { return w ? QAccessible::queryAccessibleInterface(w) : nullptr; };

    // A health dot: "식중독 오늘: 경고", its legend in plain text.
    QAccessibleInterface *dot = node(view.findChild<QLabel *>(QStringLiteral("foodPoisoningTodayImageView")));
    ASSERT_TRUE(dot);
    EXPECT_TRUE(dot->text(QAccessible::Name).startsWith(QStringLiteral("식중독 오늘: "))) << dot->text(QAccessible::Name).toStdString();
    EXPECT_FALSE(dot->text(QAccessible::Description).contains(QLatin1Char('<'))) << dot->text(QAccessible::Description).toStdString();
    EXPECT_TRUE(dot->text(QAccessible::Description).contains(QStringLiteral("관심")));
    // The weather's picture.
    EXPECT_TRUE(node(view.ui().weatherStateImageView)->text(QAccessible::Name).startsWith(QStringLiteral("현재 날씨: ")));
    // The next hours: a list whose items say each hour.
    QAccessibleInterface *strip = node(view.findChild<QWidget *>(QStringLiteral("weatherStrip")));
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->role(), QAccessible::List);
    EXPECT_FALSE(strip->text(QAccessible::Name).isEmpty());
    ASSERT_GT(strip->childCount(), 3);
    QAccessibleInterface *hour = strip->child(0);
    ASSERT_TRUE(hour);
    EXPECT_EQ(hour->role(), QAccessible::ListItem);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d시, .+, -?\\d+도")).match(hour->text(QAccessible::Name)).hasMatch())
        << hour->text(QAccessible::Name).toStdString();
    EXPECT_EQ(strip->indexOfChild(hour), 0);
    EXPECT_EQ(hour->parent(), strip);
    // The sections are named groups.
    EXPECT_EQ(node(view.ui().weatherStatusStackView)->text(QAccessible::Name), QStringLiteral("지금 날씨"));
    EXPECT_EQ(node(view.weatherForecastPanel())->text(QAccessible::Name), QStringLiteral("다음 시간과 사흘"));
    EXPECT_FALSE(node(view.ui().healthBox)->text(QAccessible::Name).isEmpty());
    // The refresh button and the window.
    EXPECT_EQ(node(view.ui().reloadButton)->text(QAccessible::Name), QStringLiteral("새로 고침"));
    EXPECT_EQ(node(&view)->text(QAccessible::Name), QStringLiteral("Sorvel 대시보드"));

    // A chart: named by its box, described by its latest, lowest and highest points and its standard.
    ChartDialog chart;
    chart.showChart(shell.dashboard()->chart(Dashboard::ChartKind::AirPollution), Dashboard::ChartKind::AirPollution, {});
    QAccessibleInterface *pm10 = node(chart.ui().topChartView);
    EXPECT_EQ(pm10->text(QAccessible::Name), QStringLiteral("미세먼지 (PM10) · ㎍/㎥"));
    const QString summary = pm10->text(QAccessible::Description);
    for (const char *part : {"최근 ", "가장 낮음 ", "가장 높음 ", "24시간 기준 100 ㎍/㎥"})
        EXPECT_TRUE(summary.contains(QString::fromUtf8(part))) << part << ": " << summary.toStdString();

    // The advisory banner is an alert named by what it says.
    AdvisoryBanner banner(*shell.dashboard());
    QAccessibleInterface *alert = node(&banner);
    EXPECT_EQ(alert->role(), QAccessible::AlertMessage);

    // The settings' fields by their labels: the three keys each by its own name; a list (whose
    // name on Linux is its current value, as AT-SPI expects) is labelled by its caption.
    SettingsDialog settings(test::providers());
    const struct {
        QWidget *field;
        const char *name;
    } fields[] = {
        {settings.ui().portalKeyEdit, "공공데이터포털"},
        {settings.ui().kakaoKeyEdit, "카카오 REST"},
        {settings.ui().openWeatherKeyEdit, "OpenWeatherMap"},
        {settings.ui().airFacilityButton, "중금속 측정소"},
        {settings.ui().refreshTimeButton, "갱신 주기"},
    };
    for (const auto &f : fields) {
        QAccessibleInterface *field = node(f.field);
        const auto labels = field->relations(QAccessible::Label);
        const bool labelled = std::any_of(labels.begin(), labels.end(), [&](const auto &relation) {
            return relation.first->text(QAccessible::Name) == QString::fromUtf8(f.name);
        });
        EXPECT_TRUE(labelled || field->text(QAccessible::Name) == QString::fromUtf8(f.name)) << f.name;
        if (qobject_cast<QLineEdit *>(f.field))
            EXPECT_EQ(field->text(QAccessible::Name), QString::fromUtf8(f.name)) << f.name;
    }
}

// The keyboard starts at the top of the dashboard and Tab goes through it as it reads.
TEST_F(GuiTest, TabGoesThroughTheDashboardAsItReads)
{
    TrayShell shell(ServiceConfig::current());
    ASSERT_TRUE(launchDemoWindow(shell));
    DashboardWindow &view = *shell.dashboardWindow();
    view.hide();
    view.show();
    ASSERT_TRUE(test::settle());
    QWidget *first = view.focusWidget();
    ASSERT_TRUE(first);
    EXPECT_LT(first->mapTo(&view, QPoint(0, 0)).y(), 60) << first->objectName().toStdString();
    // Through the chain: each next field lies on the same row or below.
    QWidget *at = first;
    int rows = 0;
    for (int i = 0; i < 40; ++i) {
        QWidget *next = at->nextInFocusChain();
        while (next != first && !(next->focusPolicy() & Qt::TabFocus && next->isVisibleTo(&view) && next->isEnabled() && !next->focusProxy()))
            next = next->nextInFocusChain();
        if (next == first)
            break;
        EXPECT_GE(next->mapTo(&view, QPoint(0, 0)).y() + 6, at->mapTo(&view, QPoint(0, 0)).y())
            << at->objectName().toStdString() << " then " << next->objectName().toStdString();
        at = next;
        ++rows;
    }
    EXPECT_GT(rows, 5);

    // Tab as a person presses it: one cycle through every field, in the order seen, back to the
    // first; Shift+Tab the same cycle backwards (Tab once stayed in a loop of three fields).
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    const auto press = [&view](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget *focus = view.focusWidget();
        EXPECT_TRUE(focus);
        if (focus)
            QTest::keyClick(focus, key, modifiers);
        return view.focusWidget();
    };
    first->setFocus(Qt::TabFocusReason);
    QList<QWidget *> forth{first};
    for (int i = 0; i < 60; ++i) {
        QWidget *next = press(Qt::Key_Tab);
        if (next == first)
            break;
        ASSERT_FALSE(forth.contains(next)) << "Tab came back to " << next->objectName().toStdString() << " before the first field";
        forth << next;
    }
    ASSERT_EQ(view.focusWidget(), first) << "Tab never came back to the first field";
    QStringList names;
    for (QWidget *w : forth)
        names << w->objectName();
    for (const char *field : {"placeButton", "reloadButton", "settingsButton", "airDustChartButton"})
        EXPECT_TRUE(names.contains(QLatin1String(field))) << field << " not reached: " << names.join(QStringLiteral(", ")).toStdString();
    QList<QWidget *> back;
    for (qsizetype i = 0; i < forth.size(); ++i)
        back.prepend(press(Qt::Key_Backtab, Qt::ShiftModifier));
    EXPECT_EQ(back, forth);

    // A screen reader reads the window's parts as they are seen: the header (with its place and
    // update line), the banners, then the sections.
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&view);
    ASSERT_TRUE(window);
    QList<QRect> read;
    QStringList readNames;
    for (int i = 0; i < window->childCount(); ++i) {
        QAccessibleInterface *child = window->child(i);
        auto *widget = child ? qobject_cast<QWidget *>(child->object()) : nullptr;
        if (!widget || !widget->isVisible() || widget->isWindow())
            continue;
        read << QRect(widget->mapTo(&view, QPoint(0, 0)), widget->size());
        readNames << widget->objectName();
    }
    ASSERT_GT(read.size(), 4);
    for (qsizetype i = 1; i < read.size(); ++i) {
        const bool sameRow = std::abs(read[i].top() - read[i - 1].top()) <= 6;
        EXPECT_TRUE(sameRow ? read[i].left() >= read[i - 1].left() : read[i].top() > read[i - 1].top())
            << readNames[i - 1].toStdString() << " is read before " << readNames[i].toStdString();
    }
}
