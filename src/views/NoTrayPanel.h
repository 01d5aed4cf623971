// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;

namespace sorvel {

// At the foot of the dashboard when there is no tray to stay in: what closing the window does
// (it quits, unless "창을 닫아도 알림 받기" keeps Sorvel running for its notifications, and then how
// to open it again); on GNOME, that the top bar shows the icon with the AppIndicator extension,
// with a button that switches the extension on where it is installed, else the command that
// installs it.
class NoTrayPanel : public QWidget
{
    Q_OBJECT
public:
    explicit NoTrayPanel(QWidget *parent = nullptr);

    // The GNOME extension that shows StatusNotifierItems in the top bar.
    static constexpr const char *kAppIndicatorUuid = "ubuntu-appindicators@ubuntu.com";
    static bool isGnome();
    static bool isAppIndicatorInstalled();
    // Asks the Shell to switch the extension on (org.gnome.Shell.Extensions); false when it
    // would not.
    static bool enableAppIndicator();

private:
    void updateNote();

    QLabel *m_note = nullptr;
    QCheckBox *m_keepRunning = nullptr;
    QLabel *m_gnome = nullptr;
    QPushButton *m_enable = nullptr;
};

} // namespace sorvel
