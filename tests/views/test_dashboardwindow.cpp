// SPDX-License-Identifier: GPL-3.0-or-later
// The dashboard window bound to the model: what it shows, its keyboard, its notices and lines.
#include "views/GuiTest.h"
#include "dashboard/WeatherWords.h"
#include "dashboard/Places.h"

// The keys: F5 and Ctrl+R refresh, Ctrl+, asks for the settings, Ctrl+Q to quit; Esc closes
// the settings and a detail screen; Tab goes through the settings in the order they are seen.
TEST_F(GuiTest, KeyboardShortcutsAndTabOrder)
{
    SettingsStore::shared().setText(SV_LOCATION_FIXED_KEY, QStringLiteral("37.5665,126.978"));
    Dashboard dashboard{ServiceConfig::current()};
    DashboardWindow view(dashboard);
    view.show();
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    ASSERT_TRUE(test::settle());
    QSignalSpy settings(&view, &DashboardWindow::settingsRequested);
    QSignalSpy quit(&view, &DashboardWindow::quitRequested);
    // Each a quarter of an hour after the last (a reload asks for what is due, at most once a
    // minute), so that the weather is due again.
    QDateTime at = Clock::nowUtc();
    for (const QKeyCombination keys : {QKeyCombination(Qt::Key_F5), QKeyCombination(Qt::CTRL, Qt::Key_R)}) {
        server.clearRequests();
        at = at.addSecs(16 * 60);
        Clock::setFixed(at);
        QTest::keyClick(&view, keys.key(), keys.keyboardModifiers());
        ASSERT_TRUE(test::settle());
        EXPECT_FALSE(server.requests().isEmpty()) << QKeySequence(keys).toString().toStdString();
    }
    // Again within the minute: nothing.
    server.clearRequests();
    QTest::keyClick(&view, Qt::Key_F5);
    ASSERT_TRUE(test::settle());
    EXPECT_TRUE(server.requests().isEmpty());
    Clock::release();
    QTest::keyClick(&view, Qt::Key_Comma, Qt::ControlModifier);
    EXPECT_EQ(settings.size(), 1);
    QTest::keyClick(&view, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(quit.size(), 1);

    view.showAdditionInfoAction(view.findChild<QToolButton *>(QStringLiteral("uvIndexInfoButton")));
    QCoreApplication::processEvents();
    auto infos = topLevel<IndexDetailDialog>();
    ASSERT_EQ(infos.size(), 1);
    QTest::keyClick(infos[0], Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(topLevel<IndexDetailDialog>().isEmpty());
    view.hide();

    auto *screen = new SettingsDialog(test::providers());
    screen->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<SettingsDialog> guard(screen);
    screen->show();
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
    // From the first field on, each Tab lands lower, or further right on the same row.
    QWidget *first = screen->ui().airFacilityButton;
    QWidget *current = first;
    QPoint last = current->mapTo(screen, QPoint(0, 0));
    for (int i = 0; i < 12; ++i) {
        current = current->nextInFocusChain();
        while (current && (!(current->focusPolicy() & Qt::TabFocus) || !current->isVisible()))
            current = current->nextInFocusChain();
        ASSERT_TRUE(current);
        if (!screen->isAncestorOf(current) || current == first)
            break;
        const QPoint here = current->mapTo(screen, QPoint(0, 0));
        EXPECT_TRUE(here.y() > last.y() + 6 || (std::abs(here.y() - last.y()) <= 6 && here.x() > last.x()))
            << current->objectName().toStdString() << " after " << last.x() << "," << last.y();
        last = here;
    }
    QTest::keyClick(screen, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(guard.isNull() || !guard->isVisible());
}

// Text from a provider or the cache is text wherever it is shown: the labels and tooltips show
// markup as characters (no local image is loaded, the window keeps its size), the text panel
// drops what a terminal would act on, and the waybar line escapes Pango markup.
TEST_F(GuiTest, ProviderTextIsText)
{
    const QString hostile = QStringLiteral("<img src=\"/usr/share/icons/hicolor/48x48/apps/x.png\" width=\"30000\"><b>세종대로</b> "
                                           "<a href=\"file:///etc\">x</a> & \x1b]0;title\x07\x1b[2J\u009b31m 110");
    Dashboard dashboard{ServiceConfig::current()};
    TransformRoadAddress::KakaoAKDocuments document;
    document.roadAddress = TransformRoadAddress::KakaoAKRoadAddress{hostile, {}, {}, {}, {}, {}, {}, {}, {}, {}};
    document.address = TransformRoadAddress::KakaoAKAddress{hostile, {}, {}, {}, {}, {}, {}, {}};
    DashboardTestAccess::showAddress(dashboard, {document});
    WaterTableModel::Item water;
    water.fcltyMngNm = hostile;
    dashboard.waterTable().setItems({water});

    DashboardWindow view(dashboard);
    view.resize(360, 600); // the address is cut, the whole of it in the tooltip
    view.show();
    QCoreApplication::processEvents();
    QLabel *road = view.ui().addressRoadLabel;
    EXPECT_EQ(road->textFormat(), Qt::PlainText);
    EXPECT_EQ(view.ui().addressAdminStrativeLabel->textFormat(), Qt::PlainText);
    EXPECT_LT(view.sizeHint().height(), 1200);
    EXPECT_LT(view.sizeHint().width(), 1200);
    ASSERT_FALSE(road->toolTip().isEmpty());
    EXPECT_TRUE(road->toolTip().contains(QStringLiteral("&lt;img"))) << road->toolTip().toStdString();
    EXPECT_FALSE(road->toolTip().contains(QStringLiteral("<img")));
    const QAbstractItemModel *cells = view.ui().waterTableView->model();
    const int nameColumn = dashboard.waterTable().columnIdentifiers().indexOf(QStringLiteral("COL_WATER_FACT_NAME"));
    const QString cellTip = cells->data(cells->index(0, nameColumn), Qt::ToolTipRole).toString();
    EXPECT_TRUE(cellTip.contains(QStringLiteral("&lt;b&gt;"))) << cellTip.toStdString();
    EXPECT_FALSE(cellTip.contains(QStringLiteral("<b>")));

    for (const bool colour : {false, true}) {
        const QString panel = text_panel::toText(dashboard, Coordinate{37.5665, 126.978}, colour);
        EXPECT_TRUE(panel.contains(QStringLiteral("]0;title"))) << "the printable rest stays";
        EXPECT_FALSE(panel.contains(QChar(0x07)));
        EXPECT_FALSE(panel.contains(QChar(0x9b)));
        // Only the panel's own colour codes start with ESC.
        static const QRegularExpression foreignEscape(QStringLiteral("\x1b(?!\\[[0-9;]*m)"));
        EXPECT_FALSE(panel.contains(foreignEscape)) << colour;
        EXPECT_EQ(colour, panel.contains(QChar(0x1b)));
    }
    const QJsonObject line = waybar::toWaybar(dashboard);
    const QString tooltip = line.value(QStringLiteral("tooltip")).toString();
    EXPECT_TRUE(tooltip.contains(QStringLiteral("&lt;b&gt;세종대로&lt;/b&gt; "))) << tooltip.toStdString();
    EXPECT_TRUE(tooltip.contains(QStringLiteral(" &amp; ")));
    EXPECT_FALSE(tooltip.contains(QLatin1Char('<')));
}

// The strip's tooltip shows an hour's rain words as text: a tag in them loads nothing and
// makes no giant tooltip.
TEST_F(GuiTest, WeatherStripToolTipIsText)
{
    weather::HourForecast hour;
    hour.at = QDateTime(QDate(2026, 12, 13), QTime(15, 0), QTimeZone("Asia/Seoul"));
    hour.temperature = 5.0;
    hour.probability = 60;
    hour.rain = kma::readAmount(QStringLiteral("<img src=\"/usr/share/icons/hicolor/48x48/apps/x.png\" width=\"3000\">"), QStringLiteral("mm"));
    ASSERT_EQ(hour.rain.kind, kma::Amount::Kind::Words);
    WeatherStrip strip;
    strip.resize(400, 80);
    strip.setHours({hour}, QDate(2026, 12, 13), std::nullopt);
    strip.show();
    QCoreApplication::processEvents();
    const QPoint inFirstColumn(10, strip.height() / 2);
    QHelpEvent help(QEvent::ToolTip, inFirstColumn, strip.mapToGlobal(inFirstColumn));
    QCoreApplication::sendEvent(&strip, &help);
    ASSERT_TRUE(QToolTip::isVisible());
    EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("&lt;img"))) << QToolTip::text().toStdString();
    EXPECT_FALSE(QToolTip::text().contains(QStringLiteral("<img")));
    QToolTip::hideText();
}

// Without any key the dashboard is a short guide; its buttons open the settings or the demo
// data, and a key gives the sections back.
TEST_F(GuiTest, FirstStartGuideUntilAKeyIsThere)
{
    const ServiceConfig withKeys = ServiceConfig::current();
    ServiceConfig none = withKeys;
    none.portalServiceKey.clear();
    none.kakaoRestKey.clear();
    none.openWeatherAppId.clear();
    ServiceConfig::setCurrent(none);
    {
        SettingsStore::shared().setText(SV_LOCATION_FIXED_KEY, QStringLiteral("37.5665,126.978"));
        Dashboard dashboard{ServiceConfig::current()};
        DashboardWindow view(dashboard);
        view.show();
        EXPECT_TRUE(view.isGuideShown());
        EXPECT_FALSE(view.firstStartGuide()->isHidden());
        EXPECT_TRUE(view.ui().tablesTabWidget->isHidden());
        EXPECT_TRUE(view.ui().weatherStatusStackView->isHidden());
        const QString text = view.firstStartGuide()->findChild<QLabel *>(QStringLiteral("firstStartGuideText"))->text();
        for (const char *piece : {"https://www.data.go.kr", "https://developers.kakao.com", "https://home.openweathermap.org/api_keys",
                                  "활용 신청", "카카오맵", "에어코리아 대기오염정보", "K-water"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(piece))) << piece;
        QSignalSpy settings(&view, &DashboardWindow::settingsRequested);
        view.firstStartGuide()->findChild<QPushButton *>(QStringLiteral("guideSettingsButton"))->click();
        EXPECT_EQ(settings.size(), 1);

        ServiceConfig one = none;
        one.kakaoRestKey = QString::fromLatin1(test::kKakaoKey);
        ServiceConfig::setCurrent(one);
        dashboard.providers().setConfig(one);
        dashboard.reload();
        ASSERT_TRUE(test::settle());
        EXPECT_FALSE(view.isGuideShown());
        EXPECT_FALSE(view.ui().tablesTabWidget->isHidden());
        view.hide();
    }

    // The demo from the guide: no settings written, Seoul City Hall, the sections filled.
    ServiceConfig::setCurrent(none);
    SettingsStore::shared().setText(SV_LOCATION_FIXED_KEY, QString());
    SettingsStore::shared().setDouble(SV_COORDINATE_LATITUDE_KEY, 0.0);
    SettingsStore::shared().setDouble(SV_COORDINATE_LONGITUDE_KEY, 0.0);
    TrayShell shell(ServiceConfig::current());
    shell.setTrayAvailability([] { return false; });
    shell.setTrayRetry(1, 10);
    QSignalSpy launched(&shell, &TrayShell::launched);
    shell.launch();
    ASSERT_TRUE(launched.wait(2000) || launched.size() == 1);
    DashboardWindow *view = shell.dashboardWindow();
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->isGuideShown());
    view->firstStartGuide()->findChild<QPushButton *>(QStringLiteral("guideDemoButton"))->click();
    EXPECT_FALSE(view->isGuideShown());
    EXPECT_TRUE(view->dashboard().model().isDemo());
    ASSERT_TRUE(test::waitUntil([&] { return view->dashboard().model().label(QStringLiteral("weatherTemperatureLabel")).text.has_value(); }, 10000));
    EXPECT_EQ(SettingsStore::shared().doubleValue(SV_COORDINATE_LATITUDE_KEY), 0.0);
    EXPECT_TRUE(ServiceConfig::load(ServiceConfig::defaultFilePath()).kakaoRestKey.isEmpty());
    ASSERT_TRUE(test::settle());
    view->hide();
}

// What is coming, on screen: the region's forecast lines in the air tab, the advisory in force
// as a red banner; a region chosen in the settings takes the address's place.
TEST_F(GuiTest, ForecastLinesAndAdvisoryBanner)
{
    Clock::setFixed(QDateTime(QDate(2026, 12, 13), QTime(14, 0)));
    const auto parse = [](const char *name) { return QJsonDocument::fromJson(test::fixture(QString::fromLatin1(name))).object(); };
    Dashboard dashboard{ServiceConfig::current()};
    DashboardWindow view(dashboard);
    view.show(); // a hidden window catches up when it is shown
    PlaceState place = dashboard.wholePlace();
    place.outlook.daily.insert(forecast::Pollutant::PM10,
        forecast::newestByDay(forecast::decodeDaily(parse("airkorea/forecast-daily.json"))->body.items, forecast::Pollutant::PM10));
    place.outlook.advisories = forecast::decodeAdvisories(parse("airkorea/advisories.json"))->body.items;
    place.address.province = QStringLiteral("서울특별시");
    place.address.city = QStringLiteral("중구");
    dashboard.showPlace(place);
    auto *banner = view.findChild<QLabel *>(QStringLiteral("advisoryBanner"));
    ASSERT_TRUE(banner);
    EXPECT_FALSE(banner->isHidden());
    EXPECT_EQ(banner->text(), QStringLiteral("⚠ 초미세먼지 주의보 발령 중 · 서울 · 13:00부터"));
    const auto shownTexts = [&view] {
        QStringList texts;
        for (const QLabel *label : view.findChild<QWidget *>(QStringLiteral("airForecastPanel"))->findChildren<QLabel *>())
            texts << label->text();
        return texts;
    };
    EXPECT_TRUE(shownTexts().contains(QStringLiteral("내일 나쁨"))) << shownTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(shownTexts().contains(QStringLiteral("예보 · 서울 · 12-13 11시 발표")));

    SettingsDialog settings(test::providers());
    QObject::connect(&settings, &SettingsDialog::forecastRegionChanged, &dashboard, [&dashboard] { dashboard.setChoices(places::currentChoices()); });
    auto *region = settings.findChild<QComboBox *>(QStringLiteral("forecastRegionButton"));
    ASSERT_TRUE(region);
    EXPECT_EQ(region->currentIndex(), 0); // by the address
    region->setCurrentIndex(region->findData(QStringLiteral("제주")));
    EXPECT_EQ(reads::forecastRegion(dashboard.place())->daily, QStringLiteral("제주"));
    EXPECT_TRUE(banner->isHidden());
    EXPECT_TRUE(shownTexts().contains(QStringLiteral("내일 예보없음")));
    region->setCurrentIndex(0);
    EXPECT_EQ(reads::forecastRegion(dashboard.place())->daily, QStringLiteral("서울"));
    Clock::release();
}

// The weather's picture is kept in the cache folder: a later start shows it before (or without)
// a refresh, and nothing of the file is ever part of a request.
TEST_F(GuiTest, WeatherIconIsKeptForTheNextStart)
{
    QTemporaryDir cache;
    const QByteArray previous = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", cache.path().toLocal8Bit());
    QImage picture(50, 50, QImage::Format_ARGB32);
    picture.fill(QColor(0x33, 0x66, 0x99));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    server.setReply(QStringLiteral("/img/wn/04d@2x.png"), Reply::text(png, "image/png"));
    {
        Dashboard dashboard{ServiceConfig::current()};
        DashboardWindow view(dashboard);
        view.show(); // a hidden window catches up when it is shown
        dashboard.model().show({.weatherIcon = server.baseUrl() + QStringLiteral("/img/wn/04d@2x.png")});
        ASSERT_TRUE(test::waitUntil([&] { return !view.ui().weatherStateImageView->pixmap().isNull(); }));
    }
    const QString kept = cache.filePath(QStringLiteral("sorvel/weather-icon.png"));
    ASSERT_TRUE(QFile::exists(kept));
    EXPECT_EQ(QFile::permissions(kept) & 0x0077, 0) << "readable by others";
    server.clearRequests();
    Dashboard later{ServiceConfig::current()};
    DashboardWindow again(later);
    const QPixmap shown = again.ui().weatherStateImageView->pixmap();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.toImage().pixelColor(25, 25), QColor(0x33, 0x66, 0x99));
    EXPECT_TRUE(server.requests().isEmpty());
    qputenv("XDG_CACHE_HOME", previous);
}

// Each of the model's outlets has one view of its name in the window, and shows what the
// model says there.
TEST_F(GuiTest, EveryOutletHasItsView)
{
    Dashboard dashboard{ServiceConfig::current()};
    DashboardWindow view(dashboard);
    view.show();
    DashboardModel &model = dashboard.model();
    for (const QString &outlet : DashboardModel::labelOutlets()) {
        const auto views = view.findChildren<QLabel *>(outlet);
        ASSERT_EQ(views.size(), 1) << outlet.toStdString();
        model.setText(outlet, QStringLiteral("[오늘] 보통"));
        EXPECT_EQ(views.first()->text(), QStringLiteral("[오늘] 보통")) << outlet.toStdString();
    }
    for (const QString &outlet : DashboardModel::imageOutlets()) {
        const auto views = view.findChildren<QLabel *>(outlet);
        ASSERT_EQ(views.size(), 1) << outlet.toStdString();
        model.show({.images = {{outlet, StatusDot::Unavailable}}});
        EXPECT_FALSE(views.first()->pixmap().isNull()) << outlet.toStdString();
    }
}

TEST_F(GuiTest, PopoverShowsTheModel)
{
    Dashboard dashboard{ServiceConfig::current()};
    DashboardWindow view(dashboard);
    DashboardModel &model = dashboard.model();
    model.setText(QStringLiteral("weatherTemperatureLabel"), QStringLiteral("21.0°"));
    model.setText(QStringLiteral("addressRoadLabel"), QStringLiteral("📍 도로명주소 - 서울특별시 중구 세종대로 110"));
    model.setHidden(QStringLiteral("addressAdminStrativeLabel"), true);
    model.show({.images = {{QStringLiteral("commonColdTodayImageView"), StatusDot::Unavailable}}});
    AirTableModel::Item row;
    row.setDataTime(QStringLiteral("2020-06-01 09:00"));
    row.pm10Value = 35;
    row.pm10Grade = 4;
    row.setMeasured(MsrstnAcctoRltmMesureDnsty::XMLKeys::pm10Value, true);
    dashboard.airTable().setItems({row});
    // Hidden, the window does nothing with the changes; shown, it catches up at once.
    EXPECT_NE(view.ui().weatherTemperatureLabel->text(), QStringLiteral("21.0°"));
    view.resize(720, 560);
    view.show();
    QCoreApplication::processEvents();

    auto &ui = view.ui();
    EXPECT_EQ(ui.weatherTemperatureLabel->text(), QStringLiteral("21.0°"));
    EXPECT_EQ(ui.addressRoadLabel->text(), QStringLiteral("📍 도로명주소 - 서울특별시 중구 세종대로 110"));
    EXPECT_FALSE(ui.addressAdminStrativeLabel->isVisible());
    EXPECT_FALSE(view.findChild<QLabel *>(QStringLiteral("commonColdTodayImageView"))->pixmap().isNull());
    EXPECT_TRUE(view.findChild<QLabel *>(QStringLiteral("commonColdAfterImageView"))->pixmap().isNull());
    const QAbstractItemModel *table = ui.airDustMeasuringTableView->model();
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->data(table->index(0, 0)).toString(), QStringLiteral("06-01 09:00"));
    EXPECT_EQ(table->data(table->index(0, 1)).toString(), QStringLiteral("35 ㎍/㎥"));
    EXPECT_EQ(table->data(table->index(0, 1), Qt::DecorationRole).typeId(), QMetaType::QIcon);
    EXPECT_FALSE(table->data(table->index(0, 0), Qt::DecorationRole).isValid());
    EXPECT_EQ(table->headerData(1, Qt::Horizontal).toString(), QStringLiteral("미세먼지"));
    // Korean text fits at the default size.
    for (QLabel *label : {ui.weatherTemperatureLabel, ui.captionFoodPoisoning, ui.captionCommonCold})
        EXPECT_GE(label->width(), label->sizeHint().width()) << label->objectName().toStdString();
}

// The view says how old the data are and why a section is old or empty; without a position,
// that and the way to set one.
TEST_F(GuiTest, PopoverSaysAgeReasonsAndMissingPosition)
{
    const QDateTime start(QDate(2021, 3, 5), QTime(14, 7));
    Clock::setFixed(start);
    SettingsStore::shared().setText(SV_LOCATION_FIXED_KEY, QStringLiteral("37.5665,126.978"));
    server.setReply(QStringLiteral("/data/2.5/weather"), Reply::json(test::fixture(QStringLiteral("openweather/seoul.json"))));
    server.setReply(QStringLiteral("/B500001/rwis/waterQuality/list"), Reply::xml(test::fixture(QStringLiteral("portal/error-22.xml"))));
    Dashboard dashboard{ServiceConfig::current()};
    DashboardWindow view(dashboard);
    view.show(); // a hidden window catches up when it is shown
    dashboard.refresh(PositionService::resolve());
    EXPECT_EQ(view.statusLineLabel()->text(), QStringLiteral("갱신 중…"));
    EXPECT_FALSE(view.ui().reloadButton->isEnabled());
    ASSERT_TRUE(test::settle());
    ASSERT_TRUE(test::waitUntil([&] { return view.ui().reloadButton->isEnabled(); }));
    EXPECT_EQ(view.statusLineLabel()->text(), QStringLiteral("14:07 갱신 · 방금"));
    // Water never had data: its reason instead of an empty table.
    EXPECT_FALSE(view.sectionLineLabel(Section::Water)->isHidden());
    EXPECT_EQ(view.sectionLineLabel(Section::Water)->text(), QStringLiteral("오늘 호출 한도를 넘었습니다 · 자정 이후 다시 요청합니다"));
    EXPECT_TRUE(view.ui().waterTableView->isHidden());
    EXPECT_TRUE(view.sectionLineLabel(Section::Weather)->isHidden());

    // Three hours on, the weather service is down: its values stay, dimmed, with the reason.
    Clock::setFixed(start.addSecs(3 * 3600));
    server.setReply(QStringLiteral("/data/2.5/weather"), Reply::empty(503));
    dashboard.refresh(PositionService::resolve());
    ASSERT_TRUE(test::settle());
    EXPECT_EQ(view.sectionLineLabel(Section::Weather)->text(), QStringLiteral("서비스가 오류로 응답했습니다 · 3시간 전 자료"));
    EXPECT_TRUE(view.isSectionDimmed(Section::Weather));
    EXPECT_FALSE(view.ui().weatherStatusStackView->isHidden());
    EXPECT_EQ(view.ui().weatherTemperatureLabel->text(), QStringLiteral("21.0°"));
    EXPECT_TRUE(view.ui().tablesTabWidget->tabText(2).startsWith(QStringLiteral("⚠")));
    // Old rows are drawn in the placeholder colour.
    dashboard.model().setSectionFromCache(Section::Air, start.toUTC());
    AirTableModel::Item row;
    dashboard.airTable().setItems({row});
    const QAbstractItemModel *dust = view.ui().airDustMeasuringTableView->model();
    EXPECT_TRUE(view.isSectionDimmed(Section::Air));
    const QColor dimmed = dust->data(dust->index(0, 1), Qt::ForegroundRole).value<QBrush>().color();
    const QColor text = QGuiApplication::palette().color(QPalette::Text), base = QGuiApplication::palette().color(QPalette::Base);
    EXPECT_EQ(dimmed.alpha(), 255);
    EXPECT_GT(std::abs(dimmed.lightness() - text.lightness()), 40);
    EXPECT_GT(std::abs(dimmed.lightness() - base.lightness()), 40);

    // No position: nothing asked for, the banner and its button to the settings.
    SettingsStore::shared().setText(SV_LOCATION_FIXED_KEY, QString());
    SettingsStore::shared().setDouble(SV_COORDINATE_LATITUDE_KEY, 0.0);
    SettingsStore::shared().setDouble(SV_COORDINATE_LONGITUDE_KEY, 0.0);
    server.clearRequests();
    EXPECT_FALSE(dashboard.refresh(PositionService::resolve()));
    EXPECT_FALSE(view.positionBanner()->isHidden());
    EXPECT_TRUE(view.positionLabel()->text().startsWith(QStringLiteral("위치를 알 수 없습니다")));
    QSignalSpy settings(&view, &DashboardWindow::settingsRequested);
    view.positionButton()->click();
    EXPECT_EQ(settings.size(), 1);
    ASSERT_TRUE(test::settle());
    EXPECT_TRUE(server.requests().isEmpty());
    Clock::release();
}

// Without keys the first refresh names the missing ones above the sections; with them the
// notice goes away. (Without OpenWeatherMap's key alone nothing is missing: the weather
// service's observation is the current weather.)
TEST_F(GuiTest, PopoverNoticeNamesMissingKeys)
{
    const ServiceConfig withKeys = ServiceConfig::current();
    ServiceConfig without = withKeys;
    without.portalServiceKey.clear();
    ServiceConfig::setCurrent(without);
    SettingsStore::shared().setText(SV_LOCATION_FIXED_KEY, QStringLiteral("37.5665,126.978"));
    Dashboard dashboard{ServiceConfig::current()};
    RefreshScheduler scheduler(dashboard);
    DashboardWindow view(dashboard);
    view.setScheduler(&scheduler);
    view.show();
    ASSERT_TRUE(test::waitUntil([&] { return view.ui().noticeLabel->isVisible(); }));
    EXPECT_EQ(view.ui().noticeLabel->text(), QStringLiteral("서비스 키 없음: 공공데이터포털 (설정에서 입력)"));
    ASSERT_TRUE(test::settle());
    ServiceConfig::setCurrent(withKeys);
    dashboard.providers().setConfig(withKeys);
    dashboard.reload();
    EXPECT_FALSE(view.ui().noticeLabel->isVisible());
    view.hide();
}

// Without an OpenWeatherMap key the current weather is the weather service's observation and
// says so; under it the next hours' strip and the three days; the chart button opens their chart.
TEST_F(GuiTest, WeatherFromTheObservationWithTheNextHoursAndDays)
{
    const QString kma = QStringLiteral("/1360000/VilageFcstInfoService_2.0/");
    server.setReply(kma + QStringLiteral("getUltraSrtNcst"), Reply::json(test::fixture(QStringLiteral("kma/ultra-srt-ncst.json"))));
    server.setReply(kma + QStringLiteral("getUltraSrtFcst"), Reply::json(test::fixture(QStringLiteral("kma/ultra-srt-fcst.json"))));
    server.setReply(kma + QStringLiteral("getVilageFcst"), Reply::json(test::fixture(QStringLiteral("kma/vilage-fcst.json"))));
    ServiceConfig config = ServiceConfig::current();
    config.openWeatherAppId.clear();
    ServiceConfig::setCurrent(config);
    Clock::setFixed(QDateTime(QDate(2026, 12, 13), QTime(7, 0), QTimeZone("Asia/Seoul")));
    Dashboard dashboard{ServiceConfig::current()};
    DashboardWindow view(dashboard);
    view.resize(720, 560);
    view.show();
    dashboard.refresh(Coordinate{37.5665, 126.978});
    ASSERT_TRUE(test::settle());
    EXPECT_EQ(view.ui().weatherTemperatureLabel->text(), QStringLiteral("-3.4°"));
    EXPECT_EQ(view.ui().weatherSourceLabel->text(), QStringLiteral("기상청 관측 · 06시"));
    EXPECT_FALSE(view.ui().weatherStateImageView->pixmap().isNull()) << "our own icon, drawn without a download";
    EXPECT_TRUE(view.sectionLineLabel(Section::Weather)->isHidden());
    WeatherStrip *strip = view.weatherStrip();
    ASSERT_TRUE(strip);
    EXPECT_FALSE(strip->isHidden());
    EXPECT_GE(strip->shownColumns(), 6);
    EXPECT_EQ(weather::hourText(strip->hours().first(), QDate(2026, 12, 13)), QStringLiteral("08시 구름많음 -1° 20%"));
    QStringList days;
    for (const QLabel *label : view.weatherForecastPanel()->findChildren<QLabel *>())
        days << label->text();
    EXPECT_TRUE(days.contains(QStringLiteral("내일"))) << days.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(days.contains(QStringLiteral("-7° / 5°"))) << days.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(view.weatherForecastReasons()->isHidden());

    // A forecast that fails says why under the strip, naming itself.
    server.setReply(kma + QStringLiteral("getVilageFcst"), Reply::xml(test::fixture(QStringLiteral("portal/error-22.xml"))));
    Clock::setFixed(QDateTime(QDate(2026, 12, 13), QTime(8, 15), QTimeZone("Asia/Seoul")));
    dashboard.refresh(Coordinate{37.5665, 126.978});
    ASSERT_TRUE(test::settle());
    EXPECT_FALSE(view.weatherForecastReasons()->isHidden());
    EXPECT_EQ(view.weatherForecastReasons()->text(), QStringLiteral("날씨 예보 (단기예보): 오늘 호출 한도를 넘었습니다 · 자정 이후 다시 요청합니다 · 1시간 전 자료"));
    view.hide();
}

// The week after the three days: each day by its weekday, a mid-term day with halves by its
// morning's and its afternoon's pictures, and the week's PM2.5 word under the days it covers;
// nothing of it without days after the three.
TEST_F(GuiTest, TheWeekAfterTheThreeDaysWithItsFineDust)
{
    Clock::setFixed(QDateTime(QDate(2026, 12, 13), QTime(14, 0), QTimeZone("Asia/Seoul")));
    Dashboard dashboard{ServiceConfig::current()};
    DashboardWindow view(dashboard);
    view.show();
    PlaceState place = dashboard.wholePlace();
    place.address.province = QStringLiteral("서울특별시");
    place.address.city = QStringLiteral("중구");
    for (int i = 0; i < 3; ++i)
        place.weather.days << weather::DayForecast{QDate(2026, 12, 13).addDays(i), -3.0, 4.0, 1, 0, 10};
    dashboard.showPlace(place);
    auto *week = view.findChild<QWidget *>(QStringLiteral("weatherWeek"));
    ASSERT_TRUE(week);
    EXPECT_TRUE(week->isHidden());

    weather::DayForecast halves{QDate(2026, 12, 16), -5.0, 2.0, 3, 1, 60};
    halves.source = weather::DayForecast::Source::MidTerm;
    halves.morning = weather::HalfDay{1, 0, 10};
    halves.afternoon = weather::HalfDay{3, 1, 60};
    weather::DayForecast whole{QDate(2026, 12, 21), -7.0, 1.0, 4, 0, 30};
    whole.source = weather::DayForecast::Source::MidTerm;
    place.weather.midTerm = {halves, whole};
    place.outlook.weekly = forecast::weekDays(
        forecast::decodeWeekly(QJsonDocument::fromJson(test::fixture(QStringLiteral("airkorea/forecast-weekly.json"))).object())->body.items);
    dashboard.showPlace(place);
    ASSERT_FALSE(week->isHidden());
    QStringList texts;
    for (const QLabel *label : week->findChildren<QLabel *>())
        texts << label->text();
    for (const char *text : {"수 12-16", "-5°/2°", "☂60%", "높음", "월 12-21", "-7°/1°"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text << ": " << texts.join(QLatin1Char('|')).toStdString();
    // Two pictures for the day with halves, one for the other.
    int pictures = 0;
    for (const QLabel *label : week->findChildren<QLabel *>())
        pictures += label->pixmap().isNull() ? 0 : 1;
    EXPECT_EQ(pictures, 3);
}
