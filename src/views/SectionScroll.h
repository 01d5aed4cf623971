// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QScrollArea>

class QBoxLayout;

namespace sorvel {

// What a window shows below its header and banners, scrolled when the screen is smaller than it
// (1024×600, a HiDPI screen at ×2): the window asks for the whole of it, and can be made as
// small as a few lines of it, so that it always fits the screen it is on. Only vertically: the
// content is as wide as the window, with room kept for the scroll bar.
class SectionScroll : public QScrollArea
{
    Q_OBJECT
public:
    explicit SectionScroll(QWidget *parent = nullptr);

    // Moves the items of `from` at `first` and after into the scrolled content, in their order,
    // and puts the scroll area there in their place.
    void takeFrom(QBoxLayout *from, int first);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The least the content shows when the screen is small: the rest scrolls.
    static constexpr int kLeastHeight = 160;
};

} // namespace sorvel
