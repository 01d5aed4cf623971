// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/SectionScroll.h"

#include <QBoxLayout>
#include <QScrollBar>
#include <QStyle>

namespace sorvel {

SectionScroll::SectionScroll(QWidget *parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("dashboardSections"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    // Not a stop of its own for Tab: the fields in it are, and each is scrolled to when it takes
    // the focus.
    setFocusPolicy(Qt::NoFocus);
    // The window's background through it: the sections look as they did outside a scroll area.
    viewport()->setAutoFillBackground(false);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("dashboardSectionsContent"));
    content->setAutoFillBackground(false);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    setWidget(content);
}

void SectionScroll::takeFrom(QBoxLayout *from, int first)
{
    auto *into = static_cast<QBoxLayout *>(widget()->layout());
    into->setSpacing(from->spacing());
    while (from->count() > first) {
        const int stretch = from->stretch(first);
        QLayoutItem *item = from->takeAt(first);
        if (QWidget *w = item->widget()) {
            into->addWidget(w, stretch, item->alignment());
            delete item;
        } else if (QLayout *layout = item->layout()) {
            into->addLayout(layout);
        } else {
            into->addItem(item);
        }
    }
    from->insertWidget(first, this, 1);
}

QSize SectionScroll::sizeHint() const
{
    // The whole content, and the scroll bar's width, so that nothing is cut when it shows.
    const QSize content = widget() ? widget()->sizeHint() : QSize();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return {content.width() + bar + 2 * frameWidth(), content.height() + 2 * frameWidth()};
}

QSize SectionScroll::minimumSizeHint() const
{
    const QSize content = widget() ? widget()->minimumSizeHint() : QSize();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return {content.width() + bar + 2 * frameWidth(), std::min(content.height(), kLeastHeight)};
}

} // namespace sorvel
