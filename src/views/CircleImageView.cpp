// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/CircleImageView.h"

#include <QPainter>
#include <QPainterPath>

namespace sorvel {

CircleImageView::CircleImageView(QWidget *parent)
    : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
}

void CircleImageView::setBorderColor(const QColor &colour)
{
    m_borderColor = colour;
    update();
}

void CircleImageView::setBackgroundColor(const QColor &colour)
{
    m_backgroundColor = colour;
    update();
}

void CircleImageView::setCornerRadius(double radius)
{
    m_cornerRadius = radius;
    update();
}

void CircleImageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath clip;
    clip.addRoundedRect(bounds, m_cornerRadius, m_cornerRadius);
    painter.setClipPath(clip);
    painter.fillPath(clip, m_backgroundColor);
    const QPixmap image = pixmap();
    if (!image.isNull()) {
        const QSize target = image.deviceIndependentSize().toSize().scaled(size(), Qt::KeepAspectRatio);
        const QRect place(QPoint((width() - target.width()) / 2, (height() - target.height()) / 2), target);
        painter.drawPixmap(place, image);
    }
    if (m_borderColor.alpha() > 0) {
        painter.setClipping(false);
        painter.setPen(QPen(m_borderColor, 1.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(clip);
    }
}

} // namespace sorvel
