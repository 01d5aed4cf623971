#include "dashboard/DashboardModel.h"

namespace sorvel {

const QStringList &DashboardModel::labelOutlets()
{
    static const QStringList outlets{
        QStringLiteral("addressAdminStrativeLabel"), QStringLiteral("addressRoadLabel"),
        QStringLiteral("weatherStateLabel"),          QStringLiteral("weatherTemperatureLabel"),
        QStringLiteral("weatherMinTemperatureLabel"), QStringLiteral("weatherMaxTemperatureLabel"),
        QStringLiteral("weatherSunRiseLabel"),        QStringLiteral("weatherSunSetLabel"),
        QStringLiteral("weatherHumidityLabel"),       QStringLiteral("weatherWindLabel"),
        QStringLiteral("weatherRainLabel"),           QStringLiteral("weatherSnowLabel"),
        QStringLiteral("foodPoisoningTodayLabel"),    QStringLiteral("foodPoisoningTomorrowLabel"),
        QStringLiteral("foodPoisoningAfterLabel"),    QStringLiteral("commonColdTodayLabel"),
        QStringLiteral("commonColdTomorrowLabel"),    QStringLiteral("commonColdAfterLabel"),
    };
    return outlets;
}

const QStringList &DashboardModel::imageOutlets()
{
    static const QStringList outlets{
        QStringLiteral("foodPoisoningTodayImageView"), QStringLiteral("foodPoisoningTomorrowImageView"),
        QStringLiteral("foodPoisoningAfterImageView"), QStringLiteral("commonColdTodayImageView"),
        QStringLiteral("commonColdTomorrowImageView"), QStringLiteral("commonColdAfterImageView"),
    };
    return outlets;
}

DashboardModel::DashboardModel(QObject *parent)
    : QObject(parent)
{
}

std::optional<DotImage> DashboardModel::image(const QString &outlet) const
{
    const auto it = m_images.constFind(outlet);
    if (it == m_images.constEnd())
        return std::nullopt;
    return *it;
}

void DashboardModel::setText(const QString &outlet, const QString &text)
{
    Q_ASSERT(labelOutlets().contains(outlet));
    m_labels[outlet].text = text;
    emit labelChanged(outlet);
}

void DashboardModel::setHidden(const QString &outlet, bool hidden)
{
    Q_ASSERT(labelOutlets().contains(outlet));
    m_labels[outlet].hidden = hidden;
    emit labelChanged(outlet);
}

void DashboardModel::setImage(const QString &outlet, DotImage dot)
{
    Q_ASSERT(imageOutlets().contains(outlet));
    m_images[outlet] = dot;
    emit imageChanged(outlet);
}

void DashboardModel::setWeatherIcon(const QString &address)
{
    m_weatherIcon = address;
    emit weatherIconChanged(address);
}

void DashboardModel::setNotice(const QString &text)
{
    if (m_notice == text)
        return;
    m_notice = text;
    emit noticeChanged(text);
}

} // namespace sorvel
