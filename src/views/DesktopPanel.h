// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGroupBox>

class QCheckBox;
class QLabel;

namespace sorvel {

struct UserSettings;

// The settings' "데스크톱" group: which notifications are sent (the air and the day's indices,
// tomorrow's fine dust in the evening, the saved places' weather warnings, rain on the way) and
// whether Sorvel starts at login. Each switch is stored at once: the notices in `settings` (the
// screen's one value, saved), the start at login as the autostart file.
class DesktopPanel : public QGroupBox
{
    Q_OBJECT
public:
    DesktopPanel(UserSettings &settings, QWidget *parent = nullptr);

private:
    QCheckBox *addSwitch(const QString &text, const char *name, bool UserSettings::*member);
    void buildAutostart();

    UserSettings &m_settings;
    QCheckBox *m_autostart = nullptr;
    QLabel *m_autostartMessage = nullptr;
};

} // namespace sorvel
