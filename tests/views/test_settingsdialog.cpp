// SPDX-License-Identifier: GPL-3.0-or-later
// The settings: the facility list, the key check, the choices kept, the fixed position and the keys.
#include "views/GuiTest.h"

#include <QTabWidget>
#include "views/PlacesPanel.h"
#include "views/PlaceSearchBox.h"
#include "dashboard/Places.h"

#include <QLineEdit>
#include <QListWidget>
#include <QHelpEvent>
#include <QToolTip>

// The facility list is slow without a facility code: the list waits and says so, then shows
// what came, or why nothing came, and offers the reload again.
TEST_F(GuiTest, FacilityListWaitsAndSaysWhyItFailed)
{
    const QString path = QStringLiteral("/B500001/rwis/waterQuality/fcltylist/codelist");
    const QByteArray list = test::fixture(QStringLiteral("portal/fcltylist.json"));
    server.setReply(path, Reply::json(list).delayedBy(400));
    Dashboard dashboard{ServiceConfig::current()};
    SettingsDialog screen(dashboard.providers());
    auto &ui = screen.ui();
    EXPECT_TRUE(screen.isLoadingWaterFacilities());
    EXPECT_FALSE(ui.waterFacilityButton->isEnabled());
    EXPECT_FALSE(ui.reloadWaterButton->isEnabled());
    EXPECT_FALSE(ui.waterFacilityStatusLabel->isHidden());
    EXPECT_TRUE(ui.waterFacilityStatusLabel->text().contains(QStringLiteral("불러오는 중")));
    ASSERT_TRUE(test::waitUntil([&] { return !screen.isLoadingWaterFacilities(); }));
    EXPECT_TRUE(ui.waterFacilityButton->isEnabled());
    EXPECT_TRUE(ui.reloadWaterButton->isEnabled());
    EXPECT_TRUE(ui.waterFacilityStatusLabel->isHidden());
    EXPECT_EQ(ui.waterFacilityButton->count(), 2);

    struct Case {
        const char *name;
        Reply reply;
        const char *reason;
    };
    const Case cases[] = {
        {"daily limit", Reply::xml(test::fixture(QStringLiteral("portal/error-22.xml"))), "오늘 호출 한도를 넘었습니다 · 자정 이후 다시 요청합니다"},
        {"provider down", Reply::empty(503), nullptr},
        {"an empty list", Reply::json(test::fixture(QStringLiteral("portal/waterquality-empty.json"))), nullptr},
    };
    for (const Case &c : cases) {
        services::quota::reset(); // each case on a day of its own: the daily limit holds until midnight
        server.setReply(path, c.reply);
        ui.reloadWaterButton->click();
        EXPECT_FALSE(ui.reloadWaterButton->isEnabled()) << c.name;
        ASSERT_TRUE(test::waitUntil([&] { return !screen.isLoadingWaterFacilities(); })) << c.name;
        EXPECT_TRUE(ui.reloadWaterButton->isEnabled()) << c.name;
        EXPECT_FALSE(ui.waterFacilityStatusLabel->isHidden()) << c.name;
        if (c.reason)
            EXPECT_TRUE(ui.waterFacilityStatusLabel->text().contains(QString::fromUtf8(c.reason))) << c.name;
        if (std::string_view(c.name) != "an empty list")
            EXPECT_EQ(ui.waterFacilityButton->count(), 2) << c.name << ": a failed reload keeps the list";
    }

    // Without a key nothing is sent, and the screen says what is missing at once.
    ServiceConfig config = ServiceConfig::current();
    config.portalServiceKey.clear();
    dashboard.providers().setConfig(config);
    ui.reloadWaterButton->click();
    EXPECT_FALSE(screen.isLoadingWaterFacilities());
    EXPECT_FALSE(ui.waterFacilityStatusLabel->text().isEmpty());
    EXPECT_FALSE(ui.waterFacilityStatusLabel->text().contains(QStringLiteral("불러오는 중")));
}

// The key check in the settings: the button waits while it runs, then a list with a dot and
// the reason per service.
TEST_F(GuiTest, SettingsKeyCheckListsEachService)
{
    server.setReply(QStringLiteral("/data/2.5/weather"), Reply::json(test::fixture(QStringLiteral("openweather/error-401.json")), 401));
    server.setReply(QStringLiteral("/1480523/MetalMeasuringResultService/MetalService"), Reply::xml(test::fixture(QStringLiteral("portal/error-22.xml"))));
    SettingsDialog screen(test::providers());
    auto &ui = screen.ui();
    EXPECT_TRUE(ui.keyCheckHintLabel->text().contains(QStringLiteral("서비스마다 요청 1건을 보냅니다")));
    EXPECT_TRUE(ui.keyCheckTableView->isHidden());
    ui.checkKeysButton->click();
    EXPECT_TRUE(screen.isCheckingKeys());
    EXPECT_FALSE(ui.checkKeysButton->isEnabled());
    ASSERT_TRUE(test::waitUntil([&] { return !screen.isCheckingKeys(); }));
    EXPECT_TRUE(ui.checkKeysButton->isEnabled());
    EXPECT_FALSE(ui.keyCheckTableView->isHidden());
    const auto &results = screen.keyCheckResults();
    ASSERT_EQ(results.rowCount(), int(std::size(services::kServices)));
    QStringList failing;
    for (int row = 0; row < results.rowCount(); ++row) {
        const Cell dot = *results.cell(QStringLiteral("COL_KEY_STATUS"), row);
        if (dot.dot == StatusDot::Unavailable)
            failing << results.cell(QStringLiteral("COL_KEY_RESULT"), row)->text;
        else
            EXPECT_EQ(dot.dot, StatusDot::Available);
    }
    EXPECT_EQ(failing, (QStringList{QStringLiteral("서비스 키가 올바르지 않습니다 (401)"), QStringLiteral("오늘 호출 한도를 넘었습니다 (22)")}));
    const QAbstractItemModel *shown = ui.keyCheckTableView->model();
    EXPECT_EQ(shown->data(shown->index(0, 0), Qt::DecorationRole).typeId(), QMetaType::QIcon);

    // A key typed and not saved is the one checked, and the screen says it is not saved.
    ui.portalKeyEdit->setText(QStringLiteral("TYPED-PORTAL-KEY"));
    server.clearRequests();
    ui.checkKeysButton->click();
    EXPECT_TRUE(ui.keysMessageLabel->text().contains(QStringLiteral("아직 저장하지 않았습니다")));
    ASSERT_TRUE(test::waitUntil([&] { return !screen.isCheckingKeys(); }));
    const auto metal = server.requestsTo(QStringLiteral("/1480523/MetalMeasuringResultService/MetalService"));
    ASSERT_EQ(metal.size(), 1);
    EXPECT_TRUE(metal.front().query.contains("serviceKey=TYPED-PORTAL-KEY"));
    EXPECT_EQ(ServiceConfig::current().portalServiceKey, QString::fromLatin1(test::kPortalKey));

    // The demo's made-up keys are not checked.
    ServiceConfig demo = ServiceConfig::current();
    demo.demo = true;
    ServiceConfig::setCurrent(demo);
    SettingsDialog demoScreen(test::providers());
    EXPECT_FALSE(demoScreen.ui().checkKeysButton->isEnabled());
}

TEST_F(GuiTest, SettingsStoreTheChoicesAndSelectThemAgain)
{
    server.setReply(QStringLiteral("/B500001/rwis/waterQuality/fcltylist/codelist"), Reply::json(test::fixture(QStringLiteral("portal/fcltylist.json"))));
    SettingsStore::shared().setDouble(SV_REFRESH_TIME_KEY, 60.0);
    {
        SettingsDialog screen(test::providers());
        auto &ui = screen.ui();
        ASSERT_TRUE(test::settle());
        EXPECT_EQ(ui.refreshTimeButton->currentText(), QStringLiteral("1시간 주기로 정보를 갱신합니다."));
        EXPECT_EQ(ui.airFacilityButton->count(), 11);
        EXPECT_EQ(ui.airFacilityButton->itemText(10), QStringLiteral("충북권측정소"));
        EXPECT_EQ(ui.airFacilityButton->itemData(10).toInt(), 11);
        // Nothing stored: the station the dashboard's chart draws (7), not the first of the list.
        EXPECT_EQ(ui.airFacilityButton->currentData().toInt(), MetalMeasuring::rawValue(getMeasureMetalStationCode(UserSettings::load().metalStation)));
        EXPECT_EQ(ui.airFacilityButton->currentData().toInt(), 7);
        ASSERT_EQ(ui.waterFacilityButton->count(), 2);

        log->clear();
        ui.airFacilityButton->setCurrentIndex(ui.airFacilityButton->findText(QStringLiteral("호남권측정소")));
        emit ui.airFacilityButton->activated(ui.airFacilityButton->currentIndex());
        ui.refreshTimeButton->setCurrentIndex(ui.refreshTimeButton->findText(QStringLiteral("6시간 주기로 정보를 갱신합니다.")));
        emit ui.refreshTimeButton->activated(ui.refreshTimeButton->currentIndex());
        ui.waterFacilityButton->setCurrentIndex(1);
        emit ui.waterFacilityButton->activated(1);
        EXPECT_EQ(SettingsStore::shared().integerValue(SV_STATION_AIR_DEFAULT_KEY), 3);
        EXPECT_EQ(SettingsStore::shared().doubleValue(SV_REFRESH_TIME_KEY), 360.0);
        EXPECT_EQ(SettingsStore::shared().integerValue(SV_STATION_WATER_DEFAULT_KEY), 334);
        EXPECT_EQ(log->messages(), (QStringList{QStringLiteral("[SettingViewController] Action, Save Default Air Facility. - 호남권측정소"),
                                                QStringLiteral("[SettingViewController] Action, Save Default Refresh Time. - 6시간 주기로 정보를 갱신합니다."),
                                                QStringLiteral("[SettingViewController] Action, Save Default Water Facility. - 구의정수장")}));

        // A reload brings the list back without selecting the stored choice.
        ui.reloadWaterButton->click();
        ASSERT_TRUE(test::settle());
        EXPECT_EQ(ui.waterFacilityButton->currentIndex(), 0);

        // Other tags are refused.
        QComboBox stray;
        stray.addItem(QStringLiteral("x"));
        log->clear();
        screen.selectPopUpButtonItem(&stray);
        EXPECT_EQ(log->errors(), QStringList{QStringLiteral("[SettingViewController] Error, Invaild NSPopUpButton Tag.")});
    }
    SettingsDialog again(test::providers());
    ASSERT_TRUE(test::settle());
    EXPECT_EQ(again.ui().airFacilityButton->currentText(), QStringLiteral("호남권측정소"));
    EXPECT_EQ(again.ui().refreshTimeButton->currentText(), QStringLiteral("6시간 주기로 정보를 갱신합니다."));
    EXPECT_EQ(again.ui().waterFacilityButton->currentText(), QStringLiteral("구의정수장"));
    EXPECT_EQ(again.ui().licenseTableView->model()->rowCount(), 4);
    EXPECT_FALSE(again.ui().donateButton->isVisible() && ServiceConfig::current().donationUrl.isEmpty());
}

TEST_F(GuiTest, SettingsKeepPlacesFoundByNameOrPasted)
{
    SettingsDialog screen(test::providers());
    screen.pages()->setCurrentWidget(screen.findChild<QWidget *>(QStringLiteral("placesPage")));
    PlacesPanel &panel = *screen.placesPanel();
    PlaceSearchBox &search = *panel.search();
    const auto type = [&search](const QString &text) {
        search.field()->setText(text);
        QTest::keyClick(search.field(), Qt::Key_Return);
    };
    // Pasted pairs: a good one is its own candidate at once; the others say what is wrong.
    for (const auto &[text, ok] : {std::pair{"126.9019, 37.5663", false}, std::pair{"95, 200", false}, std::pair{"37.5663°N 126.9019°E", true}}) {
        type(QString::fromUtf8(text));
        EXPECT_EQ(search.results()->isVisibleTo(&screen), ok) << text;
        EXPECT_FALSE(search.message()->text().isEmpty()) << text;
    }
    EXPECT_TRUE(search.message()->text().contains(QStringLiteral("1곳")));
    search.results()->setCurrentRow(0);
    emit search.results()->itemActivated(search.results()->item(0));
    ASSERT_EQ(places::load().saved.size(), 1);
    EXPECT_EQ(places::load().saved[0].position, (Coordinate{37.5663, 126.9019}));
    // Named by its numbers only until its address is known, which then names it.
    EXPECT_TRUE(places::load().saved[0].provisionalName);

    // By name, through Kakao's search; picking one saves it under its name.
    ServiceConfig config = ServiceConfig::current();
    config.kakaoBaseUrl = server.baseUrl();
    config.kakaoRestKey = QString::fromLatin1(test::kKakaoKey);
    ServiceConfig::setCurrent(config);
    server.setHandler([](const fake::FakeProviderServer::Request &request) -> std::optional<Reply> {
        if (request.path.endsWith(QLatin1String("keyword.json")))
            return Reply::json(test::fixture(QStringLiteral("kakao/keyword-mapo.json")));
        return Reply::json(test::fixture(QStringLiteral("kakao/address-none.json")));
    });
    type(QStringLiteral("마포구청"));
    ASSERT_TRUE(test::waitUntil([&] { return search.results()->count() == 3; }));
    EXPECT_TRUE(search.results()->item(0)->text().startsWith(QStringLiteral("마포구청 — 서울 마포구 월드컵로 212")));
    emit search.results()->itemClicked(search.results()->item(0));
    ASSERT_EQ(places::load().saved.size(), 2);
    EXPECT_EQ(places::load().saved[1].name, QStringLiteral("마포구청"));
    QSignalSpy chosen(&panel, &PlacesPanel::placeChosen);
    panel.list()->setCurrentRow(2);
    panel.renameSelected(QStringLiteral("구청"));
    EXPECT_EQ(places::load().saved[1].name, QStringLiteral("구청"));
    panel.makeCurrent();
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0][0].toString(), places::load().saved[1].id);
    // The first saved place cannot go above "현재 위치", the last not below the end.
    panel.list()->setCurrentRow(1);
    EXPECT_FALSE(panel.findChild<QPushButton *>(QStringLiteral("placeUpButton"))->isEnabled());
    EXPECT_TRUE(panel.findChild<QPushButton *>(QStringLiteral("placeDownButton"))->isEnabled());
    panel.list()->setCurrentRow(2);
    EXPECT_TRUE(panel.findChild<QPushButton *>(QStringLiteral("placeUpButton"))->isEnabled());
    EXPECT_FALSE(panel.findChild<QPushButton *>(QStringLiteral("placeDownButton"))->isEnabled());
    panel.list()->setCurrentRow(1);
    panel.removeSelected();
    EXPECT_EQ(places::load().saved.size(), 1);
}

TEST_F(GuiTest, SettingsSaveKeysPrivately)
{
    SettingsDialog screen(test::providers());
    auto &ui = screen.ui();
    // Keys go to the owner-only configuration file and nowhere else; then they are put to work:
    // the facility list reloads and the dashboard is told.
    const QString path = ServiceConfig::defaultFilePath();
    ASSERT_TRUE(ServiceConfig::saveValues(path, {{QStringLiteral("portal_base_url"), server.baseUrl()},
                                                 {QStringLiteral("kakao_base_url"), server.baseUrl()},
                                                 {QStringLiteral("portal_service_key"), QString::fromLatin1(test::kPortalKey)}}));
    ASSERT_TRUE(test::settle());
    server.clearRequests();
    QSignalSpy saved(&screen, &SettingsDialog::keysSaved);
    log->clear();
    ui.kakaoKeyEdit->setText(QStringLiteral(" made-up-kakao-key-0001\n"));
    screen.saveKeys();
    EXPECT_EQ(saved.size(), 1);
    EXPECT_TRUE(ui.keysMessageLabel->text().contains(QStringLiteral("공백은 지웠습니다")));
    EXPECT_TRUE(screen.isLoadingWaterFacilities());
    ASSERT_TRUE(test::settle());
    // The message is shown whole: as tall as its lines at the width it has.
    screen.showKeysPage();
    screen.show();
    ASSERT_TRUE(test::settle());
    EXPECT_TRUE(ui.keysMessageLabel->isVisible());
    EXPECT_GE(ui.keysMessageLabel->height(), ui.keysMessageLabel->heightForWidth(ui.keysMessageLabel->width()));
    EXPECT_GE(ui.keysMessageLabel->width(), ui.keysMessageLabel->fontMetrics().horizontalAdvance(QStringLiteral("저장했습니다.")));
    EXPECT_EQ(server.requestsTo(QStringLiteral("/B500001/rwis/waterQuality/fcltylist/codelist")).size(), 1);
    EXPECT_EQ(ServiceConfig::load(path).kakaoRestKey, QStringLiteral("made-up-kakao-key-0001"));
    EXPECT_EQ(QFile::permissions(path) & 0x0077, 0);
    EXPECT_TRUE(ui.kakaoKeyEdit->text().isEmpty());
    for (const QString &line : log->messages())
        EXPECT_FALSE(line.contains(QStringLiteral("made-up-kakao-key")));
    ui.portalKeyEdit->setText(QStringLiteral("has a blank"));
    screen.saveKeys();
    EXPECT_EQ(ServiceConfig::load(path).portalServiceKey, QString::fromLatin1(test::kPortalKey)); // unchanged
    EXPECT_EQ(saved.size(), 1);
}

// The health rows' switches store at once, and say so.
TEST_F(GuiTest, HealthRowSwitchesStoreAtOnce)
{
    SettingsDialog settings(test::providers());
    QSignalSpy changed(&settings, &SettingsDialog::healthRowsChanged);
    auto *food = settings.findChild<QCheckBox *>(QStringLiteral("foodPoisoningShownCheck"));
    ASSERT_TRUE(food);
    EXPECT_TRUE(food->isChecked());
    food->click();
    EXPECT_EQ(changed.size(), 1);
    EXPECT_FALSE(SettingsStore::shared().booleanValue(SV_HEALTH_FOOD_POISONING_SHOWN_KEY));
}

// The station, facility and region on screen are the current place's, and say so by its name:
// switched to another place from the screen, it shows that one's, and a later choice does not
// carry the last place's into it.
TEST_F(GuiTest, SettingsShowAndEditTheCurrentPlacesChoices)
{
    places::List list = places::load();
    const QString home = std::get<places::Place>(places::add(list, QStringLiteral("집"), Coordinate{37.5665, 126.978})).id;
    const QString office = std::get<places::Place>(places::add(list, QStringLiteral("회사"), Coordinate{35.1796, 129.0756})).id;
    places::switchTo(list, office);
    SettingsStore::shared().setInteger(SV_STATION_AIR_DEFAULT_KEY, 9);
    places::switchTo(list, home);
    places::save(list);
    SettingsStore::shared().setInteger(SV_STATION_AIR_DEFAULT_KEY, 1);

    SettingsDialog screen(test::providers());
    auto &ui = screen.ui();
    // As the shell does on the screen's request.
    QObject::connect(&screen, &SettingsDialog::placeChosen, [](const QString &id) {
        places::update([&id](places::List &current) { return places::switchTo(current, id); });
    });
    EXPECT_EQ(ui.airFacilityButton->currentData().toInt(), 1);
    const auto *whose = screen.findChild<QLabel *>(QStringLiteral("placeChoicesLabel"));
    ASSERT_NE(whose, nullptr);
    EXPECT_TRUE(whose->text().contains(QStringLiteral("「집」"))) << whose->text().toStdString();
    PlacesPanel &panel = *screen.placesPanel();
    panel.list()->setCurrentRow(2); // "현재 위치", 집, 회사
    panel.makeCurrent();
    EXPECT_EQ(places::load().current, office);
    EXPECT_EQ(ui.airFacilityButton->currentData().toInt(), 9);
    EXPECT_TRUE(whose->text().contains(QStringLiteral("「회사」"))) << whose->text().toStdString();
    ui.refreshTimeButton->setCurrentIndex(ui.refreshTimeButton->findText(QStringLiteral("6시간 주기로 정보를 갱신합니다.")));
    emit ui.refreshTimeButton->activated(ui.refreshTimeButton->currentIndex());
    EXPECT_EQ(SettingsStore::shared().integerValue(SV_STATION_AIR_DEFAULT_KEY), 9);
}

// A hostile search reply: 50,000 places and 30,000 addresses, names that look like markup and a
// long address. The box lists the documents asked for (15 and 10), each row and tooltip plain
// text of a bounded length; hovering a row shows a tooltip of a line's size, not a picture.
TEST_F(GuiTest, SearchResultsArePlainBoundedAndCapped)
{
    ServiceConfig config = ServiceConfig::current();
    config.kakaoBaseUrl = server.baseUrl();
    config.kakaoRestKey = QString::fromLatin1(test::kKakaoKey);
    ServiceConfig::setCurrent(config);
    const auto reply = [](int count, bool places) {
        QJsonArray documents;
        for (int i = 0; i < count; ++i) {
            const QString x = QString::number(126.9 + (i % 100) * 0.001, 'f', 3), y = places ? QStringLiteral("37.5") : QStringLiteral("36.5");
            // The first place hostile; the rest short, so that the whole stays under the size limit.
            documents.append(places ? QJsonObject{{QStringLiteral("place_name"), i == 0 ? QStringLiteral("<img src=\"/etc/hosts\" width=3000 height=3000>") : QStringLiteral("p")},
                                                  {QStringLiteral("address_name"), i == 0 ? QStringLiteral("서울 ") + QStringLiteral("길 ").repeated(200) : QStringLiteral("a")},
                                                  {QStringLiteral("x"), x}, {QStringLiteral("y"), y}}
                                    : QJsonObject{{QStringLiteral("address_name"), QStringLiteral("<b>세종</b>")},
                                                  {QStringLiteral("address_type"), QStringLiteral("ROAD")},
                                                  {QStringLiteral("x"), x}, {QStringLiteral("y"), y}});
        }
        const QJsonObject meta{{QStringLiteral("total_count"), count}, {QStringLiteral("is_end"), false}};
        return Reply::json(QJsonDocument(QJsonObject{{QStringLiteral("meta"), meta}, {QStringLiteral("documents"), documents}}).toJson(QJsonDocument::Compact));
    };
    const Reply keyword = reply(50000, true), address = reply(30000, false);
    server.setHandler([&](const fake::FakeProviderServer::Request &request) -> std::optional<Reply> {
        return request.path.endsWith(QLatin1String("keyword.json")) ? keyword : address;
    });
    PlaceSearchBox box(test::providers());
    box.resize(420, 300);
    box.show();
    box.field()->setText(QStringLiteral("세종"));
    QTest::keyClick(box.field(), Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([&] { return box.results()->count() > 0; }, 10000));
    EXPECT_EQ(box.results()->count(), 25);
    EXPECT_EQ(box.results()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QListWidgetItem *first = box.results()->item(0);
    EXPECT_LE(first->text().size(), PlaceSearchBox::kShownName + PlaceSearchBox::kShownAddress + 10);
    EXPECT_TRUE(first->toolTip().contains(QStringLiteral("&lt;img"))) << first->toolTip().toStdString();
    EXPECT_FALSE(first->toolTip().contains(QStringLiteral("<img")));

    // Hovered: the tooltip Qt shows is a line or two of text.
    const QRect row = box.results()->visualItemRect(first);
    QHelpEvent hover(QEvent::ToolTip, row.center(), box.results()->viewport()->mapToGlobal(row.center()));
    QCoreApplication::sendEvent(box.results()->viewport(), &hover);
    QWidget *tip = nullptr;
    ASSERT_TRUE(test::waitUntil([&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->inherits("QTipLabel") && w->isVisible())
                tip = w;
        }
        return tip != nullptr;
    }));
    EXPECT_LT(tip->height(), 200);
    EXPECT_LT(tip->width(), 1200);
    QToolTip::hideText();
}
