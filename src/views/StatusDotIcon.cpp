// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/StatusDotIcon.h"

#include "dashboard/Colours.h"
#include "dashboard/Levels.h"

#include <QCoreApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>

#include <algorithm>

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

    // `size` counts logical pixels: 16×16 at scale 2 gives a 32×32 pixmap, while paint() still
    // works in a 16×16 rectangle because of the device pixel ratio.
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        QPixmap pixmap(size * scale);
        pixmap.setDevicePixelRatio(scale);
        // A new pixmap's pixels are undefined, and paint() covers only part of them.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }
};

class DotIconEngine final : public PaintedIconEngine
{
public:
    // A filled dot of the colour, or (ring) an empty ring.
    DotIconEngine(QColor colour, bool ring)
        : m_colour(colour)
        , m_ring(ring)
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const qreal side = std::min(rect.width(), rect.height()) * 0.72;
        // QRect::center() gives a whole pixel, so 0.5 moves to its middle: in a 15 px rectangle at
        // 0 the centre is 7 and the circle lies around 7.5.
        const QRectF circle(rect.center().x() + 0.5 - side / 2.0, rect.center().y() + 0.5 - side / 2.0, side, side);
        QColor colour = m_colour;
        if (mode == QIcon::Disabled)
            colour.setAlphaF(0.4);
        if (m_ring) {
            painter->setPen(QPen(colour, std::max<qreal>(1.0, side / 7.0)));
            painter->setBrush(Qt::NoBrush);
            // A pen straddles its path, so the circle shrinks by half the pen width to keep the
            // ring within `side`. At 16 px, side is 11.52, the pen about 1.65 and the inset about
            // 0.82.
            painter->drawEllipse(circle.adjusted(side / 14.0, side / 14.0, -side / 14.0, -side / 14.0));
        } else {
            painter->setPen(QPen(colour.darker(125), std::max<qreal>(0.8, side / 12.0)));
            painter->setBrush(colour);
            painter->drawEllipse(circle);
        }
        painter->restore();
    }

    // QIcon asks for a copy when it detaches from a shared icon, and then owns it.
    QIconEngine *clone() const override { return new DotIconEngine(m_colour, m_ring); }
    QString key() const override { return QStringLiteral("sorvel-status-dot"); }

private:
    QColor m_colour;
    bool m_ring;
};

QColor colourOf(const colours::Step &step)
{
    return QColor::fromRgb(step.rgb);
}

class BadgeIconEngine final : public PaintedIconEngine
{
public:
    BadgeIconEngine(QIcon base, DotImage dot, bool dark, bool alert)
        : m_base(std::move(base))
        , m_dot(dot)
        , m_dark(dark)
        , m_alert(alert)
    {
    }

    void paint(QPainter *painter, const QRect &area, QIcon::Mode mode, QIcon::State state) override
    {
        // The badges sit on the glyph's square, centred in what the host gives: an XEmbed tray
        // at twice the scale asks for a 44x26 picture, and a badge at its right edge would
        // stand apart from the glyph.
        const int square = std::min(area.width(), area.height());
        const QRect rect(area.x() + (area.width() - square) / 2, area.y() + (area.height() - square) / 2, square, square);
        m_base.paint(painter, rect, Qt::AlignCenter, mode, state);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // Half the icon's side: at 16 px an 8 px dot with a 1.5 px ring.
        const qreal side = std::min(rect.width(), rect.height()) * 0.5;
        const qreal ring = std::max<qreal>(1.5, side / 6.0);
        const QColor panel = m_dark ? QColor(0x20, 0x22, 0x25) : QColor(0xf4, 0xf4, 0xf4);
        if (m_dot) {
            const QRectF circle(rect.right() + 1 - side, rect.bottom() + 1 - side, side, side);
            painter->setPen(Qt::NoPen);
            painter->setBrush(panel);
            painter->drawEllipse(circle);
            // The empty dot of the tables is a ring; as a badge it is filled, or it would not read.
            // Each grade has its own shape as well as its colour, for those who do not tell the
            // colours apart: 좋음 a circle, 보통 a square, 나쁨 a triangle, 매우나쁨 a diamond.
            painter->setBrush(dotColor(*m_dot, DotScale::AirGrade));
            const QRectF inner = circle.adjusted(ring, ring, -ring, -ring);
            const QPointF c = inner.center();
            const qreal r = inner.width() / 2.0;
            switch (colours::stepOf(*m_dot, DotScale::AirGrade)) {
            case 0: painter->drawEllipse(inner); break;
            case 1: painter->drawRect(QRectF(c.x() - r * 0.82, c.y() - r * 0.82, r * 1.64, r * 1.64)); break;
            case 2: painter->drawPolygon(QPolygonF{QPointF(c.x(), c.y() - r * 1.05), QPointF(c.x() + r * 1.05, c.y() + r * 0.8), QPointF(c.x() - r * 1.05, c.y() + r * 0.8)}); break;
            default: painter->drawPolygon(QPolygonF{QPointF(c.x(), c.y() - r * 1.1), QPointF(c.x() + r * 1.1, c.y()), QPointF(c.x(), c.y() + r * 1.1), QPointF(c.x() - r * 1.1, c.y())}); break;
            }
        }
        if (m_alert) {
            // An advisory in force: a red disc with a white "!" in the upper right corner, drawn
            // (not a glyph) so that it reads at 16 px and needs no font.
            const QRectF disc(rect.right() + 1 - side * 1.1, rect.top(), side * 1.1, side * 1.1);
            painter->setPen(Qt::NoPen);
            painter->setBrush(panel);
            painter->drawEllipse(disc);
            const QRectF inner = disc.adjusted(ring * 0.6, ring * 0.6, -ring * 0.6, -ring * 0.6);
            painter->setBrush(QColor::fromRgb(colours::stepsOf(DotScale::AirGrade).last().rgb));
            painter->drawEllipse(inner);
            const qreal w = std::max<qreal>(1.2, inner.width() / 6.0);
            const qreal x = inner.center().x() - w / 2.0;
            painter->setBrush(Qt::white);
            painter->drawRect(QRectF(x, inner.top() + inner.height() * 0.2, w, inner.height() * 0.38));
            painter->drawRect(QRectF(x, inner.top() + inner.height() * 0.66, w, w));
        }
        painter->restore();
    }

    QIconEngine *clone() const override { return new BadgeIconEngine(m_base, m_dot, m_dark, m_alert); }
    QString key() const override { return QStringLiteral("sorvel-tray-badge"); }

private:
    QIcon m_base;
    // Empty when there is no grade to show; paint() tests it before reading it.
    DotImage m_dot;
    bool m_dark;
    bool m_alert;
};

} // namespace

// The badge, panel shade and advisory are fixed in the engine, so a change of any of them needs a
// new icon. With nothing to mark, the base comes back unwrapped.
QIcon trayBadgeIcon(const QIcon &base, DotImage badge, bool darkPanel, bool advisory)
{
    if (!badge && !advisory)
        return base;
    return QIcon(new BadgeIconEngine(base, badge, darkPanel, advisory));
}

QColor statusDotColor(StatusDot dot)
{
    return stepColor(DotScale::Status, colours::stepOf(dot, DotScale::Status));
}

QColor dotColor(StatusDot dot, DotScale scale)
{
    if (scale == DotScale::Status)
        return statusDotColor(dot);
    // A UV dot's colour is its step's (stepColor); from the dot alone, the four lower ones.
    return stepColor(scale == DotScale::Hazard ? DotScale::AirGrade : scale, colours::stepOf(dot, DotScale::AirGrade));
}

QIcon dotIcon(StatusDot dot, DotScale scale)
{
    if (scale == DotScale::Status)
        return statusDotIcon(dot);
    // UvIndex also ends up here with the air grade icons, in step with dotColor().
    return stepIcon(DotScale::AirGrade, colours::stepOf(dot, DotScale::AirGrade));
}

// A step outside the table gives an invalid QColor, not the nearest step's colour.
QColor stepColor(DotScale scale, int step)
{
    const QList<colours::Step> &steps = colours::stepsOf(scale);
    return step >= 0 && step < steps.size() ? colourOf(steps.at(step)) : QColor();
}

QIcon stepIcon(DotScale scale, int step)
{
    static const QList<QIcon> airGrades = [] {
        QList<QIcon> icons;
        for (const colours::Step &s : colours::stepsOf(DotScale::AirGrade))
            icons.append(QIcon(new DotIconEngine(colourOf(s), false)));
        return icons;
    }();
    static const QList<QIcon> uv = [] {
        QList<QIcon> icons;
        for (const colours::Step &s : colours::stepsOf(DotScale::Hazard))
            icons.append(QIcon(new DotIconEngine(colourOf(s), false)));
        return icons;
    }();
    const QList<QIcon> &icons = scale == DotScale::AirGrade ? airGrades : uv;
    return scale != DotScale::Status && step >= 0 && step < icons.size() ? icons.at(step) : QIcon();
}

QString scaleLegend(DotScale scale, const QStringList &names)
{
    QStringList parts;
    // Stops at the shorter of names and steps, so two names give two entries. Both values go into
    // one arg() call, which leaves a "%2" inside a name alone.
    for (qsizetype i = 0; i < names.size() && i < colours::stepsOf(scale).size(); ++i)
        parts << QStringLiteral("● %1 (%2)").arg(names.at(i), colours::colourNameOf(scale, int(i)));
    return parts.join(QStringLiteral(" · "));
}

QString airGradeLegend()
{
    return scaleLegend(DotScale::AirGrade, {levels::gradeName(1), levels::gradeName(2), levels::gradeName(3), levels::gradeName(4)});
}

QIcon statusDotIcon(StatusDot dot)
{
    // Indexed by the dot's numeric value, so the order must follow the StatusDot enum, and a new
    // value there needs its entry here. None is the one drawn as a ring.
    static const QIcon icons[] = {QIcon(new DotIconEngine(statusDotColor(StatusDot::Available), false)),
                                  QIcon(new DotIconEngine(statusDotColor(StatusDot::PartiallyAvailable), false)),
                                  QIcon(new DotIconEngine(statusDotColor(StatusDot::Unavailable), false)),
                                  QIcon(new DotIconEngine(statusDotColor(StatusDot::None), true))};
    return icons[int(dot)];
}

} // namespace sorvel
