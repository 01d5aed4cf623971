// SPDX-License-Identifier: GPL-3.0-or-later
// The strip of the next hours as a screen reader reads it: a list whose items say each hour
// ("15시, 맑음, 5도, 강수확률 10%"), since the strip is painted and has no widgets of its own.
#include "views/WeatherStrip.h"
#include "dashboard/WeatherWords.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QPointer>

namespace sorvel {
namespace {

class HourAccessible final : public QAccessibleInterface
{
public:
    HourAccessible(WeatherStrip *strip, int column)
        : m_strip(strip)
        , m_column(column)
    {
    }
    bool isValid() const override { return m_strip && m_column < m_strip->shownColumns(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_strip ? m_strip->window()->windowHandle() : nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_strip.data()); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && isValid() ? WeatherStrip::spokenText(m_strip->hours().at(m_column), m_strip->today()) : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const int width = m_strip->width() / std::max(1, m_strip->shownColumns());
        return QRect(m_strip->mapToGlobal(QPoint(m_column * width, 0)), QSize(width, m_strip->height()));
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = !isValid();
        return state;
    }

private:
    QPointer<WeatherStrip> m_strip;
    int m_column;
};

class StripAccessible final : public QAccessibleWidget
{
public:
    explicit StripAccessible(WeatherStrip *strip)
        : QAccessibleWidget(strip, QAccessible::List)
    {
    }
    ~StripAccessible() override
    {
        for (QAccessibleInterface *item : std::as_const(m_items))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(item));
    }
    int childCount() const override { return strip()->shownColumns(); }
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        while (m_items.size() <= index) {
            auto *item = new HourAccessible(strip(), int(m_items.size()));
            QAccessible::registerAccessibleInterface(item);
            m_items << item;
        }
        return m_items.at(index);
    }
    int indexOfChild(const QAccessibleInterface *child) const override { return int(m_items.indexOf(const_cast<QAccessibleInterface *>(child))); }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return QCoreApplication::translate("WeatherStrip", "다음 24시간 예보");
        return QAccessibleWidget::text(t);
    }

private:
    WeatherStrip *strip() const { return static_cast<WeatherStrip *>(widget()); }
    mutable QList<QAccessibleInterface *> m_items;
};

QAccessibleInterface *stripFactory(const QString &, QObject *object)
{
    if (auto *strip = qobject_cast<WeatherStrip *>(object))
        return new StripAccessible(strip);
    return nullptr;
}

} // namespace

void WeatherStrip::installAccessible()
{
    static const bool installed = [] {
        QAccessible::installFactory(stripFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

QString WeatherStrip::spokenText(const weather::HourForecast &hour, const QDate &today)
{
    QStringList parts{weather::hourLabel(hour.at, today)};
    if (const QString condition = weather::conditionText(hour.sky, hour.rainType); !condition.isEmpty())
        parts << condition;
    if (hour.temperature)
        parts << QCoreApplication::translate("WeatherStrip", "%1도").arg(std::lround(*hour.temperature));
    if (hour.probability)
        parts << QCoreApplication::translate("WeatherStrip", "강수확률 %1%").arg(*hour.probability);
    return parts.join(QStringLiteral(", "));
}

} // namespace sorvel
