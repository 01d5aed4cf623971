#include "views/PositionBanner.h"

#include "dashboard/DashboardModel.h"
#include "dashboard/StatusTexts.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace sorvel {

PositionBanner::PositionBanner(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("positionBanner"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_label = new QLabel(this);
    m_label->setWordWrap(true);
    m_label->setStyleSheet(QStringLiteral("QLabel { color: #d9534f; }"));
    m_button = new QPushButton(QCoreApplication::translate("DashboardWindow", "위치 설정…"), this);
    layout->addWidget(m_label, 1);
    layout->addWidget(m_button);
    connect(m_button, &QPushButton::clicked, this, &PositionBanner::settingsRequested);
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
        QString text = sections::unknownPosition();
        if (!model.positionProblem().isEmpty())
            text += QStringLiteral(" — ") + model.positionProblem();
        m_label->setText(text);
        m_button->setVisible(true);
        break;
    }
    case DashboardModel::Position::OutsideKorea:
        m_label->setText(sections::outsideKorea());
        m_button->setVisible(true);
        break;
    }
    show();
}

} // namespace sorvel
