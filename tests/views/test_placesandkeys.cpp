// SPDX-License-Identifier: GPL-3.0-or-later
// Places and keys as a person sets them up: a place added from the command line while the
// application runs, the first place saved without a position, keys saved in the settings (during
// the demo too) and the step they lead to.
#include "views/GuiTest.h"

#include "app/CommandLineTest.h"
#include "dashboard/PlaceSwitcher.h"
#include "views/FirstStartGuide.h"
#include "views/PlaceMenu.h"
#include "views/PlaceSearchBox.h"
#include "views/PlacesPanel.h"

#include <QListWidget>
#include <QMenu>
#include <QTabWidget>

// A place added from the command line while the application runs: the header's menu lists it
// when it opens, and a switch made there keeps it (the application once saved the list it had
// read at its start over the file, and the new place was gone).
TEST_F(GuiTest, APlaceAddedFromTheCommandLineIsInTheMenuAndKept)
{
    QTemporaryDir home;
    const QString settingsFile = home.filePath(QStringLiteral("config/sorvel/sorvel.conf"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(settingsFile).absolutePath()));
    SettingsStore::shared().setFilePath(settingsFile); // the fixture's store puts the previous one back
    places::update([](places::List &list) { return std::holds_alternative<places::Place>(places::add(list, QStringLiteral("집"), Coordinate{37.5665, 126.978})); });
    TrayShell shell(ServiceConfig::current());
    ASSERT_TRUE(launchWithoutTray(shell));
    DashboardWindow *view = shell.dashboardWindow();
    ASSERT_TRUE(view);

    const test::Result added = test::runSorvel({QStringLiteral("--add-place"), QStringLiteral("부모님"), QStringLiteral("35.8714, 128.6014")}, home);
    ASSERT_EQ(added.exitCode, 0) << added.err.constData();

    // The menu as a person opens it: a press on the place button; in it, 집 is chosen.
    QStringList shown;
    QTimer::singleShot(300, [&] {
        QMenu *menu = view->placeButton()->menu();
        for (QAction *action : menu->actions()) {
            shown << action->text();
            if (action->text() == QStringLiteral("집"))
                action->trigger();
        }
        menu->close();
    });
    view->placeButton()->show();
    QTest::mouseClick(view->placeButton(), Qt::LeftButton);
    ASSERT_TRUE(test::settle());
    EXPECT_TRUE(shown.contains(QStringLiteral("부모님"))) << shown.join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(shell.places()->list().currentName(), QStringLiteral("집")) << shown.join(QStringLiteral(", ")).toStdString();
    const places::List kept = places::load();
    EXPECT_TRUE(kept.find(QStringLiteral("부모님")));
    EXPECT_EQ(kept.saved.size(), 2);
}

// Keys typed and saved in the settings while the guide's demo runs ("저장했습니다. 데모 모드를
// 끝내면 적용됩니다.") are in use once the demo is left, and everything is asked with them: the
// guide no longer asks for them.
TEST_F(GuiTest, KeysSavedDuringTheDemoAreUsedWhenItEnds)
{
    // The services file as a person's would be before any key: the providers (here the fake
    // server) and no key.
    const QString path = ServiceConfig::defaultFilePath();
    QFile::remove(path);
    ASSERT_TRUE(ServiceConfig::writeTemplateIfMissing(path));
    ASSERT_TRUE(ServiceConfig::saveValues(path, {{QStringLiteral("kakao_base_url"), server.baseUrl()},
                                                 {QStringLiteral("airkorea_base_url"), server.baseUrl() + QStringLiteral("/openapi/services/rest")},
                                                 {QStringLiteral("portal_base_url"), server.baseUrl()},
                                                 {QStringLiteral("openweather_base_url"), server.baseUrl()},
                                                 {QStringLiteral("openweather_icon_base_url"), server.baseUrl()}}));
    const struct Cleanup {
        QString path;
        ~Cleanup() { QFile::remove(path); }
    } cleanup{path};
    ServiceConfig::setCurrent(ServiceConfig::load(path));
    ASSERT_TRUE(ServiceConfig::current().kakaoRestKey.isEmpty());
    server.setHandler([](const auto &) { return Reply::empty(204); });
    SettingsStore::shared().setText(SV_LOCATION_FIXED_KEY, QStringLiteral("37.5665,126.978"));

    TrayShell shell(ServiceConfig::current());
    ASSERT_TRUE(launchWithoutTray(shell));
    DashboardWindow &view = *shell.dashboardWindow();
    ASSERT_TRUE(shell.startDemo());
    shell.openSettings();
    SettingsDialog *settings = topLevel<SettingsDialog>().value(0);
    ASSERT_TRUE(settings);
    QTest::keyClicks(settings->ui().portalKeyEdit, QString::fromLatin1(test::kPortalKey));
    QTest::keyClicks(settings->ui().kakaoKeyEdit, QString::fromLatin1(test::kKakaoKey));
    QTest::keyClicks(settings->ui().openWeatherKeyEdit, QString::fromLatin1(test::kOpenWeatherAppId));
    QTest::mouseClick(settings->ui().saveKeysButton, Qt::LeftButton);
    EXPECT_TRUE(settings->ui().keysMessageLabel->text().startsWith(QStringLiteral("저장했습니다. 데모 모드를 끝내면 적용됩니다.")))
        << settings->ui().keysMessageLabel->text().toStdString();
    EXPECT_TRUE(ServiceConfig::current().demo); // the demo's own until it ends
    settings->close();

    server.clearRequests();
    auto *leave = view.findChild<QToolButton *>(QStringLiteral("leaveDemoButton"));
    ASSERT_TRUE(leave);
    QTest::mouseClick(leave, Qt::LeftButton);
    EXPECT_FALSE(shell.dashboard()->model().isDemo());
    EXPECT_EQ(ServiceConfig::current().kakaoRestKey, QString::fromLatin1(test::kKakaoKey));
    EXPECT_EQ(ServiceConfig::current().portalServiceKey, QString::fromLatin1(test::kPortalKey));
    EXPECT_EQ(ServiceConfig::current().kakaoBaseUrl, server.baseUrl());
    const auto *guide = static_cast<FirstStartGuide *>(view.firstStartGuide());
    EXPECT_FALSE(view.isGuideShown() && guide->step() == FirstStartGuide::Step::Keys);
    // Asked with the keys, of the real providers (here the fake server), not the demo's.
    ASSERT_TRUE(test::waitUntil([&] {
        for (const auto &request : server.requests()) {
            if (request.header("Authorization") == QByteArray("KakaoAK ") + test::kKakaoKey)
                return true;
        }
        return false;
    }, 10000));
    ASSERT_TRUE(test::settle());
}

// Keys and no position (no location service): the first start opens the guide on its place
// card by itself; a place saved in the settings then is the one shown, not "현재 위치" over a page
// of dashes; and the place menus' "장소 관리…" opens the settings on their places' page.
TEST_F(GuiTest, TheFirstPlaceSavedWithoutAPositionIsShown)
{
    ASSERT_FALSE(PositionService::storedPosition());
    SettingsStore::shared().remove(SV_GUIDE_OPENED_KEY); // the first start
    TrayShell shell(ServiceConfig::current());
    ASSERT_TRUE(launchWithTray(shell));
    ASSERT_TRUE(test::waitUntil([&] { return shell.isDashboardShown(); }, 5000)) << "the guide did not open by itself";
    DashboardWindow &view = *shell.dashboardWindow();
    ASSERT_TRUE(view.isGuideShown());
    EXPECT_EQ(static_cast<FirstStartGuide *>(view.firstStartGuide())->step(), FirstStartGuide::Step::Place);

    emit view.placesRequested();
    SettingsDialog *settings = topLevel<SettingsDialog>().value(0);
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->pages()->currentWidget()->objectName(), QStringLiteral("placesPage"));
    PlaceSearchBox &search = *settings->placesPanel()->search();
    search.field()->setText(QStringLiteral("37.5665, 126.978"));
    QTest::keyClick(search.field(), Qt::Key_Return);
    ASSERT_EQ(search.results()->count(), 1);
    emit search.results()->itemActivated(search.results()->item(0));
    ASSERT_TRUE(test::settle());
    ASSERT_EQ(places::load().saved.size(), 1);
    EXPECT_EQ(shell.places()->list().current, places::load().saved.first().id);
    EXPECT_EQ(places::load().current, places::load().saved.first().id);
    EXPECT_EQ(PositionService::fixedPosition(), (Coordinate{37.5665, 126.978}));
    ASSERT_TRUE(test::waitUntil([&] { return !shell.dashboard()->isRefreshing(); }, 5000));
    EXPECT_NE(shell.dashboard()->model().position(), DashboardModel::Position::Unknown);
}

// Keys saved, and nothing says where yet: the settings name the next step, with a button to the
// places' page.
TEST_F(GuiTest, AfterTheKeysTheSettingsNameTheNextStep)
{
    const QString path = ServiceConfig::defaultFilePath();
    const struct Cleanup {
        QString path;
        ~Cleanup() { QFile::remove(path); }
    } cleanup{path};
    const ServiceConfig before = ServiceConfig::current();
    SettingsDialog settings(test::providers());
    settings.show();
    settings.showKeysPage();
    QTest::keyClicks(settings.ui().kakaoKeyEdit, QString::fromLatin1(test::kKakaoKey));
    QTest::mouseClick(settings.ui().saveKeysButton, Qt::LeftButton);
    EXPECT_TRUE(settings.ui().keysMessageLabel->text().endsWith(QStringLiteral("이제 장소를 정하세요."))) << settings.ui().keysMessageLabel->text().toStdString();
    auto *next = settings.findChild<QPushButton *>(QStringLiteral("placeNextButton"));
    ASSERT_TRUE(next && next->isVisible());
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(settings.pages()->currentWidget()->objectName(), QStringLiteral("placesPage"));
    ServiceConfig::setCurrent(before);
}
