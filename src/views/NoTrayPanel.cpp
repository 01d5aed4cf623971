// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/NoTrayPanel.h"

#include "core/Log.h"
#include "core/SettingsStore.h"

#include <QCheckBox>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace sorvel {

NoTrayPanel::NoTrayPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("noTrayPanel"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    if (isGnome()) {
        SV_INFO(QStringLiteral("[NoTrayPanel] Action, Say How To Show The Icon On GNOME."));
        m_gnome = new QLabel(tr("GNOME 상단 표시줄에 아이콘을 보이려면 AppIndicator 확장이 필요합니다."), this);
        m_gnome->setObjectName(QStringLiteral("gnomeHintLabel"));
        m_gnome->setWordWrap(true);
        layout->addWidget(m_gnome);
        if (isAppIndicatorInstalled()) {
            m_enable = new QPushButton(tr("AppIndicator 확장 켜기"), this);
            m_enable->setObjectName(QStringLiteral("enableAppIndicatorButton"));
            connect(m_enable, &QPushButton::clicked, this, [this] {
                // The icon follows once the extension's watcher is there (no restart).
                if (!enableAppIndicator())
                    m_gnome->setText(tr("확장을 켜지 못했습니다. GNOME 확장 앱에서 AppIndicator를 켜 주세요."));
            });
            layout->addWidget(m_enable, 0, Qt::AlignLeft);
        } else {
            auto *command = new QLabel(QStringLiteral("sudo apt install gnome-shell-extension-appindicator"), this);
            command->setObjectName(QStringLiteral("appIndicatorCommandLabel"));
            command->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
            command->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
            command->setAccessibleName(tr("확장을 설치하는 명령"));
            layout->addWidget(command);
        }
    }
    m_keepRunning = new QCheckBox(tr("창을 닫아도 알림 받기"), this);
    m_keepRunning->setObjectName(QStringLiteral("keepRunningCheck"));
    m_keepRunning->setChecked(SettingsStore::shared().booleanValue(SV_KEEP_RUNNING_KEY));
    connect(m_keepRunning, &QCheckBox::toggled, this, [this](bool on) {
        SettingsStore::shared().setBoolean(SV_KEEP_RUNNING_KEY, on);
        updateNote();
    });
    layout->addWidget(m_keepRunning);
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("closingQuitsLabel"));
    m_note->setForegroundRole(QPalette::PlaceholderText);
    m_note->setWordWrap(true);
    layout->addWidget(m_note);
    updateNote();
}

void NoTrayPanel::updateNote()
{
    m_note->setText(m_keepRunning->isChecked() ? tr("창을 닫아도 Sorvel은 알림을 보내며 계속 실행됩니다. 다시 열려면 프로그램 메뉴에서 Sorvel을 고르거나 sorvel을 실행하세요.")
                                               : tr("트레이가 없어 이 창을 닫으면 Sorvel이 끝납니다."));
}

bool NoTrayPanel::isGnome()
{
    return qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':')).contains(QStringLiteral("GNOME"), Qt::CaseInsensitive);
}

bool NoTrayPanel::isAppIndicatorInstalled()
{
    // The system's extensions and the user's.
    QStringList folders = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    for (const QString &folder : folders) {
        if (QFileInfo::exists(folder + QStringLiteral("/gnome-shell/extensions/") + QLatin1String(kAppIndicatorUuid) + QStringLiteral("/metadata.json")))
            return true;
    }
    return false;
}

bool NoTrayPanel::enableAppIndicator()
{
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.gnome.Shell.Extensions"), QStringLiteral("/org/gnome/Shell/Extensions"),
                                                       QStringLiteral("org.gnome.Shell.Extensions"), QStringLiteral("EnableExtension"));
    call << QString::fromLatin1(kAppIndicatorUuid);
    const QDBusReply<bool> reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 5000);
    const bool enabled = reply.isValid() && reply.value();
    SV_INFO(enabled ? QStringLiteral("[NoTrayPanel] Action, Enable The AppIndicator Extension.")
                    : QStringLiteral("[NoTrayPanel] Error, Couldn't Enable The AppIndicator Extension."));
    return enabled;
}

} // namespace sorvel
