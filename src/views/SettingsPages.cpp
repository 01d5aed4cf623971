// SPDX-License-Identifier: GPL-3.0-or-later
// The settings screen's layout: its sections on pages, the Close button, and the tab order.
#include "views/SettingsDialog.h"

#include "dashboard/Providers.h"

#include "ui_SettingsDialog.h"

#include "core/ServiceConfig.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QGroupBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace sorvel {

void SettingsDialog::arrangeInTabs()
{
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("settingsPages"));
    m_pages->setDocumentMode(true);
    m_pages->setAccessibleName(tr("설정"));
    int tallest = 0;
    const auto addPage = [&](const QString &title, const QString &name, const QList<QWidget *> &sections) {
        auto *scroll = new QScrollArea(m_pages);
        scroll->setObjectName(name);
        scroll->setAccessibleName(title);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto *contents = new QWidget(scroll);
        auto *layout = new QVBoxLayout(contents);
        layout->setContentsMargins(16, 12, 16, 12);
        layout->setSpacing(10);
        for (QWidget *section : sections)
            layout->addWidget(section);
        layout->addStretch(1);
        scroll->setWidget(contents);
        m_pages->addTab(scroll, title);
        tallest = std::max(tallest, contents->sizeHint().height());
    };
    // The donation button under the open-source list, on the last page.
    auto *about = new QWidget(this);
    auto *aboutLayout = new QVBoxLayout(about);
    aboutLayout->setContentsMargins(0, 0, 0, 0);
    aboutLayout->addWidget(m_ui->openSourceBox);
    m_ui->licenseTableView->setAccessibleName(tr("오픈소스 목록"));
    auto *donateRow = new QHBoxLayout;
    donateRow->addStretch(1);
    donateRow->addWidget(m_ui->donateButton);
    aboutLayout->addLayout(donateRow);
    addPage(tr("일반"), QStringLiteral("generalPage"),
            {m_ui->defaultsBox, findChild<QGroupBox *>(QStringLiteral("desktopBox")), findChild<QGroupBox *>(QStringLiteral("healthRowsBox"))});
    addPage(tr("장소"), QStringLiteral("placesPage"), {m_ui->locationBox});
    addPage(tr("서비스 키"), QStringLiteral("keysPage"), {m_ui->keysBox});
    addPage(tr("정보"), QStringLiteral("aboutPage"), {about});
    // The form's own scrolling area is left empty: the pages scroll.
    m_ui->rootLayout->removeWidget(m_ui->scrollArea);
    m_ui->scrollArea->hide();
    m_ui->rootLayout->addWidget(m_pages, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->setObjectName(QStringLiteral("settingsButtons"));
    buttons->setContentsMargins(16, 0, 16, 12);
    buttons->button(QDialogButtonBox::Close)->setText(tr("닫기"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QWidget::close);
    m_ui->rootLayout->addWidget(buttons);
    // Each field is named by the label of its row, for a screen reader (a list would otherwise be
    // named by its current value, and the three keys alike).
    for (QFormLayout *form : findChildren<QFormLayout *>()) {
        for (int row = 0; row < form->rowCount(); ++row) {
            auto *label = form->itemAt(row, QFormLayout::LabelRole) ? qobject_cast<QLabel *>(form->itemAt(row, QFormLayout::LabelRole)->widget()) : nullptr;
            QLayoutItem *item = form->itemAt(row, QFormLayout::FieldRole);
            QWidget *field = item ? item->widget() : nullptr;
            if (!field && item && item->layout() && item->layout()->count() > 0)
                field = item->layout()->itemAt(0)->widget(); // the first of a row's fields
            if (label && field && field->accessibleName().isEmpty()) {
                field->setAccessibleName(label->text().remove(QLatin1Char('&')));
                label->setBuddy(field);
            }
        }
    }
    // With no key at all the keys are what is missing: their page first.
    if (m_providers.lacksEveryKey())
        showKeysPage();
    // As tall as the tallest page needs, within the screen; on a small one (1024×600) a page scrolls.
    const int wanted = tallest + m_pages->tabBar()->sizeHint().height() + buttons->sizeHint().height() + 24;
    const QScreen *screen = QGuiApplication::primaryScreen();
    resize(560, screen ? std::min(wanted, screen->availableGeometry().height() - 40) : wanted);
}

void SettingsDialog::showKeysPage()
{
    if (m_pages)
        m_pages->setCurrentWidget(m_pages->findChild<QScrollArea *>(QStringLiteral("keysPage")));
}

void SettingsDialog::showPlacesPage()
{
    if (m_pages)
        m_pages->setCurrentWidget(m_pages->findChild<QScrollArea *>(QStringLiteral("placesPage")));
}

void SettingsDialog::orderTabs()
{
    // Tab goes through a page's fields as they are seen: row by row, left to right (the boxes
    // made in code after the form's would otherwise come last), then the Close button.
    if (!m_pages)
        return;
    for (int p = 0; p < m_pages->count(); ++p) {
        auto *scroll = qobject_cast<QScrollArea *>(m_pages->widget(p));
        QWidget *contents = scroll ? scroll->widget() : nullptr;
        if (!contents)
            continue;
        orderTabsAsSeen(contents);
    }
}

} // namespace sorvel
