// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/PlacesPanel.h"

#include "location/PositionService.h"
#include "dashboard/PlaceSwitcher.h"
#include "dashboard/StatusTexts.h"
#include "views/PlaceSearchBox.h"

#include <QHBoxLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace sorvel {

PlacesPanel::PlacesPanel(const Providers &providers, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("placesPanel"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("placesList"));
    m_list->setAccessibleName(tr("저장된 장소"));
    m_list->setMaximumHeight(150);
    layout->addWidget(m_list);
    auto *buttons = new QHBoxLayout;
    const auto button = [&](const QString &text, const char *name, auto action) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, action);
        return b;
    };
    m_current = button(tr("이 장소 보기"), "placeCurrentButton", [this] { makeCurrent(); });
    m_rename = button(tr("이름 바꾸기…"), "placeRenameButton", [this] {
        bool ok = false;
        const QListWidgetItem *item = m_list->currentItem();
        const QString name = QInputDialog::getText(this, tr("장소 이름"), tr("새 이름:"), QLineEdit::Normal,
                                                   item ? item->data(Qt::UserRole + 1).toString() : QString(), &ok);
        if (ok)
            renameSelected(name);
    });
    m_remove = button(tr("삭제"), "placeRemoveButton", [this] {
        // Its saved dashboard goes with it: asked first.
        const QListWidgetItem *item = m_list->currentItem();
        if (item && QMessageBox::question(this, tr("장소 삭제"), tr("'%1' 장소를 삭제할까요?").arg(item->data(Qt::UserRole + 1).toString()))
                        == QMessageBox::Yes)
            removeSelected();
    });
    m_up = button(QStringLiteral("▲"), "placeUpButton", [this] { moveSelected(-1); });
    m_down = button(QStringLiteral("▼"), "placeDownButton", [this] { moveSelected(+1); });
    m_up->setAccessibleName(tr("위로"));
    m_down->setAccessibleName(tr("아래로"));
    buttons->addStretch(1);
    layout->addLayout(buttons);
    auto *add = new QLabel(tr("장소 추가 — 이름이나 주소로 찾거나, 위도와 경도를 붙여 넣으세요:"), this);
    add->setTextFormat(Qt::PlainText);
    add->setWordWrap(true);
    layout->addWidget(add);
    m_search = new PlaceSearchBox(providers, this);
    add->setBuddy(m_search->field());
    layout->addWidget(m_search);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("placesMessage"));
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    layout->addWidget(m_message);
    connect(m_search, &PlaceSearchBox::chosen, this, [this](const place_search::Candidate &c) {
        addCandidate(c.name, c.position, c.kind == place_search::Candidate::Kind::Coordinate);
    });
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        const bool saved = selectedId() != places::kHereId && !selectedId().isEmpty();
        for (QPushButton *b : {m_rename, m_remove})
            b->setEnabled(saved);
        // "현재 위치" is the first row and stays there: the first saved place has no way up.
        m_up->setEnabled(saved && row > 1);
        m_down->setEnabled(saved && row + 1 < m_list->count());
    });
    connect(m_list, &QListWidget::itemActivated, this, [this] { makeCurrent(); });
    reload();
}

void PlacesPanel::reload(const QString &select)
{
    m_places = places::load();
    const auto here = PositionService::storedPosition();
    m_search->setNear(m_places.currentPosition());
    m_list->clear();
    const auto add = [this](const QString &id, const QString &name, const QString &where) {
        const bool current = m_places.current == id;
        auto *item = new QListWidgetItem((current ? QStringLiteral("● ") : QStringLiteral("   ")) + name + QStringLiteral("  ") + where, m_list);
        item->setData(Qt::UserRole, id);
        item->setData(Qt::UserRole + 1, name);
        if (current)
            item->setToolTip(tr("지금 보고 있는 장소"));
    };
    add(places::kHereId, places::hereName(),
        here ? tr("(위치 서비스: %1)").arg(coordinateText(*here)) : tr("(위치 서비스)"));
    // Where a place is, by its address once known (a pair of numbers until then).
    for (const places::Place &p : m_places.saved)
        add(p.id, p.name, QLatin1Char('(') + (p.province.isEmpty() ? coordinateText(p.position) : (p.province + QLatin1Char(' ') + p.city).trimmed()) + QLatin1Char(')'));
    int row = 0;
    for (int i = 0; i < m_list->count(); ++i) {
        if (m_list->item(i)->data(Qt::UserRole).toString() == (select.isEmpty() ? m_places.current : select))
            row = i;
    }
    m_list->setCurrentRow(row);
}

QString PlacesPanel::selectedId() const
{
    const QListWidgetItem *item = m_list->currentItem();
    return item ? item->data(Qt::UserRole).toString() : QString();
}

void PlacesPanel::say(const std::optional<QString> &problem, const QString &done)
{
    m_message->setText(problem.value_or(done));
    m_message->setStyleSheet(problem ? QStringLiteral("QLabel { color: #c0392b; }") : QString());
}

void PlacesPanel::makeCurrent()
{
    const QString id = selectedId();
    if (!id.isEmpty())
        emit placeChosen(id);
    reload(id);
}

void PlacesPanel::renameSelected(const QString &name)
{
    const QString id = selectedId();
    std::optional<QString> problem;
    places::update([&](places::List &list) {
        problem = places::rename(list, id, name);
        return !problem;
    });
    say(problem);
    reload(id);
    emit placesChanged();
}

void PlacesPanel::removeSelected()
{
    const QString id = selectedId();
    std::optional<QString> problem;
    places::update([&](places::List &list) {
        problem = places::remove(list, id);
        return !problem;
    });
    if (!problem)
        PlaceSwitcher::forgetCache(id);
    say(problem);
    reload();
    emit placesChanged();
}

void PlacesPanel::moveSelected(int by)
{
    const QString id = selectedId();
    places::update([&](places::List &list) { return !places::move(list, id, by); });
    reload(id);
    emit placesChanged();
}

void PlacesPanel::addCandidate(const QString &name, const Coordinate &position, bool pasted)
{
    std::variant<places::Place, QString> added;
    places::update([&](places::List &list) {
        added = places::addFound(list, name, position);
        // A pasted pair has no name but its numbers: it is named after its address once known.
        if (pasted && std::holds_alternative<places::Place>(added))
            list.saved.last().provisionalName = true;
        return std::holds_alternative<places::Place>(added);
    });
    if (const auto *why = std::get_if<QString>(&added)) {
        say(*why);
        return;
    }
    const places::Place &place = std::get<places::Place>(added);
    QString done = tr("저장했습니다: '%1'. 이름은 '이름 바꾸기'로 바꿀 수 있습니다.").arg(place.name);
    if (!isInSouthKorea(position))
        done += QLatin1Char('\n') + status::outsideKoreaWarning();
    say(std::nullopt, done);
    reload(place.id);
    emit placesChanged();
    // Nowhere shown until now (no position from the location service): this place is.
    if (places::firstWhenNowhere(m_places) == place.id)
        emit placeChosen(place.id);
}

} // namespace sorvel
