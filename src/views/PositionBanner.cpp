#include "views/PositionBanner.h"

#include "dashboard/DashboardModel.h"
#include "dashboard/StatusTexts.h"
#include "views/PlaceSearchBox.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace sorvel {

PositionBanner::PositionBanner(QWidget *parent)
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
    m_search = new PlaceSearchBox(this);
    m_search->setMinimumWidth(260);
    layout->insertWidget(1, m_search, 1);
    connect(m_search, &PlaceSearchBox::chosen, this, [this](const place_search::Candidate &c) { emit placeFound(c.name, c.position); });
    hide();
}

namespace {

// The location service's reason as the log says it (English, kept as it is), in the reader's words.
QString reasonText(const QString &logged)
{
    static const std::pair<const char *, const char *> reasons[] = {
        {"The location service found no position in time.", QT_TRANSLATE_NOOP("DashboardWindow", "위치 서비스가 제때 위치를 찾지 못했습니다.")},
        {"No location service is available; set a fixed position in the settings.", QT_TRANSLATE_NOOP("DashboardWindow", "이 컴퓨터에는 위치 서비스가 없습니다.")},
        {"The application is not allowed to use the location service.", QT_TRANSLATE_NOOP("DashboardWindow", "위치 서비스 사용이 허락되지 않았습니다.")},
        {"The location service was closed.", QT_TRANSLATE_NOOP("DashboardWindow", "위치 서비스가 닫혔습니다.")},
        {"The location service failed.", QT_TRANSLATE_NOOP("DashboardWindow", "위치 서비스가 실패했습니다.")},
    };
    for (const auto &[line, text] : reasons) {
        if (logged == QLatin1String(line))
            return QCoreApplication::translate("DashboardWindow", text);
    }
    return logged;
}

} // namespace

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
            text += QStringLiteral(" — ") + reasonText(model.positionProblem());
        m_label->setText(text + QLatin1Char('\n') + QCoreApplication::translate("DashboardWindow", "장소 이름이나 주소로 찾아 보세요."));
        m_button->setVisible(true);
        m_search->setVisible(true);
        break;
    }
    case DashboardModel::Position::OutsideKorea:
        m_label->setText(sections::outsideKorea());
        m_button->setVisible(true);
        m_search->setVisible(false);
        break;
    }
    show();
}

} // namespace sorvel
