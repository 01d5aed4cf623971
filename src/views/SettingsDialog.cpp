// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/SettingsDialog.h"

#include "core/Language.h"

#include "dashboard/ForecastRegion.h"

#include "ui_SettingsDialog.h"

#include "core/Log.h"
#include "core/NumberText.h"
#include "core/ServiceConfig.h"
#include "core/SettingsStore.h"
#include "location/PositionService.h"
#include "dashboard/Places.h"
#include "views/PlacesPanel.h"
#include "services/Failure.h"
#include "services/HttpClient.h"
#include "services/MetalMeasuring.h"
#include "dashboard/MetalTableModel.h"
#include "dashboard/Dashboard.h"
#include "dashboard/HealthRows.h"
#include "views/DesktopPanel.h"
#include "views/DotDecorationModel.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QHeaderView>
#include <QPixmap>
#include <QPushButton>
#include <QUrl>

#include <cmath>


namespace sorvel {

SettingsDialog::SettingsDialog(Providers &providers, QWidget *parent)
    : Screen(parent)
    , m_ui(std::make_unique<Ui::SettingsDialog>())
    , m_providers(providers)
{
    m_ui->setupUi(this);
    closeOnEscape();
    setObjectName(QStringLiteral("SettingViewController"));
    QTableView *table = m_ui->licenseTableView;
    setUpTable(table, &m_openSources);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->resizeColumnsToContents();
    table->setFixedHeight(table->verticalHeader()->length() + table->horizontalHeader()->sizeHint().height() + 2 * table->frameWidth());
    table->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(table, &QTableView::doubleClicked, this, [this] { talbeViewDoubleClick(); });

    m_ui->airFacilityButton->clear();
    m_ui->waterFacilityButton->clear();
    m_ui->refreshTimeButton->clear();
    setAirFacilityItems(true);
    requestWaterFacilities(true);
    setRefreshTimeItems(true);
    enableDonate();

    for (QComboBox *box : {m_ui->airFacilityButton, m_ui->waterFacilityButton, m_ui->refreshTimeButton})
        connect(box, &QComboBox::activated, this, [this, box] { selectPopUpButtonItem(box); });
    connect(m_ui->reloadWaterButton, &QToolButton::clicked, this, &SettingsDialog::reloadAction);
    connect(m_ui->donateButton, &QPushButton::clicked, this, &SettingsDialog::donateAction);

    buildPositionChoice();
    buildKeyFields();
    buildHealthRowSwitches();
    buildForecastRegionChoice();
    buildLanguageChoice();
    buildDesktopSwitches();
    // The station, region and facility are the current place's: the rows say whose.
    m_placeChoices = new QLabel(m_ui->defaultsBox);
    m_placeChoices->setObjectName(QStringLiteral("placeChoicesLabel"));
    m_placeChoices->setTextFormat(Qt::PlainText);
    m_placeChoices->setWordWrap(true);
    m_placeChoices->setForegroundRole(QPalette::PlaceholderText);
    m_ui->defaultsForm->insertRow(0, m_placeChoices);
    sayWhosePlaceChoices();
    arrangeInTabs();
}

void SettingsDialog::sayWhosePlaceChoices()
{
    m_placeChoices->setText(tr("아래 측정소·예보 권역·정수장은 「%1」의 선택입니다. 장소마다 따로 정합니다.")
                                .arg(places::load().currentName()));
}

SettingsDialog::~SettingsDialog() = default;

void SettingsDialog::buildPositionChoice()
{
    // The places: the list, the search that adds one, and the buttons.
    m_places = new PlacesPanel(m_providers, m_ui->locationBox);
    m_ui->placesLayout->addWidget(m_places);
    // The shell switches at once: then the screen shows the new current place's choices.
    connect(m_places, &PlacesPanel::placesChanged, this, [this] {
        emit placesChanged();
        showPlaceChoices();
    });
    connect(m_places, &PlacesPanel::placeChosen, this, [this](const QString &id) {
        emit placeChosen(id);
        showPlaceChoices();
    });
}

void SettingsDialog::buildKeyFields()
{
    // Keys: never shown; a configured key is only said to be there.
    const ServiceConfig &config = m_providers.config();
    const std::tuple<QLineEdit *, QString, const char *> keys[] = {
        {m_ui->portalKeyEdit, config.portalServiceKey, QT_TR_NOOP("data.go.kr에서 서비스 활용 신청 후 일반 인증키(Encoding)")},
        {m_ui->kakaoKeyEdit, config.kakaoRestKey, QT_TR_NOOP("developers.kakao.com 내 애플리케이션 > 앱 키 > REST API 키")},
        {m_ui->openWeatherKeyEdit, config.openWeatherAppId, QT_TR_NOOP("home.openweathermap.org/api_keys 의 API key")},
    };
    for (const auto &[edit, value, where] : keys) {
        edit->setToolTip(tr(where));
        if (config.demo)
            edit->setPlaceholderText(tr("데모 모드 — 키 없이 동작합니다"));
        else if (!value.isEmpty())
            edit->setPlaceholderText(tr("설정됨 — 바꾸려면 새 키를 입력하세요"));
    }
    connect(m_ui->saveKeysButton, &QPushButton::clicked, this, &SettingsDialog::saveKeys);
    // The key check's list appears with its first result.
    auto *checkModel = new DotDecorationModel(this);
    checkModel->setSourceModel(&m_keyCheck);
    setUpTable(m_ui->keyCheckTableView, checkModel);
    m_ui->keyCheckTableView->horizontalHeader()->setStretchLastSection(true);
    m_ui->keyCheckTableView->setSelectionMode(QAbstractItemView::NoSelection);
    m_ui->keyCheckTableView->setFocusPolicy(Qt::NoFocus);
    m_ui->keysForm->setRowVisible(m_ui->keyCheckTableView, false);
    m_ui->keysForm->setRowVisible(m_ui->keysMessageLabel, false);
    // The next step once keys are saved and nothing says where: the places, one click away.
    m_placeNext = new QPushButton(tr("장소 정하기"), this);
    m_placeNext->setObjectName(QStringLiteral("placeNextButton"));
    int messageRow = 0;
    m_ui->keysForm->getWidgetPosition(m_ui->keysMessageLabel, &messageRow, nullptr);
    m_ui->keysForm->insertRow(messageRow + 1, QString(), m_placeNext);
    m_ui->keysForm->setRowVisible(m_placeNext, false);
    connect(m_placeNext, &QPushButton::clicked, this, &SettingsDialog::showPlacesPage);
    connect(m_ui->checkKeysButton, &QPushButton::clicked, this, &SettingsDialog::checkKeys);
    if (config.demo) {
        m_ui->checkKeysButton->setEnabled(false);
        m_ui->keyCheckHintLabel->setText(tr("데모 모드에서는 키를 확인하지 않습니다."));
    }
}

void SettingsDialog::showEvent(QShowEvent *event)
{
    Screen::showEvent(event);
    orderTabs();
    sayWhosePlaceChoices(); // a switch from the tray's menu while the window was away
}

void SettingsDialog::buildDesktopSwitches()
{
    m_ui->contentsLayout->insertWidget(m_ui->contentsLayout->indexOf(m_ui->defaultsBox) + 1, new DesktopPanel(m_settings, m_ui->scrollContents));
}

void SettingsDialog::buildForecastRegionChoice()
{
    // The air forecast's region: by the address, or one of the nineteen, stored at once.
    auto *box = new QComboBox(m_ui->scrollContents);
    box->setObjectName(QStringLiteral("forecastRegionButton"));
    box->addItem(tr("자동 (주소에 따라)"), QString());
    for (const QString &name : outlook::forecastRegionNames())
        box->addItem(outlook::regionText(name), name);
    box->setCurrentIndex(std::max(0, box->findData(m_settings.forecastRegion)));
    connect(box, &QComboBox::currentIndexChanged, this, [this, box] {
        m_settings.forecastRegion = box->currentData().toString();
        m_settings.save();
        SV_INFO("[SettingsDialog] Action, Select Forecast Region.");
        emit forecastRegionChanged();
    });
    m_ui->defaultsForm->insertRow(1, tr("미세먼지 예보 권역"), box);
}

void SettingsDialog::buildLanguageChoice()
{
    // The texts' language: the desktop's, or one chosen here; it applies from the next start
    // (the dashboard's texts are made in one language).
    auto *box = new QComboBox(m_ui->scrollContents);
    box->setObjectName(QStringLiteral("languageButton"));
    box->addItem(tr("자동 (데스크톱 언어)"), QString::fromLatin1(language::kAutomatic));
    box->addItem(QStringLiteral("한국어"), QStringLiteral("ko")); // not translated: each language by its own name
    box->addItem(QStringLiteral("English"), QStringLiteral("en"));
    box->setCurrentIndex(std::max(0, box->findData(m_settings.language)));
    auto *note = new QLabel(m_ui->scrollContents);
    note->setObjectName(QStringLiteral("languageNoteLabel"));
    note->setWordWrap(true);
    note->setForegroundRole(QPalette::PlaceholderText);
    note->hide();
    connect(box, &QComboBox::currentIndexChanged, this, [this, box, note] {
        m_settings.language = box->currentData().toString();
        m_settings.save();
        SV_INFO("[SettingsDialog] Action, Select Language.");
        note->setText(tr("Sorvel을 다시 시작하면 적용됩니다."));
        note->setVisible(language::chosen() != language::current());
    });
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(box);
    column->addWidget(note);
    // After the place's own choices and the refresh period, which hold for every place.
    m_ui->defaultsForm->addRow(QStringLiteral("언어 / Language"), column); // not translated: readable in both languages
}

void SettingsDialog::buildHealthRowSwitches()
{
    // Which rows the dashboard's health section shows, stored at once; a pollen row shows only
    // in its season, and a hidden row is not asked for.
    auto *box = new QGroupBox(tr("보건기상지수 표시"), m_ui->scrollContents);
    box->setObjectName(QStringLiteral("healthRowsBox"));
    auto *grid = new QGridLayout(box);
    const auto &rows = healthRows();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const HealthRow &row = rows[i];
        QString text = row.caption;
        if (row.firstMonth > 1 || row.lastMonth < 12)
            text += tr(" · %1~%2월").arg(row.firstMonth).arg(row.lastMonth);
        else if (!row.live)
            text += tr(" · 제공 종료");
        auto *check = new QCheckBox(text, box);
        check->setObjectName(row.prefix + QStringLiteral("ShownCheck"));
        check->setChecked(m_settings.shown.value(QString::fromLatin1(row.shownKey)));
        connect(check, &QCheckBox::toggled, this, [this, key = QString::fromLatin1(row.shownKey)](bool on) {
            m_settings.shown.insert(key, on);
            m_settings.save();
            emit healthRowsChanged();
        });
        grid->addWidget(check, int(i / 2), int(i % 2));
    }
    m_ui->contentsLayout->insertWidget(m_ui->contentsLayout->indexOf(m_ui->defaultsBox) + 1, box);
}

void SettingsDialog::setAirFacilityItems(bool isSelect)
{
    for (const auto station : MetalMeasuring::allCases) {
        const int code = MetalMeasuring::rawValue(station);
        m_ui->airFacilityButton->addItem(MetalTableModel::getMeasureStation(code), code);
    }
    if (isSelect)
        selectStoredAirStation();
}

void SettingsDialog::selectStoredAirStation()
{
    // Nothing stored, or a code out of range: the station the dashboard uses then.
    const qint64 stored = m_settings.metalStation;
    const qint64 code = MetalMeasuring::station(stored) ? stored : qint64(settingDefault(SV_STATION_AIR_DEFAULT_KEY));
    const int index = m_ui->airFacilityButton->findData(int(code));
    if (index >= 0)
        m_ui->airFacilityButton->setCurrentIndex(index);
}

void SettingsDialog::selectStoredWaterFacility()
{
    const int index = m_ui->waterFacilityButton->findData(QVariant::fromValue(m_settings.waterFacility));
    if (index >= 0)
        m_ui->waterFacilityButton->setCurrentIndex(index);
}

void SettingsDialog::showPlaceChoices()
{
    // Another place is current: the screen shows, and from now on edits, that place's station,
    // facility and region (a choice saved later would otherwise carry the last place's into it).
    m_settings = UserSettings::load();
    sayWhosePlaceChoices();
    const QSignalBlocker air(m_ui->airFacilityButton), water(m_ui->waterFacilityButton);
    selectStoredAirStation();
    selectStoredWaterFacility();
    if (auto *region = findChild<QComboBox *>(QStringLiteral("forecastRegionButton"))) {
        const QSignalBlocker blocked(region);
        region->setCurrentIndex(std::max(0, region->findData(m_settings.forecastRegion)));
    }
}

void SettingsDialog::setWaterFacilityItems(const QList<WaterFcltyList::WaterFcltyListItem> &items, bool isSelect)
{
    m_ui->waterFacilityButton->clear();
    for (const auto &item : items)
        m_ui->waterFacilityButton->addItem(item.fcltyMngNm, QVariant::fromValue(item.sujCode));
    if (isSelect)
        selectStoredWaterFacility();
}

void SettingsDialog::setRefreshTimeItems(bool isSelect)
{
    for (int hours : {1, 2, 4, 6, 8, 10})
        m_ui->refreshTimeButton->addItem(tr("%1시간 주기로 정보를 갱신합니다.").arg(hours), hours);
    if (isSelect) {
        const double stored = m_settings.refreshMinutes;
        const int index = m_ui->refreshTimeButton->findData(int(std::trunc(stored / 60.0)));
        if (index >= 0)
            m_ui->refreshTimeButton->setCurrentIndex(index);
    }
}

void SettingsDialog::requestWaterFacilities(bool isSelect)
{
    const int request = ++m_waterRequest;
    m_waterRequestOpen = true;
    m_ui->waterFacilityButton->setEnabled(false);
    m_ui->waterFacilityButton->setPlaceholderText(tr("불러오는 중…"));
    m_ui->reloadWaterButton->setEnabled(false);
    m_ui->waterFacilityStatusLabel->setText(tr("정수장 목록을 불러오는 중입니다. 최대 1분까지 걸릴 수 있습니다."));
    m_ui->defaultsForm->setRowVisible(m_ui->waterFacilityStatusLabel, true);

    // The call's outcome: the list, or the failure (a missing key included), whose reason is shown.
    QPointer<SettingsDialog> self(this);
    m_providers.waterFacilities([self, isSelect, request](services::Outcome<WaterFcltyList::WaterFcltyListResponse> reply) {
        if (!self || request != self->m_waterRequest)
            return;
        if (!reply) {
            self->finishWaterFacilities(tr("정수장 목록을 불러오지 못했습니다: ") + reply.failure().reason);
            return;
        }
        const auto &items = reply->body.items;
        self->setWaterFacilityItems(items, isSelect);
        self->finishWaterFacilities(items.isEmpty() ? tr("정수장 목록이 비어 있습니다.") : QString());
    });
}

void SettingsDialog::finishWaterFacilities(const QString &status)
{
    m_waterRequestOpen = false;
    m_ui->waterFacilityButton->setEnabled(true);
    QComboBox *list = m_ui->waterFacilityButton;
    list->setPlaceholderText(list->count() == 0 ? tr("목록 없음") : QString());
    // With a placeholder set while the entries came, the box shows none of them: the first one.
    if (list->currentIndex() < 0 && list->count() > 0)
        list->setCurrentIndex(0);
    m_ui->reloadWaterButton->setEnabled(true);
    m_ui->waterFacilityStatusLabel->setText(status);
    // The row takes no room while there is nothing to say.
    m_ui->defaultsForm->setRowVisible(m_ui->waterFacilityStatusLabel, !status.isEmpty());
}

void SettingsDialog::selectPopUpButtonItem(QComboBox *sender)
{
    const bool ours = sender && (sender == m_ui->airFacilityButton || sender == m_ui->waterFacilityButton || sender == m_ui->refreshTimeButton);
    if (!ours) {
        SV_ERROR("[SettingViewController] Error, Invaild NSPopUpButton Tag.");
        return;
    }
    if (sender->currentIndex() < 0)
        return;
    const QString title = sender->currentText();
    if (sender == m_ui->airFacilityButton) {
        m_settings.metalStation = sender->currentData().toLongLong();
        SV_INFO(QStringLiteral("[SettingViewController] Action, Save Default Air Facility. - ") + title);
    } else if (sender == m_ui->waterFacilityButton) {
        m_settings.waterFacility = sender->currentData().toLongLong();
        SV_INFO(QStringLiteral("[SettingViewController] Action, Save Default Water Facility. - ") + title);
    } else {
        m_settings.refreshMinutes = sender->currentData().toDouble() * 60.0;
        SV_INFO(QStringLiteral("[SettingViewController] Action, Save Default Refresh Time. - ") + title);
    }
    m_settings.save();
    if (sender != m_ui->refreshTimeButton)
        emit facilityChosen();
}

void SettingsDialog::reloadAction()
{
    SV_INFO("[SettingViewController] Action, Reload Water Facility Items.");
    requestWaterFacilities(false);
}

void SettingsDialog::openAddress(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    // Only web pages are opened; anything else in the configuration is ignored.
    if (url.isValid() && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http")))
        QDesktopServices::openUrl(url);
}

void SettingsDialog::donateAction()
{
    SV_INFO("[SettingViewController] Action, Click Paypal Donate.");
    openAddress(m_providers.config().donationUrl);
}

void SettingsDialog::talbeViewDoubleClick()
{
    const QModelIndexList selected = m_ui->licenseTableView->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    openAddress(OpenSourceModel::openSources().at(selected.first().row()).url);
}

void SettingsDialog::enableDonate()
{
    const ServiceConfig &config = m_providers.config();
    // Without a donation page there is nothing to offer.
    m_ui->donateButton->setVisible(!config.donationUrl.isEmpty());
    m_ui->donateButton->setEnabled(!config.donationUrl.isEmpty());
    if (config.donationUrl.isEmpty() || config.donationImageUrl.isEmpty())
        return;
    QPointer<SettingsDialog> self(this);
    net::get(config.donationImageUrl, {}, net::BodyKind::Bytes, [self](net::Result result) {
        const auto &response = result.response;
        if (!response || response->bytes.isEmpty()) {
            SV_ERROR("[SettingViewController] Error, Could't get Image Data.");
            return;
        }
        if (!self)
            return;
        QPixmap image;
        if (image.loadFromData(response->bytes)) {
            self->m_ui->donateButton->setIcon(QIcon(image));
            self->m_ui->donateButton->setIconSize(image.deviceIndependentSize().toSize().boundedTo(QSize(160, 48)));
        }
    }, net::kIconLimit);
}

void SettingsDialog::checkKeys()
{
    if (m_checkingKeys || m_providers.isDemo())
        return;
    m_checkingKeys = true;
    SV_INFO("[SettingsDialog] Action, Check Service Keys.");
    m_ui->checkKeysButton->setEnabled(false);
    m_ui->checkKeysButton->setText(tr("확인 중…"));
    // Keys typed and not saved yet are the ones checked (the saved ones for the rest), and the
    // screen says so.
    const std::pair<QLineEdit *, QString ServiceConfig::*> fields[] = {{m_ui->portalKeyEdit, &ServiceConfig::portalServiceKey},
                                                                            {m_ui->kakaoKeyEdit, &ServiceConfig::kakaoRestKey},
                                                                            {m_ui->openWeatherKeyEdit, &ServiceConfig::openWeatherAppId}};
    QList<std::pair<QString ServiceConfig::*, QString>> typed;
    for (const auto &[edit, member] : fields) {
        if (!edit->text().trimmed().isEmpty())
            typed.append({member, edit->text()});
    }
    showKeysMessage(!typed.isEmpty() ? tr("입력한 키로 확인합니다. 아직 저장하지 않았습니다: 작동하면 '키 저장'을 누르세요.") : QString());
    QPointer<SettingsDialog> self(this);
    m_providers.checkKeys(typed, [self](QList<services::key_check::Outcome> outcomes) {
        if (!self)
            return;
        self->m_checkingKeys = false;
        self->m_ui->checkKeysButton->setEnabled(true);
        self->m_ui->checkKeysButton->setText(tr("키 확인"));
        self->m_keyCheck.setOutcomes(outcomes);
        QTableView *table = self->m_ui->keyCheckTableView;
        table->resizeColumnsToContents();
        table->setFixedHeight(table->verticalHeader()->length() + table->horizontalHeader()->sizeHint().height() + 2 * table->frameWidth());
        self->m_ui->keysForm->setRowVisible(table, true);
    });
}

void SettingsDialog::showKeysMessage(const QString &text)
{
    // On a row of its own under the buttons, the full width of the field column: a message of
    // two lines is never cut, and no empty row is left when there is none.
    m_ui->keysMessageLabel->setText(text);
    m_ui->keysForm->setRowVisible(m_ui->keysMessageLabel, !text.isEmpty());
}

void SettingsDialog::saveKeys()
{
    QList<std::pair<QString, QString>> values;
    const std::pair<QLineEdit *, const char *> fields[] = {
        {m_ui->portalKeyEdit, "portal_service_key"}, {m_ui->kakaoKeyEdit, "kakao_rest_key"}, {m_ui->openWeatherKeyEdit, "openweather_appid"}};
    // A key copied from a web page often brings a blank or a line break along: trimmed, and said.
    bool trimmed = false;
    for (const auto &[edit, name] : fields) {
        const QString value = edit->text().trimmed();
        trimmed |= !value.isEmpty() && value != edit->text();
        if (!value.isEmpty())
            values.append({QString::fromLatin1(name), value});
    }
    if (values.isEmpty()) {
        showKeysMessage(tr("바꿀 키를 입력하세요."));
        return;
    }
    const QString path = ServiceConfig::defaultFilePath();
    if (!m_providers.saveKeys(path, values)) {
        showKeysMessage(tr("저장하지 못했습니다: 키에 빈칸이나 #이 없는지 확인하세요."));
        SV_ERROR(QStringLiteral("[SettingsDialog] Error, Could not save the service keys to %1.").arg(path));
        return;
    }
    for (const auto &[edit, name] : fields) {
        if (!edit->text().trimmed().isEmpty()) {
            edit->clear();
            edit->setPlaceholderText(tr("설정됨 — 바꾸려면 새 키를 입력하세요"));
        }
    }
    // The demo keeps its own made-up configuration until it ends.
    const bool demo = m_providers.isDemo();
    SV_INFO("[SettingsDialog] Action, Save Service Keys.");
    showKeysMessage((demo ? tr("저장했습니다. 데모 모드를 끝내면 적용됩니다.") : tr("저장했습니다."))
                                    + (trimmed ? tr(" 키 앞뒤의 공백은 지웠습니다.") : QString()));
    if (demo)
        return;
    // Nothing says where yet (no position, no place): the next step is named, with its button.
    if (!PositionService::storedPosition() && places::load().saved.isEmpty()) {
        showKeysMessage(m_ui->keysMessageLabel->text() + QLatin1Char('\n') + tr("이제 장소를 정하세요."));
        m_ui->keysForm->setRowVisible(m_placeNext, true);
    }
    // The new keys at work: the facility list, and the dashboard.
    requestWaterFacilities(false);
    emit keysSaved();
}

} // namespace sorvel
