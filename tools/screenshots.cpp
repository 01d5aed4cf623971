// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the popover with demo data, both detail screens, both chart screens and the settings
// screen to PNG files, in a light and a dark palette. Run with QT_QPA_PLATFORM=offscreen:
//     sorvel-screenshots <output folder>
#include "core/Language.h"
#include "core/Log.h"
#include "core/Clock.h"
#include "core/ServiceConfig.h"
#include "core/SettingsStore.h"
#include "location/PositionService.h"
#include "dashboard/DashboardCache.h"
#include "dashboard/Dashboard.h"
#include "demo/DemoProvider.h"
#include "services/HttpClient.h"
#include "views/ChartDialog.h"
#include "views/IndexDetailDialog.h"
#include "dashboard/AirTableModel.h"
#include "dashboard/MetalTableModel.h"
#include "dashboard/WaterTableModel.h"
#include "views/DashboardWindow.h"
#include "views/TrayShell.h"
#include "views/SettingsDialog.h"
#include "views/StatusDotIcon.h"
#include "dashboard/PlaceSwitcher.h"
#include "dashboard/Places.h"
#include "views/PlaceMenu.h"
#include "views/PlaceSearchBox.h"
#include "views/PlacesPanel.h"
#include "views/FirstStartGuide.h"

#include "ui_DashboardWindow.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimeZone>

#include <cstdio>

namespace {

// What a settings screen asks, with the providers configured now (each shot sets its own).
sorvel::Providers &providersNow()
{
    static sorvel::Providers kept{sorvel::ServiceConfig::current()};
    kept.setConfig(sorvel::ServiceConfig::current());
    return kept;
}

void settle()
{
    sorvel::net::waitForPendingRequests(10000);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

QPalette darkPalette()
{
    QPalette p;
    const QColor window(0x2a, 0x2e, 0x32), base(0x1e, 0x21, 0x24), text(0xe8, 0xea, 0xed);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, QColor(0x26, 0x2a, 0x2e));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, QColor(0x34, 0x38, 0x3d));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, QColor(0x9a, 0xa0, 0xa6));
    p.setColor(QPalette::Highlight, QColor(0x3d, 0xae, 0xe9));
    p.setColor(QPalette::HighlightedText, Qt::white);
    return p;
}

bool save(QWidget *widget, const QString &folder, const QString &name)
{
    widget->show();
    settle();
    const bool ok = widget->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    std::fprintf(stderr, "%s %s\n", ok ? "wrote" : "FAILED", qPrintable(name));
    return ok;
}

void shootFailed(const QString &folder, bool &ok)
{
    // Old and missing data: the dust table's service never answered (its reason instead of
    // the table), and two hours later the weather service is down (old values, dimmed) and
    // the UV index answers no more (its row says so).
    QApplication::setPalette(QApplication::style()->standardPalette());
    const sorvel::ServiceConfig demoConfig = sorvel::ServiceConfig::current();
    sorvel::ServiceConfig broken = demoConfig;
    broken.airKoreaBaseUrl = QStringLiteral("http://127.0.0.1:1");
    sorvel::ServiceConfig::setCurrent(broken);
    const QDateTime start = sorvel::Clock::now();
    sorvel::Clock::setFixed(start);
    sorvel::Dashboard popoverData{sorvel::ServiceConfig::current()};
    sorvel::DashboardWindow popover(popoverData);
    popoverData.refresh(sorvel::Coordinate{37.5665, 126.978});
    settle();
    broken.openWeatherBaseUrl = QStringLiteral("http://127.0.0.1:1");
    broken.uvIndexPath = QStringLiteral("/1360000/LivingWthrIdxServiceV9/getUVIdxV9"); // not served: the UV row fails alone
    sorvel::ServiceConfig::setCurrent(broken);
    sorvel::Clock::setFixed(start.addSecs(2 * 3600 + 300));
    popoverData.refresh(sorvel::Coordinate{37.5665, 126.978}, sorvel::Dashboard::Ask::Everything);
    popover.resize(720, 600);
    ok &= save(&popover, folder, QStringLiteral("popover-failed-light"));
    sorvel::Clock::release();
    sorvel::ServiceConfig::setCurrent(demoConfig);
}

void shootFromCache(const QString &folder, bool &ok)
{
    // Start-up from the cache: the last dashboard, three hours old, before the first refresh
    // (grabbed without showing it, so that no refresh has started).
    QApplication::setPalette(QApplication::style()->standardPalette());
    QTemporaryDir cacheDir;
    const QString cache = cacheDir.filePath(QStringLiteral("dashboard.json"));
    const QDateTime start = sorvel::Clock::now();
    sorvel::Clock::setFixed(start);
    {
        sorvel::Dashboard fetched{sorvel::ServiceConfig::current()};
        fetched.model().setDemo(true);
        fetched.refresh(sorvel::Coordinate{37.5665, 126.978});
        settle();
        sorvel::dashboard_cache::save(fetched, cache);
    }
    sorvel::Clock::setFixed(start.addSecs(3 * 3600 + 600));
    sorvel::Dashboard restoredData{sorvel::ServiceConfig::current()};
    sorvel::DashboardWindow restored(restoredData);
    restoredData.model().setDemo(true);
    sorvel::dashboard_cache::restore(restoredData, cache);
    restored.resize(720, 560);
    ok &= save(&restored, folder, QStringLiteral("popover-from-cache-light"));
    sorvel::Clock::release();
}

void shootNowhere(const QString &folder, bool &ok)
{
    // No position at all: nothing is asked for, and the dashboard says so.
    sorvel::SettingsStore &store = sorvel::SettingsStore::shared();
    store.setText(SV_LOCATION_FIXED_KEY, QString());
    store.setDouble(SV_COORDINATE_LATITUDE_KEY, 0.0);
    store.setDouble(SV_COORDINATE_LONGITUDE_KEY, 0.0);
    sorvel::PositionService::shared().receiveFailure(
        QStringLiteral("No location service is available; set a fixed position in the settings."));
    sorvel::Dashboard nowhereData{sorvel::ServiceConfig::current()};
    sorvel::DashboardWindow nowhere(nowhereData);
    nowhereData.refresh(sorvel::PositionService::resolve());
    nowhere.resize(720, 600);
    ok &= save(&nowhere, folder, QStringLiteral("popover-no-position-light"));
    store.setText(SV_LOCATION_FIXED_KEY, QStringLiteral("37.5665,126.978"));
}

// A first start whose location service gives nothing: the keys are in, "where are you?".
void shootFirstStartPlace(const QString &folder, const QString &lang, bool &ok)
{
    const sorvel::ServiceConfig demoConfig = sorvel::ServiceConfig::current();
    sorvel::ServiceConfig keysOnly = demoConfig;
    keysOnly.demo = false;
    sorvel::ServiceConfig::setCurrent(keysOnly);
    {
        sorvel::Dashboard firstData{sorvel::ServiceConfig::current()};
        firstData.refresh(std::nullopt);
        sorvel::DashboardWindow first(firstData);
        first.updateGuide();
        auto *guide = first.findChild<sorvel::FirstStartGuide *>();
        guide->search()->field()->setText(QStringLiteral("마포구청"));
        guide->search()->search();
        settle();
        first.resize(first.preferredSize().width(), 420);
        ok &= save(&first, folder, QStringLiteral("first-start-place") + lang);
    }
    sorvel::ServiceConfig::setCurrent(demoConfig);
}

// The places: the search in the settings, the header's menu and the tray's "장소", in the
// desktop's language (the file names say which).
void shootPlaces(const QString &folder, bool &ok)
{
    const QString lang = sorvel::language::chosen() == sorvel::language::Language::English ? QStringLiteral("-en") : QStringLiteral("-ko");
    sorvel::places::List list = sorvel::places::load();
    for (const auto &[name, at] : {std::pair{QCoreApplication::translate("Screenshots", "집"), sorvel::Coordinate{37.5665, 126.978}},
                                   std::pair{QCoreApplication::translate("Screenshots", "회사"), sorvel::Coordinate{37.4979517, 127.0276188}},
                                   std::pair{QCoreApplication::translate("Screenshots", "부모님 댁"), sorvel::Coordinate{35.8714, 128.6014}}})
        sorvel::places::add(list, name, at);
    sorvel::places::switchTo(list, list.saved[0].id);

    sorvel::SettingsDialog settingsScreen(providersNow());
    settingsScreen.resize(560, 900);
    sorvel::PlaceSearchBox *search = settingsScreen.placesPanel()->search();
    search->field()->setText(QStringLiteral("강남역"));
    search->search();
    settle();
    settingsScreen.show();
    settle();
    QWidget *box = settingsScreen.findChild<QWidget *>(QStringLiteral("locationBox"));
    const QPixmap section = box ? box->grab() : settingsScreen.grab();
    ok &= section.save(folder + QStringLiteral("/places-search") + lang + QStringLiteral(".png"));
    settingsScreen.hide();

    QTemporaryDir cache;
    qputenv("XDG_CACHE_HOME", cache.path().toLocal8Bit());
    sorvel::Dashboard data{sorvel::ServiceConfig::current()};
    auto *keeper = new sorvel::dashboard_cache::Keeper(data, QString());
    sorvel::PlaceSwitcher switcher(data, *keeper, true);
    sorvel::DashboardWindow window(data);
    window.setPlaces(&switcher);
    data.refresh(list.saved[0].position);
    settle();
    window.resize(760, 640);
    window.show();
    settle();
    // The header's menu, drawn where it opens under its button.
    QMenu *menu = window.placeButton()->menu();
    emit menu->aboutToShow();
    menu->adjustSize();
    QPixmap picture = window.grab();
    {
        QPainter painter(&picture);
        painter.drawPixmap(window.placeButton()->mapTo(&window, QPoint(0, window.placeButton()->height())), menu->grab());
    }
    ok &= picture.save(folder + QStringLiteral("/places-header-menu") + lang + QStringLiteral(".png"));

    // The tray's menu with its "장소" open beside it.
    QMenu tray;
    tray.addAction(QCoreApplication::translate("sorvel::TrayIcon", "대시보드 열기"));
    QMenu *places = tray.addMenu(QCoreApplication::translate("sorvel::TrayIcon", "장소"));
    tray.addAction(QCoreApplication::translate("sorvel::TrayIcon", "새로 고침"));
    tray.addAction(QCoreApplication::translate("sorvel::TrayIcon", "설정…"));
    tray.addAction(QCoreApplication::translate("sorvel::TrayIcon", "Sorvel 정보"));
    tray.addSeparator();
    tray.addAction(QCoreApplication::translate("sorvel::TrayIcon", "끝내기"));
    sorvel::fillPlaceMenu(places, switcher, [](const QString &) {}, [] {});
    tray.adjustSize();
    places->adjustSize();
    const QPixmap main = tray.grab(), sub = places->grab();
    QPixmap both(main.width() + sub.width(), std::max(main.height(), sub.height() + main.height() / 7));
    both.fill(Qt::transparent);
    {
        QPainter painter(&both);
        painter.drawPixmap(0, 0, main);
        painter.drawPixmap(main.width(), main.height() / 7, sub);
    }
    ok &= both.save(folder + QStringLiteral("/places-tray-menu") + lang + QStringLiteral(".png"));
    window.hide();

    shootFirstStartPlace(folder, lang, ok);
    qunsetenv("XDG_CACHE_HOME");
}

void shootFacilityFailed(const QString &folder, bool &ok)
{
    // The facility list when its service cannot be reached: the reason under the list.
    QApplication::setPalette(QApplication::style()->standardPalette());
    const sorvel::ServiceConfig demo = sorvel::ServiceConfig::current();
    sorvel::ServiceConfig unreachable = demo;
    unreachable.portalBaseUrl = QStringLiteral("http://127.0.0.1:1");
    sorvel::ServiceConfig::setCurrent(unreachable);
    sorvel::SettingsDialog settingsScreen(providersNow());
    ok &= save(&settingsScreen, folder, QStringLiteral("settings-facility-failed-light"));
    sorvel::ServiceConfig::setCurrent(demo);
}

void shootDetails(const QString &folder, const QString &suffix, bool &ok)
{
    using IndexType = sorvel::HealthRowId;
    const std::pair<IndexType, const char *> details[] = {
        {IndexType::FoodPoisoning, "detail-food-poisoning"},
        {IndexType::CommonCold, "detail-common-cold"},
        {IndexType::UVIndex, "detail-uv-index"},
        {IndexType::OakPollen, "detail-oak-pollen"},
    };
    for (const auto &[type, name] : details) {
        sorvel::IndexDetailDialog info;
        info.setAdditionInformation(type);
        ok &= save(&info, folder, QLatin1String(name) + suffix);
    }
}

void shootCharts(const QString &folder, const QString &suffix, bool &ok, const sorvel::Dashboard &popoverData)
{
    using Kind = sorvel::charts::ChartKind;
    sorvel::ChartDialog dust;
    dust.showChart(popoverData.chart(Kind::AirPollution), Kind::AirPollution, sorvel::ChartDialog::aboutOf(popoverData, {}, Kind::AirPollution));
    dust.resize(640, 640);
    ok &= save(&dust, folder, QStringLiteral("chart-air") + suffix);
    // The same with the pointer on a point: its time and value in a tooltip, painted into
    // the picture where it shows (a tooltip is a window of its own).
    if (const auto points = dust.drawnValues(false); points.size() > 2) {
        dust.hoverPoint(points[points.size() / 2], true, false);
        settle();
        QPixmap picture = dust.grab();
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->inherits("QTipLabel")) {
                QPainter painter(&picture);
                painter.drawPixmap(w->pos() - dust.mapToGlobal(QPoint(0, 0)), w->grab());
            }
        }
        const bool saved = picture.save(folder + QStringLiteral("/chart-air-hover") + suffix + QStringLiteral(".png"));
        std::fprintf(stderr, "%s chart-air-hover%s\n", saved ? "wrote" : "FAILED", qPrintable(suffix));
        ok &= saved;
        dust.hoverPoint({}, false, false);
    }

    sorvel::ChartDialog metal;
    metal.showChart(popoverData.chart(Kind::HeavyMetal), Kind::HeavyMetal,
                    sorvel::ChartDialog::aboutOf(popoverData, {}, Kind::HeavyMetal));
    metal.resize(640, 560);
    ok &= save(&metal, folder, QStringLiteral("chart-lead") + suffix);

    // The weather forecast: three days' temperature and probability of rain, a point hovered.
    sorvel::ChartDialog weather;
    weather.showChart(popoverData.chart(Kind::WeatherForecast), Kind::WeatherForecast,
                      sorvel::ChartDialog::aboutOf(popoverData, {}, Kind::WeatherForecast));
    weather.resize(640, 600);
    ok &= save(&weather, folder, QStringLiteral("chart-weather") + suffix);
}

void shootWeatherStrip(const QString &folder, const QString &suffix, bool &ok, sorvel::DashboardWindow &popover)
{
    // The current weather with the next hours, the three days and the week, cut from the dashboard.
    if (QWidget *panel = popover.weatherForecastPanel()) {
        popover.ui().tablesTabWidget->setCurrentIndex(0);
        popover.show();
        settle();
        const QPixmap whole = popover.grab();
        const auto inPopover = [&popover](const QWidget *w) { return QRect(w->mapTo(&popover, QPoint()), w->size()); };
        QRect top = inPopover(popover.ui().weatherStatusStackView).united(inPopover(panel));
        if (const auto *week = popover.findChild<QWidget *>(QStringLiteral("weatherWeek")); week && week->isVisible())
            top = top.united(inPopover(week));
        top.adjust(-8, -6, 8, 10);
        const qreal scale = whole.devicePixelRatio();
        const QRect pixels(top.topLeft() * scale, top.size() * scale);
        const bool saved = whole.copy(pixels).save(folder + QStringLiteral("/weather-strip") + suffix + QStringLiteral(".png"));
        std::fprintf(stderr, "%s weather-strip%s\n", saved ? "wrote" : "FAILED", qPrintable(suffix));
        ok &= saved;
    }
}

void shootSettings(const QString &folder, const QString &suffix, bool &ok)
{
    sorvel::SettingsDialog settingsScreen(providersNow());
    ok &= save(&settingsScreen, folder, QStringLiteral("settings") + suffix);
    // The keys' page as a 1024×600 screen has room for it (its height less the panel's).
    settingsScreen.showKeysPage();
    settingsScreen.resize(560, std::min(settingsScreen.height(), 560));
    ok &= save(&settingsScreen, folder, QStringLiteral("settings-keys-small-screen") + suffix);
    const sorvel::ServiceConfig demoConfig = sorvel::ServiceConfig::current();

    // The first start: no key at all, the guide in place of the sections.
    {
        sorvel::ServiceConfig noKeys;
        sorvel::ServiceConfig::setCurrent(noKeys);
        sorvel::Dashboard firstData{sorvel::ServiceConfig::current()};
        sorvel::DashboardWindow first(firstData);
        first.updateGuide();
        first.resize(first.preferredSize());
        ok &= save(&first, folder, QStringLiteral("first-start") + suffix);
        first.hide();
        sorvel::ServiceConfig::setCurrent(demoConfig);
    }

    // The key check's list: the demo server's made-up keys checked as if they were real
    // (it serves no UV index, so that line fails).
    sorvel::ServiceConfig checked = demoConfig;
    checked.demo = false;
    sorvel::ServiceConfig::setCurrent(checked);
    sorvel::SettingsDialog checking(providersNow());
    checking.showKeysPage();
    checking.show();
    checking.checkKeys();
    settle();
    ok &= save(&checking, folder, QStringLiteral("settings-key-check") + suffix);
    sorvel::ServiceConfig::setCurrent(demoConfig);
}

void shootSpring(const QString &folder, const QString &suffix, bool &ok)
{
    // In spring, when the oak and pine pollens are in season: every live row is there.
    sorvel::Clock::setFixed(QDateTime(QDate(2026, 4, 20), QTime(14, 7), QTimeZone("Asia/Seoul")));
    sorvel::Dashboard springData{sorvel::ServiceConfig::current()};
    sorvel::DashboardWindow spring(springData);
    springData.model().setDemo(true);
    springData.refresh(sorvel::Coordinate{37.5665, 126.978});
    spring.resize(720, 620);
    ok &= save(&spring, folder, QStringLiteral("popover-health-spring") + suffix);
    sorvel::Clock::release();
}

// The tray icon at 22 px with no badge, each grade's badge, and two with an advisory's mark, on a light and a dark panel
// (drawn three times as large beside it, to be seen in the documentation).
void shootTrayBadges(const QString &folder, bool &ok)
{
    for (const bool dark : {false, true}) {
        const QIcon base(QStringLiteral(":/icons/%1.svg").arg(sorvel::TrayIcon::statusBarIconName(dark)));
        // The last two with an advisory in force.
        const std::optional<sorvel::StatusDot> badges[] = {std::nullopt, sorvel::StatusDot::Available, sorvel::StatusDot::None,
                                                           sorvel::StatusDot::PartiallyAvailable, sorvel::StatusDot::Unavailable,
                                                           sorvel::StatusDot::Available, sorvel::StatusDot::PartiallyAvailable};
        const int side = 22, gap = 10, count = int(std::size(badges));
        QImage strip(QSize(count * (side + gap) + gap + count * (3 * side + gap), 3 * side + 2 * gap), QImage::Format_ARGB32);
        strip.fill(dark ? QColor(0x20, 0x22, 0x25) : QColor(0xf4, 0xf4, 0xf4));
        QPainter painter(&strip);
        for (int i = 0; i < count; ++i) {
            const QIcon icon = sorvel::trayBadgeIcon(base, badges[i], dark, i >= count - 2);
            painter.drawPixmap(gap + i * (side + gap), gap + side, icon.pixmap(side, side));
            const QPixmap large = icon.pixmap(side, side).scaled(3 * side, 3 * side, Qt::KeepAspectRatio, Qt::FastTransformation);
            painter.drawPixmap(count * (side + gap) + gap + i * (3 * side + gap), gap, large);
        }
        painter.end();
        const QString name = QStringLiteral("tray-badges-") + (dark ? QStringLiteral("dark") : QStringLiteral("light"));
        const bool saved = strip.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
        std::fprintf(stderr, "%s %s\n", saved ? "wrote" : "FAILED", qPrintable(name));
        ok &= saved;
    }
}

// The dashboard and its screens in one palette.
void shootThemed(const QString &folder, bool dark, bool &ok)
{
    QApplication::setPalette(dark ? darkPalette() : QApplication::style()->standardPalette());
    const QString suffix = dark ? QStringLiteral("-dark") : QStringLiteral("-light");
    sorvel::Dashboard popoverData{sorvel::ServiceConfig::current()};

    sorvel::DashboardWindow popover(popoverData);
    popoverData.model().setDemo(true);
    popoverData.refresh(sorvel::Coordinate{37.5665, 126.978});
    popover.resize(720, 560);
    ok &= save(&popover, folder, QStringLiteral("popover") + suffix);
    // An advisory in force in the user's province, on a small screen's 1024 x 600 (the
    // window as tall as a 600-pixel screen leaves it, less a panel).
    {
        sorvel::forecast::AlarmItem advisory;
        advisory.districtName = QStringLiteral("서울");
        advisory.moveName = QStringLiteral("서울 전체");
        advisory.itemCode = QStringLiteral("PM25");
        advisory.issueGbn = QStringLiteral("주의보");
        advisory.issueDate = sorvel::Clock::today().toString(QStringLiteral("yyyy-MM-dd"));
        advisory.issueTime = QStringLiteral("13:00");
        advisory.issueVal = QStringLiteral("82");
        // And a cold-wave advisory of the weather service in force in Seoul since last night.
        sorvel::warnings::Announcement coldWave;
        coldWave.areaCode = QStringLiteral("L1100000");
        coldWave.areaName = QStringLiteral("서울");
        coldWave.warnVar = 3;
        coldWave.command = 1;
        coldWave.startTime = sorvel::Clock::today().addDays(-1).toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("2100");
        coldWave.tmFc = sorvel::Clock::today().addDays(-1).toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("1630");
        coldWave.tmSeq = 10;
        sorvel::PlaceState place = popoverData.wholePlace();
        const sorvel::PlaceState before = place;
        place.outlook.advisories.append(advisory);
        place.warnings.insert(coldWave.areaCode, {coldWave});
        popoverData.showPlace(place);
        popover.resize(720, 560);
        ok &= save(&popover, folder, QStringLiteral("popover-advisory") + suffix);
        place = before;
        popoverData.showPlace(place);
        popover.resize(720, 560);
    }
    popover.ui().tablesTabWidget->setCurrentIndex(1);
    ok &= save(&popover, folder, QStringLiteral("popover-metal") + suffix);
    popover.ui().tablesTabWidget->setCurrentIndex(2);
    ok &= save(&popover, folder, QStringLiteral("popover-water") + suffix);
    shootDetails(folder, suffix, ok);
    shootCharts(folder, suffix, ok, popoverData);
    shootWeatherStrip(folder, suffix, ok, popover);
    shootSettings(folder, suffix, ok);
    shootSpring(folder, suffix, ok);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: sorvel-screenshots <output folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    QTemporaryDir settings;
    sorvel::SettingsStore::shared().setFilePath(settings.filePath(QStringLiteral("sorvel.conf")));
    sorvel::SettingsStore::shared().setInteger(SV_STATION_AIR_DEFAULT_KEY, 1);
    sorvel::SettingsStore::shared().setInteger(SV_STATION_WATER_DEFAULT_KEY, 333);
    sorvel::SettingsStore::shared().setDouble(SV_REFRESH_TIME_KEY, 60.0);
    sorvel::SettingsStore::shared().setText(SV_LOCATION_FIXED_KEY, QStringLiteral("37.5665,126.978"));
    sorvel::log::init({QStringLiteral("SCREENSHOTS"), sorvel::log::Console::None, false, {}, false, {}});
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // The desktop's language, as Sorvel takes it (LANG=en_US.UTF-8 for the English pictures).
    sorvel::language::install(sorvel::language::chosen());

    const auto demo = sorvel::demo::DemoProvider::startAndUse();
    if (!demo)
        return 1;

    bool ok = true;
    for (const bool dark : {false, true})
        shootThemed(folder, dark, ok);
    shootFailed(folder, ok);
    shootFromCache(folder, ok);
    shootNowhere(folder, ok);
    shootFacilityFailed(folder, ok);
    shootTrayBadges(folder, ok);
    shootPlaces(folder, ok);
    sorvel::net::shutdown();
    sorvel::log::shutdown();
    return ok ? 0 : 1;
}
