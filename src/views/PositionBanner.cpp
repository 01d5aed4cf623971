// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/PositionBanner.h"

#include "dashboard/DashboardModel.h"
#include "dashboard/StatusTexts.h"
#include "location/PositionService.h"
#include "views/PlaceSearchBox.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace sorvel {

PositionBanner::PositionBanner(const Providers &providers, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("positionBanner"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto *layout = new QHBoxLayout;
    column->addLayout(layout);
    m_label = new QLabel(this);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    m_label->setStyleSheet(QStringLiteral("QLabel { color: #d9534f; }"));
    m_button = new QPushButton(QCoreApplication::translate("DashboardWindow", "위치 설정…"), this);
    layout->addWidget(m_label, 1);
    layout->addWidget(m_button);
    connect(m_button, &QPushButton::clicked, this, &PositionBanner::settingsRequested);
    // No position: the way on is a search, at once, not a pair of coordinates.
    m_search = new PlaceSearchBox(providers, this);
    m_search->setMinimumWidth(260);
    layout->insertWidget(1, m_search, 1);
    connect(m_search, &PlaceSearchBox::chosen, this, [this](const place_search::Candidate &c) { emit placeFound(c.name, c.position); });
    hide();
}

void PositionBanner::updatePanel(const DashboardModel &model, bool guideShown)
{
    if (guideShown) {
        hide();
        return;
    }
    switch (model.position()) {
    case DashboardModel::Position::Known:
        hide();
        return;
    case DashboardModel::Position::Unknown: {
        QString text = status::unknownPosition();
        if (!model.positionProblem().isEmpty())
            text += QStringLiteral(" — ") + PositionService::readerText(model.positionProblem());
        m_label->setText(text + QLatin1Char('\n') + QCoreApplication::translate("DashboardWindow", "장소 이름이나 주소로 찾아 보세요."));
        m_button->setVisible(true);
        m_search->setVisible(true);
        break;
    }
    case DashboardModel::Position::OutsideKorea:
        m_label->setText(status::outsideKorea());
        m_button->setVisible(true);
        m_search->setVisible(false);
        break;
    }
    show();
}

} // namespace sorvel
