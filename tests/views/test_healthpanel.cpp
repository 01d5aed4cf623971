// SPDX-License-Identifier: GPL-3.0-or-later
// The health rows: each says why it failed, once for a reason they share.
#include "views/GuiTest.h"

// A health row whose index failed says why under itself and greys its old values; when every
// row shown failed for one reason, it is said once for the section.
TEST_F(GuiTest, HealthRowsSayWhyTheyFailed)
{
    const QDateTime start(QDate(2026, 12, 13), QTime(14, 7));
    Clock::setFixed(start);
    Dashboard dashboard{ServiceConfig::current()};
    DashboardWindow view(dashboard);
    view.show(); // a hidden window catches up when it is shown
    DashboardModel &model = dashboard.model();
    for (const HealthRow &row : healthRows()) {
        const bool pollen = row.live && *row.live != living::Index::UV;
        for (const char *day : {"Today", "Tomorrow", "After"}) {
            model.setText(row.prefix + QLatin1String(day) + QStringLiteral("Label"), QStringLiteral("[오늘] 보통"));
            model.setHidden(row.prefix + QLatin1String(day) + QStringLiteral("Label"), pollen); // December
        }
        model.rowSucceeded(*rowNamed(row.prefix), start.toUTC());
    }
    model.sectionSucceeded(Section::Health, start.toUTC());
    const auto cellsHidden = [&](const QString &prefix) {
        return view.findChild<QWidget *>(prefix + QStringLiteral("Caption"))->isHidden()
               && view.findChild<QWidget *>(prefix + QStringLiteral("InfoButton"))->isHidden()
               && view.findChild<QWidget *>(prefix + QStringLiteral("TodayImageView"))->isHidden();
    };
    EXPECT_TRUE(cellsHidden(QStringLiteral("oakPollen")));
    EXPECT_FALSE(view.findChild<QWidget *>(QStringLiteral("uvIndexInfoButton"))->isHidden());

    Clock::setFixed(start.addSecs(2 * 3600));
    services::Failure down;
    down.kind = services::Failure::Kind::HttpStatus;
    down.service = QStringLiteral("UVIndex");
    down.reason = QStringLiteral("서비스가 오류로 응답했습니다");
    model.rowFailed(*rowNamed(QStringLiteral("uvIndex")), down);
    EXPECT_FALSE(view.healthRowLineLabel(QStringLiteral("uvIndex"))->isHidden());
    EXPECT_EQ(view.healthRowLineLabel(QStringLiteral("uvIndex"))->text(), QStringLiteral("서비스가 오류로 응답했습니다 · 2시간 전 자료"));
    EXPECT_FALSE(view.findChild<QLabel *>(QStringLiteral("uvIndexTodayLabel"))->isEnabled());
    EXPECT_TRUE(view.findChild<QLabel *>(QStringLiteral("commonColdTodayLabel"))->isEnabled());
    EXPECT_TRUE(view.healthRowLineLabel(QStringLiteral("commonCold"))->isHidden());
    EXPECT_TRUE(view.sectionLineLabel(Section::Health)->text().isEmpty());

    // Every row shown fails alike (the pollens, hidden, do not count): one line for the section.
    for (const char *prefix : {"foodPoisoning", "commonCold"}) {
        services::Failure same = down;
        same.service = QString::fromLatin1(prefix);
        model.rowFailed(*rowNamed(QString::fromLatin1(prefix)), same);
    }
    EXPECT_EQ(view.sectionLineLabel(Section::Health)->text(), QStringLiteral("서비스가 오류로 응답했습니다 · 2시간 전 자료"));
    for (const char *prefix : {"foodPoisoning", "commonCold", "uvIndex"})
        EXPECT_TRUE(view.healthRowLineLabel(QString::fromLatin1(prefix))->isHidden()) << prefix;

    // Some rows fail alike and one does not: the shared reason once, naming the rows; a row
    // with a reason of its own keeps its line.
    model.rowSucceeded(*rowNamed(QStringLiteral("foodPoisoning")), start.addSecs(2 * 3600).toUTC());
    services::Failure other = down;
    other.reason = QStringLiteral("서비스에 연결할 수 없습니다");
    model.rowFailed(*rowNamed(QStringLiteral("commonCold")), other);
    for (const char *prefix : {"oakPollen", "pinePollen"}) {
        model.setHidden(QString::fromLatin1(prefix) + QStringLiteral("TodayLabel"), false); // in season
        services::Failure same = down;
        same.service = QString::fromLatin1(prefix);
        model.rowFailed(*rowNamed(QString::fromLatin1(prefix)), same);
    }
    EXPECT_EQ(view.sectionLineLabel(Section::Health)->text(),
              QStringLiteral("자외선지수, 꽃가루 (참나무), 꽃가루 (소나무): 서비스가 오류로 응답했습니다 · 2시간 전 자료"));
    for (const char *prefix : {"foodPoisoning", "uvIndex", "oakPollen", "pinePollen"})
        EXPECT_TRUE(view.healthRowLineLabel(QString::fromLatin1(prefix))->isHidden()) << prefix;
    EXPECT_FALSE(view.healthRowLineLabel(QStringLiteral("commonCold"))->isHidden());
    // The section's own failure is the line; rows failing alike add nothing.
    model.sectionFailed(Section::Health, down);
    EXPECT_TRUE(view.sectionLineLabel(Section::Health)->text().startsWith(QStringLiteral("서비스가 오류로 응답했습니다")));
    for (const char *prefix : {"uvIndex", "oakPollen", "pinePollen"})
        EXPECT_TRUE(view.healthRowLineLabel(QString::fromLatin1(prefix))->isHidden()) << prefix;
    model.sectionSucceeded(Section::Health, start.addSecs(2 * 3600).toUTC());
    for (const char *prefix : {"oakPollen", "pinePollen"})
        model.setHidden(QString::fromLatin1(prefix) + QStringLiteral("TodayLabel"), true);

    // Hidden in the settings: the row takes no room, its reason neither.
    model.setHidden(QStringLiteral("uvIndexTodayLabel"), true);
    EXPECT_TRUE(cellsHidden(QStringLiteral("uvIndex")));
    EXPECT_TRUE(view.healthRowLineLabel(QStringLiteral("uvIndex"))->isHidden());

    Clock::release();
}
