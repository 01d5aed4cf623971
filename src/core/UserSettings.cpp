// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/UserSettings.h"

#include "core/SettingsStore.h"

namespace sorvel {

UserSettings UserSettings::load()
{
    const SettingsStore &store = SettingsStore::shared();
    UserSettings settings;
    settings.metalStation = store.integerValue(SV_STATION_AIR_DEFAULT_KEY);
    settings.metalStationChosen = store.textValue(SV_STATION_AIR_DEFAULT_KEY).has_value();
    settings.waterFacility = store.integerValue(SV_STATION_WATER_DEFAULT_KEY);
    settings.refreshMinutes = store.doubleValue(SV_REFRESH_TIME_KEY);
    settings.notifications = store.booleanValue(SV_NOTIFICATIONS_KEY);
    settings.eveningForecast = store.booleanValue(SV_EVENING_FORECAST_KEY);
    settings.warningNotices = store.booleanValue(SV_WARNING_NOTICES_KEY);
    settings.rainNotice = store.booleanValue(SV_RAIN_NOTICE_KEY);
    settings.quakeNotices = store.booleanValue(SV_QUAKE_NOTICES_KEY);
    settings.typhoonNotices = store.booleanValue(SV_TYPHOON_NOTICES_KEY);
    settings.forecastRegion = store.textValue(SV_FORECAST_REGION_KEY).value_or(QString()).trimmed();
    settings.language = store.textValue(SV_LANGUAGE_KEY).value_or(QString()).trimmed();
    // The health rows' switches: the switches of the settings table named SV_HEALTH_….
    for (const SettingKey &key : kSettingKeys) {
        if (key.type == SettingType::Boolean && QLatin1String(key.name).startsWith(QLatin1String("SV_HEALTH_")))
            settings.shown.insert(QString::fromLatin1(key.name), store.booleanValue(key.name));
    }
    return settings;
}

void UserSettings::save() const
{
    save(load());
}

void UserSettings::save(const UserSettings &loaded) const
{
    SettingsStore &store = SettingsStore::shared();
    if (metalStation != loaded.metalStation || (metalStationChosen && !loaded.metalStationChosen))
        store.setInteger(SV_STATION_AIR_DEFAULT_KEY, metalStation);
    if (waterFacility != loaded.waterFacility)
        store.setInteger(SV_STATION_WATER_DEFAULT_KEY, waterFacility);
    if (refreshMinutes != loaded.refreshMinutes)
        store.setDouble(SV_REFRESH_TIME_KEY, refreshMinutes);
    if (notifications != loaded.notifications)
        store.setBoolean(SV_NOTIFICATIONS_KEY, notifications);
    const std::pair<const char *, bool UserSettings::*> switches[] = {
        {SV_EVENING_FORECAST_KEY, &UserSettings::eveningForecast},
        {SV_WARNING_NOTICES_KEY, &UserSettings::warningNotices},
        {SV_RAIN_NOTICE_KEY, &UserSettings::rainNotice},
        {SV_QUAKE_NOTICES_KEY, &UserSettings::quakeNotices},
        {SV_TYPHOON_NOTICES_KEY, &UserSettings::typhoonNotices},
    };
    for (const auto &[key, member] : switches) {
        if (this->*member != loaded.*member)
            store.setBoolean(key, this->*member);
    }
    if (forecastRegion != loaded.forecastRegion)
        store.setText(SV_FORECAST_REGION_KEY, forecastRegion);
    if (language != loaded.language)
        store.setText(SV_LANGUAGE_KEY, language);
    for (auto it = shown.cbegin(); it != shown.cend(); ++it) {
        if (loaded.shown.value(it.key()) != it.value())
            store.setBoolean(it.key().toLatin1().constData(), it.value());
    }
}

UserSettings::PlaceChoices UserSettings::placeChoices()
{
    const SettingsStore &store = SettingsStore::shared();
    return PlaceChoices{store.integerValue(SV_STATION_AIR_DEFAULT_KEY), store.integerValue(SV_STATION_WATER_DEFAULT_KEY),
                        store.textValue(SV_FORECAST_REGION_KEY).value_or(QString()), store.textValue(SV_LOCATION_FIXED_KEY)};
}

void UserSettings::savePlaceChoices(const PlaceChoices &choices)
{
    SettingsStore &store = SettingsStore::shared();
    const auto keep = [&store](const char *key, qint64 value) { value > 0 ? store.setInteger(key, value) : store.remove(key); };
    keep(SV_STATION_AIR_DEFAULT_KEY, choices.metalStation);
    keep(SV_STATION_WATER_DEFAULT_KEY, choices.waterFacility);
    choices.forecastRegion.isEmpty() ? store.remove(SV_FORECAST_REGION_KEY) : store.setText(SV_FORECAST_REGION_KEY, choices.forecastRegion);
    store.setText(SV_LOCATION_FIXED_KEY, choices.fixedPosition.value_or(QString()));
}

std::optional<QString> UserSettings::placesText()
{
    return SettingsStore::shared().textValue(SV_PLACES_KEY);
}

QString UserSettings::currentPlace()
{
    return SettingsStore::shared().textValue(SV_PLACE_CURRENT_KEY).value_or(QString());
}

void UserSettings::savePlaces(const QString &text, const QString &current)
{
    SettingsStore &store = SettingsStore::shared();
    store.setText(SV_PLACES_KEY, text);
    store.setText(SV_PLACE_CURRENT_KEY, current);
}

QString UserSettings::filePath()
{
    return SettingsStore::shared().filePath();
}

} // namespace sorvel
