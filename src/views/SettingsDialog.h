// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/UserSettings.h"
#include "services/KeyCheck.h"
#include "services/WaterFcltyList.h"
#include "views/Screen.h"
#include "views/KeyCheckModel.h"
#include "views/OpenSourceModel.h"

#include <memory>

namespace Ui {
class SettingsDialog;
}

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace sorvel {

class Providers;
class PlacesPanel;
}

namespace sorvel {

// The settings screen: default heavy-metal station, water facility and refresh period (stored
// at once), the position source, the service keys, the open-source list and the donate button.
class SettingsDialog : public Screen
{
    Q_OBJECT
public:
    // `providers`: the facility list, the key check and the saving of keys go through them.
    explicit SettingsDialog(Providers &providers, QWidget *parent = nullptr);
    ~SettingsDialog() override;

    // One of the three lists was chosen from: the choice is stored (a list that is not one of
    // them is an error line).
    void selectPopUpButtonItem(QComboBox *sender);
    void reloadAction();
    void donateAction();
    void talbeViewDoubleClick();

    void setAirFacilityItems(bool isSelect);
    void setWaterFacilityItems(const QList<WaterFcltyList::WaterFcltyListItem> &items, bool isSelect);
    void setRefreshTimeItems(bool isSelect);
    void enableDonate();

    // The places: the list, the search that adds one.
    PlacesPanel *placesPanel() const { return m_places; }
    // Writes the key fields that were filled in to the configuration file (owner-only).
    void saveKeys();
    // Checks the saved keys, one request per service (not in the demo).
    void checkKeys();
    bool isCheckingKeys() const { return m_checkingKeys; }
    const KeyCheckModel &keyCheckResults() const { return m_keyCheck; }

    Ui::SettingsDialog &ui() { return *m_ui; }
    // Puts the tab order in the order the fields are seen, page by page.
    void orderTabs();
    // The sections' pages: 일반, 장소, 서비스 키, 정보.
    QTabWidget *pages() const { return m_pages; }
    // Opens on the keys' page (from the first-start guide, and while a key is missing).
    void showKeysPage();
    // Opens on the places' page ("장소 관리…", and the keys' next step).
    void showPlacesPage();

signals:
    // New keys are in use (not in the demo): the dashboard refreshes with them.
    void keysSaved();
    // The places were changed (saved), or one was chosen to be shown.
    void placesChanged();
    void placeChosen(const QString &id);
    // A health row was turned on or off (stored).
    void healthRowsChanged();
    // The air forecast's region was chosen (or set back to the address's).
    void forecastRegionChanged();
    // Another heavy-metal station or water facility was chosen (stored).
    void facilityChosen();

public:
    // Whether the facility list is being fetched (the list and its reload button wait).
    bool isLoadingWaterFacilities() const { return m_waterRequestOpen; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Asks for the facility list. Without a facility code the service is slow (up to the 60 s
    // transfer limit): meanwhile the list keeps what it had, waits, and says so; a failure is
    // shown with its reason and the reload button is offered again.
    void requestWaterFacilities(bool isSelect);
    void buildPositionChoice();
    void buildKeyFields();
    void buildHealthRowSwitches();
    void buildForecastRegionChoice();
    void buildLanguageChoice();
    void buildDesktopSwitches();
    // The sections as pages that each fit a 1024×600 screen (and scroll on a smaller one), and
    // a Close button under them.
    void arrangeInTabs();
    void finishWaterFacilities(const QString &status);
    void selectStoredAirStation();
    void selectStoredWaterFacility();
    void showPlaceChoices();
    // "아래 측정소·예보 권역·정수장은 「회사」의 선택입니다."
    void sayWhosePlaceChoices();
    // The keys' message under their buttons; none hides its row.
    void showKeysMessage(const QString &text);
    static void openAddress(const QString &address);

    std::unique_ptr<Ui::SettingsDialog> m_ui;
    UserSettings m_settings = UserSettings::load(); // what the screen shows and edits
    OpenSourceModel m_openSources;
    KeyCheckModel m_keyCheck;
    Providers &m_providers;
    bool m_checkingKeys = false;
    int m_waterRequest = 0; // the latest facility-list request; older answers are dropped
    bool m_waterRequestOpen = false;
    QTabWidget *m_pages = nullptr;
    PlacesPanel *m_places = nullptr;
    QLabel *m_placeChoices = nullptr;
    QPushButton *m_placeNext = nullptr; // after the keys, when nothing says where: to the places
};

} // namespace sorvel
