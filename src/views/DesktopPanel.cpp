// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/DesktopPanel.h"

#include "core/UserSettings.h"
#include "views/Autostart.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace sorvel {

DesktopPanel::DesktopPanel(UserSettings &settings, QWidget *parent)
    : QGroupBox(tr("데스크톱"), parent)
    , m_settings(settings)
{
    setObjectName(QStringLiteral("desktopBox"));
    new QVBoxLayout(this);
    addSwitch(tr("알림 보내기 (미세먼지 나쁨 이상, 오늘 자외선·꽃가루 매우높음 이상)"), "notificationsCheck", &UserSettings::notifications);
    // The evening's notice of tomorrow's fine dust, beside the other notifications.
    addSwitch(tr("저녁 예보 알림 (17시 예보에서 내일 미세먼지 나쁨 이상)"), "eveningForecastCheck", &UserSettings::eveningForecast);
    // The weather's notices: its warnings at the saved places, and rain on the way.
    addSwitch(tr("기상특보 알림 (저장한 장소의 특보 발표·해제)"), "warningNoticesCheck", &UserSettings::warningNotices);
    addSwitch(tr("비 소식 알림 (3시간 안에 비나 눈이 올 때)"), "rainNoticeCheck", &UserSettings::rainNotice);
    // The weather service's earthquake and typhoon notices, for the saved places.
    addSwitch(tr("지진 알림 (저장한 장소 가까이, 규모 4.0 이상)"), "quakeNoticesCheck", &UserSettings::quakeNotices);
    addSwitch(tr("태풍 알림 (저장한 장소에 강풍 반경이 닿거나 가까이 올 때)"), "typhoonNoticesCheck", &UserSettings::typhoonNotices);
    buildAutostart();
}

QCheckBox *DesktopPanel::addSwitch(const QString &text, const char *name, bool UserSettings::*member)
{
    auto *box = new QCheckBox(text, this);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(m_settings.*member);
    connect(box, &QCheckBox::toggled, this, [this, member](bool on) {
        m_settings.*member = on;
        m_settings.save();
    });
    layout()->addWidget(box);
    return box;
}

void DesktopPanel::buildAutostart()
{
    m_autostart = new QCheckBox(tr("로그인할 때 시작"), this);
    m_autostart->setObjectName(QStringLiteral("autostartCheck"));
    m_autostart->setChecked(autostart::isEnabled());
    m_autostart->setToolTip(autostart::filePath());
    m_autostartMessage = new QLabel(this);
    m_autostartMessage->setObjectName(QStringLiteral("autostartMessageLabel"));
    m_autostartMessage->setWordWrap(true);
    m_autostartMessage->setStyleSheet(QStringLiteral("QLabel { color: #c0392b; }"));
    m_autostartMessage->hide();
    connect(m_autostart, &QCheckBox::toggled, this, [this](bool on) {
        QString error;
        const bool done = autostart::setEnabled(on, QCoreApplication::applicationFilePath(), &error);
        m_autostartMessage->setText(done ? QString() : error);
        m_autostartMessage->setVisible(!done);
        // The box says what is on disk.
        const QSignalBlocker blocker(m_autostart);
        m_autostart->setChecked(autostart::isEnabled());
    });
    layout()->addWidget(m_autostart);
    layout()->addWidget(m_autostartMessage);
}

} // namespace sorvel
