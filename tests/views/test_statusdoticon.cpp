// SPDX-License-Identifier: GPL-3.0-or-later
// The colours: the tray icon on light and dark panels, the air grades and the health levels.
#include "views/GuiTest.h"

namespace {

double relativeLuminance(QColor c)
{
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(QColor a, QColor b)
{
    const double x = relativeLuminance(a), y = relativeLuminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

} // namespace

// The tray icon reads on a light and on a dark panel, whichever way the application's palette
// leans: drawn over each panel colour, strokes covering at least a twelfth of the icon stand
// out from it by 3:1 or more (the measure WCAG asks of graphics). A one-colour glyph fails
// on a panel of its own shade.
TEST_F(GuiTest, TrayIconReadsOnLightAndDarkPanels)
{
    initResources();
    const QColor panels[] = {QColor(0xf5, 0xf5, 0xf5), QColor(0xd6, 0xd6, 0xd6), QColor(0x2b, 0x2b, 0x2b), QColor(0x00, 0x00, 0x00),
                             QColor(0x3c, 0x3f, 0x41)};
    // With SORVEL_SCREENSHOT_DIR set, a strip of the icons on each panel (tray-panels.png).
    QImage strip(int(std::size(panels)) * 4 * 40, 40, QImage::Format_ARGB32);
    int tile = 0;
    for (const bool darkPalette : {false, true}) {
        const QIcon glyph(QStringLiteral(":/icons/%1.svg").arg(TrayIcon::statusBarIconName(darkPalette)));
        for (const QIcon &icon : {glyph, trayBadgeIcon(glyph, StatusDot::Unavailable, darkPalette)}) {
            for (const QColor &panel : panels) {
                for (const int side : {16, 22, 32}) {
                    QImage image(side, side, QImage::Format_ARGB32);
                    image.fill(panel);
                    QPainter painter(&image);
                    icon.paint(&painter, image.rect());
                    painter.end();
                    int drawn = 0, standingOut = 0;
                    for (int y = 0; y < side; ++y) {
                        for (int x = 0; x < side; ++x) {
                            const QColor pixel = image.pixelColor(x, y);
                            if (pixel == panel)
                                continue;
                            ++drawn;
                            standingOut += contrast(pixel, panel) >= 3.0 ? 1 : 0;
                        }
                    }
                    ASSERT_GT(drawn, 0);
                    if (side == 32) {
                        QPainter stripPainter(&strip);
                        stripPainter.fillRect(QRect(tile * 40, 0, 40, 40), panel);
                        stripPainter.drawImage(tile * 40 + 4, 4, image);
                        ++tile;
                    }
                    EXPECT_GE(standingOut, side * side / 12) << "palette " << (darkPalette ? "dark" : "light") << " on " << panel.name().toStdString()
                                                       << " at " << side << " px: " << standingOut << " of " << drawn;
                }
            }
        }
    }
    if (const QString shots = qEnvironmentVariable("SORVEL_SCREENSHOT_DIR"); !shots.isEmpty())
        strip.save(shots + QStringLiteral("/tray-panels.png"));
}

// The air's grades in the colours Korean air apps use, every one a filled dot (no grade reads
// as "no data"): 좋음 blue, 보통 green, 나쁨 yellow, 매우나쁨 red, in the air table with the
// legend in each dot's tooltip. The other tables keep the status colours.
TEST_F(GuiTest, AirGradesInKoreanColours)
{
    const struct {
        qint64 grade;
        int hueLow, hueHigh;
    } grades[] = {{1, 195, 235}, {2, 110, 150}, {3, 38, 60}, {4, 0, 10}};
    for (const auto &g : grades) {
        const QColor colour = dotColor(*levels::gradeDot(g.grade), DotScale::AirGrade);
        EXPECT_GE(colour.hue(), g.hueLow) << g.grade;
        EXPECT_LE(colour.hue(), g.hueHigh) << g.grade;
    }
    Dashboard dashboard{ServiceConfig::current()};
    DashboardWindow view(dashboard);
    AirTableModel::Item row = airRow(1, 1, true, true);
    row.setDataTime(QStringLiteral("2026-12-14 09:00"));
    dashboard.airTable().setItems({row});
    const QAbstractItemModel *shown = view.ui().airDustMeasuringTableView->model();
    const QModelIndex pm10 = shown->index(0, AirTableModel::MeasureDust);
    const QImage dot = shown->data(pm10, Qt::DecorationRole).value<QIcon>().pixmap(16, 16).toImage();
    EXPECT_EQ(dot.pixelColor(8, 8).rgb(), dotColor(StatusDot::Available, DotScale::AirGrade).rgb());
    EXPECT_TRUE(shown->data(pm10, Qt::ToolTipRole).toString().contains(QStringLiteral("(파랑)"))) << shown->data(pm10, Qt::ToolTipRole).toString().toStdString();
}

// The health rows in their scales' colours: the UV index in the international UV colours, up to
// violet for 위험, food poisoning in their first four, which the red dot it shares with 매우높음 cannot tell; pollen and the old
// indices in the air grades' four steps; a withdrawn index keeps the empty ring; the detail
// screen's levels are coloured as the rows are, and each dot's tooltip is the legend.
TEST_F(GuiTest, HealthLevelsInTheirScalesColours)
{
    Dashboard dashboard{ServiceConfig::current()};
    DashboardWindow view(dashboard);
    view.show(); // a hidden window catches up when it is shown
    DashboardModel &model = dashboard.model();
    const auto centreOf = [&view](const QString &outlet) {
        const QPixmap shown = view.findChild<QLabel *>(outlet)->pixmap();
        return shown.isNull() ? QColor() : shown.toImage().pixelColor(shown.width() / 2, shown.height() / 2);
    };
    const struct {
        const char *text, *dotOutlet, *textOutlet;
        StatusDot dot;
        QColor expected;
    } cases[] = {
        {"[오늘] 위험", "uvIndexTodayImageView", "uvIndexTodayLabel", StatusDot::Unavailable, stepColor(DotScale::Hazard, 4)},
        {"[내일] 매우높음", "uvIndexTomorrowImageView", "uvIndexTomorrowLabel", StatusDot::Unavailable, stepColor(DotScale::Hazard, 3)},
        {"[모레] 높음", "uvIndexAfterImageView", "uvIndexAfterLabel", StatusDot::PartiallyAvailable, stepColor(DotScale::Hazard, 2)},
        {"[오늘] 낮음", "pinePollenTodayImageView", "pinePollenTodayLabel", StatusDot::Available, stepColor(DotScale::AirGrade, 0)},
        {"[오늘] 경고", "foodPoisoningTodayImageView", "foodPoisoningTodayLabel", StatusDot::PartiallyAvailable, stepColor(DotScale::Hazard, 2)},
        // 주의 is a caution: yellow, never the green of a good day.
        {"[내일] 주의", "foodPoisoningTomorrowImageView", "foodPoisoningTomorrowLabel", StatusDot::None, stepColor(DotScale::Hazard, 1)},
        {"[오늘] 제공 종료", "commonColdTodayImageView", "commonColdTodayLabel", StatusDot::None, QColor()},
    };
    for (const auto &c : cases) {
        model.setText(QString::fromUtf8(c.textOutlet), QString::fromUtf8(c.text));
        model.show({.images = {{QString::fromUtf8(c.dotOutlet), c.dot}}});
        const QColor centre = centreOf(QString::fromUtf8(c.dotOutlet));
        if (c.expected.isValid())
            EXPECT_EQ(centre.rgb(), c.expected.rgb()) << c.text;
        else
            EXPECT_EQ(centre.alpha(), 0) << c.text << ": the ring of a withdrawn index is not filled";
    }
    EXPECT_GE(stepColor(DotScale::Hazard, 4).hue(), 250);
    EXPECT_LE(stepColor(DotScale::Hazard, 4).hue(), 290);
    EXPECT_GE(stepColor(DotScale::Hazard, 2).hue(), 25);
    EXPECT_LE(stepColor(DotScale::Hazard, 2).hue(), 40);
    EXPECT_EQ(view.findChild<QLabel *>(QStringLiteral("uvIndexTodayImageView"))->toolTip(), Screen::plainToolTip(
              QStringLiteral("● 낮음 (초록) · ● 보통 (노랑) · ● 높음 (주황) · ● 매우높음 (빨강) · ● 위험 (보라)")));
    EXPECT_EQ(view.findChild<QLabel *>(QStringLiteral("pinePollenTodayImageView"))->toolTip(), Screen::plainToolTip(
              QStringLiteral("● 낮음 (파랑) · ● 보통 (초록) · ● 높음 (노랑) · ● 매우높음 (빨강)")));

    IndexDetailDialog detail;
    detail.setAdditionInformation(HealthRowId::UVIndex);
    const QAbstractItemModel *steps = detail.ui().stepInformationTableView->model();
    ASSERT_EQ(steps->rowCount(), 5);
    for (int row = 0; row < 5; ++row) {
        const QImage dot = steps->data(steps->index(row, 0), Qt::DecorationRole).value<QIcon>().pixmap(16, 16).toImage();
        EXPECT_EQ(dot.pixelColor(8, 8).rgb(), stepColor(DotScale::Hazard, 4 - row).rgb()) << row;
    }
}
