// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/WeatherStrip.h"
#include "core/SunTimes.h"
#include "dashboard/WeatherWords.h"

#include "views/Screen.h"

#include <QHelpEvent>
#include <QIcon>
#include <QPainter>
#include <QTimeZone>
#include <QToolTip>

#include <algorithm>

namespace sorvel {
namespace {

constexpr int kIconSize = 22;

// Rain in a blue that reads on a light and on a dark background.
QColor rainColour(const QPalette &palette)
{
    return palette.color(QPalette::Window).lightness() < 128 ? QColor(0x6f, 0xb1, 0xff) : QColor(0x1f, 0x6f, 0xd0);
}

} // namespace

WeatherStrip::WeatherStrip(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("weatherStrip"));
    installAccessible();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
}

void WeatherStrip::setHours(const QList<weather::HourForecast> &hours, const QDate &today, const std::optional<Coordinate> &place)
{
    m_hours = hours;
    m_today = today;
    m_place = place;
    updateGeometry();
    update();
}

int WeatherStrip::columnWidth() const
{
    // Wide enough for "-10°" and "30~50mm" in the small font.
    return std::max(40, fontMetrics().horizontalAdvance(QStringLiteral("-10°")) + 18);
}

int WeatherStrip::shownColumns() const
{
    return std::min<int>(int(m_hours.size()), std::max(0, width() / columnWidth()));
}

int WeatherStrip::columnAt(const QPoint &point) const
{
    const int column = point.x() / columnWidth();
    return point.x() >= 0 && column < shownColumns() ? column : -1;
}

QSize WeatherStrip::sizeHint() const
{
    const int line = fontMetrics().height();
    return {columnWidth() * int(std::max<qsizetype>(m_hours.size(), 1)), line * 3 + kIconSize + 6};
}

QSize WeatherStrip::minimumSizeHint() const
{
    return {columnWidth() * std::min<int>(6, int(std::max<qsizetype>(m_hours.size(), 1))), sizeHint().height()};
}

void WeatherStrip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int line = fontMetrics().height();
    const int columns = shownColumns();
    const int w = columnWidth();
    QFont small = font();
    small.setPointSizeF(font().pointSizeF() * 0.88);
    QFont bold = font();
    bold.setBold(true);
    const QColor muted = palette().color(QPalette::PlaceholderText);
    for (int i = 0; i < columns; ++i) {
        const weather::HourForecast &hour = m_hours.at(i);
        const QRect column(i * w, 0, w, height());
        // A faint line where a new day begins.
        if (i > 0 && hour.at.toTimeZone(m_hours.first().at.timeZone()).time().hour() == 0) {
            painter.setPen(QPen(muted, 1, Qt::DotLine));
            painter.drawLine(column.topLeft(), column.bottomLeft());
        }
        painter.setFont(small);
        painter.setPen(muted);
        painter.drawText(QRect(column.left(), 0, w, line), Qt::AlignCenter, weather::hourLabel(hour.at, m_today).remove(tr("내일 ")));
        const bool night = m_place && isNight(hour.at, *m_place);
        const QString resource = weather::iconResource(weather::iconName(hour.sky, hour.rainType, night));
        if (!resource.isEmpty()) {
            const QRect icon(column.left() + (w - kIconSize) / 2, line + 1, kIconSize, kIconSize);
            resourceIcon(resource).paint(&painter, icon);
        }
        painter.setFont(bold);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(QRect(column.left(), line + kIconSize + 2, w, line), Qt::AlignCenter, weather::degreesText(hour.temperature));
        // The probability, or the amount when rain is expected.
        QString rain;
        if (const QString amount = kma::shortText(hour.rain); !amount.isEmpty())
            rain = amount;
        else if (hour.probability)
            rain = QString::number(*hour.probability) + QLatin1Char('%');
        painter.setFont(small);
        painter.setPen(hour.probability.value_or(0) >= 30 || hour.rain.isSome() ? rainColour(palette()) : muted);
        painter.drawText(QRect(column.left(), line * 2 + kIconSize + 3, w, line), Qt::AlignCenter,
                         fontMetrics().elidedText(rain, Qt::ElideRight, w - 2));
    }
}

bool WeatherStrip::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int column = columnAt(help->pos());
        if (column < 0) {
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        // The amount's words are the provider's: shown as text, never as markup.
        QToolTip::showText(help->globalPos(), Screen::plainToolTip(weather::hourText(m_hours.at(column), m_today)), this);
        return true;
    }
    return QWidget::event(event);
}

} // namespace sorvel
