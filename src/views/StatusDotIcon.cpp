#include "views/StatusDotIcon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

namespace sorvel {
namespace {

// An icon engine that paints at whatever size and scale it is asked for.
class PaintedIconEngine : public QIconEngine
{
public:
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        QPixmap pixmap(size * scale);
        pixmap.setDevicePixelRatio(scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }
};

class DotIconEngine final : public PaintedIconEngine
{
public:
    explicit DotIconEngine(StatusDot dot, DotScale scale = DotScale::Status)
        : m_dot(dot)
        , m_scale(scale)
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const qreal side = std::min(rect.width(), rect.height()) * 0.72;
        const QRectF circle(rect.center().x() + 0.5 - side / 2.0, rect.center().y() + 0.5 - side / 2.0, side, side);
        QColor colour = dotColor(m_dot, m_scale);
        if (mode == QIcon::Disabled)
            colour.setAlphaF(0.4);
        if (m_dot == StatusDot::None && m_scale == DotScale::Status) {
            painter->setPen(QPen(colour, std::max<qreal>(1.0, side / 7.0)));
            painter->setBrush(Qt::NoBrush);
            painter->drawEllipse(circle.adjusted(side / 14.0, side / 14.0, -side / 14.0, -side / 14.0));
        } else {
            painter->setPen(QPen(colour.darker(125), std::max<qreal>(0.8, side / 12.0)));
            painter->setBrush(colour);
            painter->drawEllipse(circle);
        }
        painter->restore();
    }

    QIconEngine *clone() const override { return new DotIconEngine(m_dot, m_scale); }
    QString key() const override { return QStringLiteral("sorvel-status-dot"); }

private:
    StatusDot m_dot;
    DotScale m_scale;
};

class BadgeIconEngine final : public PaintedIconEngine
{
public:
    BadgeIconEngine(QIcon base, StatusDot dot, bool dark)
        : m_base(std::move(base))
        , m_dot(dot)
        , m_dark(dark)
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        m_base.paint(painter, rect, Qt::AlignCenter, mode, state);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // Half the icon's side: at 16 px an 8 px dot with a 1.5 px ring.
        const qreal side = std::min(rect.width(), rect.height()) * 0.5;
        const QRectF circle(rect.right() + 1 - side, rect.bottom() + 1 - side, side, side);
        const qreal ring = std::max<qreal>(1.5, side / 6.0);
        painter->setPen(Qt::NoPen);
        painter->setBrush(m_dark ? QColor(0x20, 0x22, 0x25) : QColor(0xf4, 0xf4, 0xf4));
        painter->drawEllipse(circle);
        // The empty dot of the tables is a ring; as a badge it is filled, or it would not read.
        painter->setBrush(dotColor(m_dot, DotScale::AirGrade));
        painter->drawEllipse(circle.adjusted(ring, ring, -ring, -ring));
        painter->restore();
    }

    QIconEngine *clone() const override { return new BadgeIconEngine(m_base, m_dot, m_dark); }
    QString key() const override { return QStringLiteral("sorvel-tray-badge"); }

private:
    QIcon m_base;
    StatusDot m_dot;
    bool m_dark;
};

} // namespace

QIcon trayBadgeIcon(const QIcon &base, DotImage badge, bool darkPanel)
{
    if (!badge)
        return base;
    return QIcon(new BadgeIconEngine(base, *badge, darkPanel));
}

QColor statusDotColor(StatusDot dot)
{
    switch (dot) {
    case StatusDot::Available: return QColor(0x2e, 0xb8, 0x4f);
    case StatusDot::PartiallyAvailable: return QColor(0xf5, 0xb8, 0x00);
    case StatusDot::Unavailable: return QColor(0xe5, 0x39, 0x35);
    case StatusDot::None: return QColor(0x8e, 0x93, 0x9a);
    }
    return {};
}

QColor dotColor(StatusDot dot, DotScale scale)
{
    if (scale == DotScale::Status)
        return statusDotColor(dot);
    switch (dot) {
    case StatusDot::Available: return QColor(0x1e, 0x88, 0xe5);          // 좋음: blue
    case StatusDot::None: return QColor(0x2e, 0xb8, 0x4f);               // 보통: green
    case StatusDot::PartiallyAvailable: return QColor(0xf5, 0xb8, 0x00); // 나쁨: yellow
    case StatusDot::Unavailable: return QColor(0xe5, 0x39, 0x35);        // 매우나쁨: red
    }
    return {};
}

QIcon dotIcon(StatusDot dot, DotScale scale)
{
    if (scale == DotScale::Status)
        return statusDotIcon(dot);
    static const QIcon icons[] = {QIcon(new DotIconEngine(StatusDot::Available, DotScale::AirGrade)),
                                  QIcon(new DotIconEngine(StatusDot::PartiallyAvailable, DotScale::AirGrade)),
                                  QIcon(new DotIconEngine(StatusDot::Unavailable, DotScale::AirGrade)),
                                  QIcon(new DotIconEngine(StatusDot::None, DotScale::AirGrade))};
    return icons[int(dot)];
}

QString airGradeLegend()
{
    return QStringLiteral("● 좋음 (파랑) · ● 보통 (초록) · ● 나쁨 (노랑) · ● 매우나쁨 (빨강)");
}

QIcon statusDotIcon(StatusDot dot)
{
    static const QIcon icons[] = {QIcon(new DotIconEngine(StatusDot::Available)), QIcon(new DotIconEngine(StatusDot::PartiallyAvailable)),
                                  QIcon(new DotIconEngine(StatusDot::Unavailable)), QIcon(new DotIconEngine(StatusDot::None))};
    return icons[int(dot)];
}

} // namespace sorvel
