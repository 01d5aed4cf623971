// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/PlaceSearchBox.h"

#include "dashboard/Providers.h"

#include "core/NumberText.h"
#include "dashboard/StatusTexts.h"
#include "views/Screen.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace sorvel {

PlaceSearchBox::PlaceSearchBox(const Providers &providers, QWidget *parent)
    : QWidget(parent)
    , m_providers(providers)
{
    setObjectName(QStringLiteral("placeSearchBox"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("placeSearchField"));
    m_field->setPlaceholderText(tr("장소 이름이나 주소 (예: 마포구청, 세종대로 110), 또는 위도, 경도"));
    m_field->setClearButtonEnabled(true);
    m_field->setMaxLength(int(place_search::kMaxQuery) + 20); // a little over, so that the limit is said
    m_field->setAccessibleName(tr("장소 찾기"));
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("placeSearchMessage"));
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->hide();
    m_results = new QListWidget(this);
    m_results->setObjectName(QStringLiteral("placeSearchResults"));
    m_results->setAccessibleName(tr("찾은 장소"));
    m_results->setUniformItemSizes(true);
    // A long row is cut with an ellipsis (its tooltip has the whole), never hidden under a
    // scroll bar across the last row.
    m_results->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_results->setTextElideMode(Qt::ElideRight);
    m_results->hide();
    layout->addWidget(m_field);
    layout->addWidget(m_message);
    layout->addWidget(m_results);

    m_pause = new QTimer(this);
    m_pause->setSingleShot(true);
    m_pause->setInterval(kPauseMs);
    connect(m_pause, &QTimer::timeout, this, &PlaceSearchBox::search);
    connect(m_field, &QLineEdit::textEdited, m_pause, qOverload<>(&QTimer::start));
    connect(m_field, &QLineEdit::returnPressed, this, [this] {
        m_pause->stop();
        m_searched.clear(); // Enter asks again
        search();
    });
    connect(m_results, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) { choose(m_results->row(item)); });
    connect(m_results, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { choose(m_results->row(item)); });
}

void PlaceSearchBox::search()
{
    const QString text = m_field->text().trimmed();
    if (text.isEmpty() || text == m_searched)
        return;
    m_searched = text;
    if (const QString problem = place_search::queryProblem(text); !problem.isEmpty()) {
        m_results->hide();
        m_message->setText(problem);
        m_message->show();
        return;
    }
    const int request = ++m_request;
    m_message->setText(tr("찾는 중…"));
    m_message->show();
    QPointer<PlaceSearchBox> self(this);
    m_providers.findPlaces(text, m_near, [self, request](place_search::Found found) {
        if (self && request == self->m_request)
            self->showFound(found);
    });
}

void PlaceSearchBox::showFound(const place_search::Found &found)
{
    m_candidates = found.candidates;
    m_results->clear();
    for (const place_search::Candidate &c : m_candidates) {
        // The provider's words, bounded: a name and an address are a line, not a page.
        QString line = c.name.left(kShownName);
        if (!c.address.isEmpty() && c.address != c.name)
            line += QStringLiteral(" — ") + c.address.left(kShownAddress);
        if (c.distanceM)
            line += QStringLiteral(" · ") + (*c.distanceM < 1000 ? QStringLiteral("%1 m").arg(qRound(*c.distanceM))
                                                                 : QStringLiteral("%1 km").arg(decimalText(std::round(*c.distanceM / 100.0) / 10.0)));
        if (c.kind == place_search::Candidate::Kind::Coordinate && !isInSouthKorea(c.position))
            line += QStringLiteral(" · ") + status::outsideKoreaWarning();
        // Plain text, in the row and in its tooltip: the provider's words are never markup.
        auto *item = new QListWidgetItem(line, m_results);
        item->setToolTip(Screen::plainToolTip(line, Qt::WhiteSpaceNormal));
    }
    m_results->setVisible(!m_candidates.isEmpty());
    if (!m_candidates.isEmpty()) {
        m_results->setFixedHeight(std::min<int>(6, int(m_candidates.size())) * m_results->sizeHintForRow(0) + 2 * m_results->frameWidth());
        m_message->setText(tr("%1곳을 찾았습니다. 고르면 장소로 저장됩니다.").arg(m_candidates.size()));
    } else if (found.failure) {
        m_message->setText(tr("찾지 못했습니다: %1").arg(found.failure->reason));
    } else {
        m_message->setText(place_search::nothingFound());
    }
    m_message->show();
}

void PlaceSearchBox::choose(int row)
{
    if (row >= 0 && row < m_candidates.size())
        emit chosen(m_candidates.at(row));
}

} // namespace sorvel
