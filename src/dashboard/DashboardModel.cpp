// SPDX-License-Identifier: GPL-3.0-or-later
#include "dashboard/DashboardModel.h"

#include <utility>

namespace sorvel {

// Built once, on the first call, and returned by reference afterwards. setText and setHidden
// assert that their outlet is listed here, so a new text field must be added to this list before
// anything writes to it, or a debug build stops there. In a release build the assertion is gone
// and a misspelt name simply gets an entry of its own.
const QStringList &DashboardModel::labelOutlets()
{
    static const QStringList outlets{
        QStringLiteral("addressAdminStrativeLabel"), QStringLiteral("addressRoadLabel"),
        QStringLiteral("weatherStateLabel"),          QStringLiteral("weatherTemperatureLabel"),
        QStringLiteral("weatherMinTemperatureLabel"), QStringLiteral("weatherMaxTemperatureLabel"),
        QStringLiteral("weatherSunRiseLabel"),        QStringLiteral("weatherSunSetLabel"),
        QStringLiteral("weatherHumidityLabel"),       QStringLiteral("weatherWindLabel"),
        QStringLiteral("weatherRainLabel"),           QStringLiteral("weatherSnowLabel"),
        QStringLiteral("weatherSourceLabel"),
        QStringLiteral("foodPoisoningTodayLabel"),    QStringLiteral("foodPoisoningTomorrowLabel"),
        QStringLiteral("foodPoisoningAfterLabel"),    QStringLiteral("commonColdTodayLabel"),
        QStringLiteral("commonColdTomorrowLabel"),    QStringLiteral("commonColdAfterLabel"),
        // The indices the weather service gives today: UV all year, pollen in its seasons.
        QStringLiteral("uvIndexTodayLabel"),          QStringLiteral("uvIndexTomorrowLabel"),
        QStringLiteral("uvIndexAfterLabel"),          QStringLiteral("oakPollenTodayLabel"),
        QStringLiteral("oakPollenTomorrowLabel"),     QStringLiteral("oakPollenAfterLabel"),
        QStringLiteral("pinePollenTodayLabel"),       QStringLiteral("pinePollenTomorrowLabel"),
        QStringLiteral("pinePollenAfterLabel"),       QStringLiteral("weedsPollenTodayLabel"),
        QStringLiteral("weedsPollenTomorrowLabel"),   QStringLiteral("weedsPollenAfterLabel"),
    };
    return outlets;
}

// Plays the same part for setImage as labelOutlets() does for setText.
const QStringList &DashboardModel::imageOutlets()
{
    static const QStringList outlets{
        QStringLiteral("foodPoisoningTodayImageView"), QStringLiteral("foodPoisoningTomorrowImageView"),
        QStringLiteral("foodPoisoningAfterImageView"), QStringLiteral("commonColdTodayImageView"),
        QStringLiteral("commonColdTomorrowImageView"), QStringLiteral("commonColdAfterImageView"),
        QStringLiteral("uvIndexTodayImageView"),       QStringLiteral("uvIndexTomorrowImageView"),
        QStringLiteral("uvIndexAfterImageView"),       QStringLiteral("oakPollenTodayImageView"),
        QStringLiteral("oakPollenTomorrowImageView"),  QStringLiteral("oakPollenAfterImageView"),
        QStringLiteral("pinePollenTodayImageView"),    QStringLiteral("pinePollenTomorrowImageView"),
        QStringLiteral("pinePollenAfterImageView"),    QStringLiteral("weedsPollenTodayImageView"),
        QStringLiteral("weedsPollenTomorrowImageView"), QStringLiteral("weedsPollenAfterImageView"),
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
    // No entry means no dot was set since the start or the last clear(), which callers can so tell
    // from every real dot.
    if (it == m_images.constEnd())
        return std::nullopt;
    return *it;
}

// Stores and signals even when the text is the same; the comparison is made in show(). A first
// write creates the label as not hidden, a later one leaves its hidden flag alone.
void DashboardModel::setText(const QString &outlet, const QString &text)
{
    Q_ASSERT(labelOutlets().contains(outlet));
    m_labels[outlet].text = text;
    emit labelChanged(outlet);
}

// The text stays stored while hidden, so showing the outlet again brings it back without a new
// setText.
void DashboardModel::setHidden(const QString &outlet, bool hidden)
{
    Q_ASSERT(labelOutlets().contains(outlet));
    m_labels[outlet].hidden = hidden;
    emit labelChanged(outlet);
}

void DashboardModel::Words::add(const Words &other)
{
    // Inserting a hash into another overwrites the values of shared keys, which is what lets the
    // other's words win. The hidden outlets are only united, so adding can hide more but never
    // take a hiding back.
    texts.insert(other.texts);
    hidden.unite(other.hidden);
    images.insert(other.images);
    if (other.weatherIcon)
        weatherIcon = other.weatherIcon;
}

void DashboardModel::show(const Words &words)
{
    for (auto it = words.texts.cbegin(); it != words.texts.cend(); ++it) {
        // The stored text is optional, and an unset one differs even from an empty string, so a
        // first empty text is still stored and signalled.
        if (m_labels.value(it.key()).text != *it)
            setText(it.key(), *it);
    }
    // Only hides. An outlet hidden earlier stays so even when these words carry a text for it;
    // showing it again takes setHidden(outlet, false).
    for (const QString &outlet : words.hidden) {
        if (!m_labels.value(outlet).hidden)
            setHidden(outlet, true);
    }
    for (auto it = words.images.cbegin(); it != words.images.cend(); ++it) {
        if (const auto shown = image(it.key()); !shown || *shown != *it)
            setImage(it.key(), *it);
    }
    if (words.weatherIcon && m_weatherIcon != words.weatherIcon)
        setWeatherIcon(*words.weatherIcon);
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

void DashboardModel::clear()
{
    // All four containers are emptied before the first signal, so a slot that reads the model
    // finds no old label beside a cleared section. The loops run over the local copies, which a
    // slot writing to the model cannot disturb. The position and the demo flag are kept.
    const auto labels = std::exchange(m_labels, {});
    const auto images = std::exchange(m_images, {});
    const auto sections = std::exchange(m_sections, {});
    const auto rows = std::exchange(m_rows, {});
    for (auto it = labels.cbegin(); it != labels.cend(); ++it)
        emit labelChanged(it.key());
    for (auto it = images.cbegin(); it != images.cend(); ++it)
        emit imageChanged(it.key());
    for (auto it = sections.cbegin(); it != sections.cend(); ++it)
        emit sectionChanged(it.key());
    for (auto it = rows.cbegin(); it != rows.cend(); ++it)
        emit rowChanged(it.key());
    // Signalled only when there was an icon; the empty address stands for none.
    if (std::exchange(m_weatherIcon, std::nullopt))
        emit weatherIconChanged(QString());
    setNotice(QString());
    setRefreshing(false);
}

void DashboardModel::setNotice(const QString &text)
{
    if (m_notice == text)
        return;
    m_notice = text;
    emit noticeChanged(text);
}

QString sectionName(Section section)
{
    // There is no default case, so that a compiler can warn when a new section lacks its name.
    switch (section) {
    case Section::Address: return QStringLiteral("address");
    case Section::Weather: return QStringLiteral("weather");
    case Section::Air: return QStringLiteral("air");
    case Section::Metal: return QStringLiteral("metal");
    case Section::Health: return QStringLiteral("health");
    case Section::Water: return QStringLiteral("water");
    }
    return {};
}

QString DashboardModel::shownText(const QString &outlet) const
{
    const Label shown = label(outlet);
    return shown.hidden ? QString() : shown.text.value_or(QString());
}

void DashboardModel::sectionSucceeded(Section section, const QDateTime &at)
{
    setSectionData(section, at, false);
}

void DashboardModel::sectionFailed(Section section, const services::Failure &failure)
{
    // Only the failure is set. Data from 10:00 followed by a failure at 11:00 keep updatedAt at
    // 10:00 and become stale; a section that never had data keeps an invalid time.
    m_sections[section].failure = failure;
    emit sectionChanged(section);
}

void DashboardModel::setSectionFromCache(Section section, const QDateTime &updatedAt)
{
    setSectionData(section, updatedAt, true);
}

void DashboardModel::confirmSection(Section section)
{
    // A copy, so the time handed on does not refer into the entry being rewritten. A recorded
    // failure is cleared too.
    const SectionState state = m_sections.value(section);
    setSectionData(section, state.updatedAt, false);
}

void DashboardModel::setSectionData(Section section, const QDateTime &at, bool fromCache)
{
    SectionState &state = m_sections[section];
    state.updatedAt = at;
    state.failure.reset();
    state.fromCache = fromCache;
    emit sectionChanged(section);
}

void DashboardModel::rowSucceeded(const Row &row, const QDateTime &at)
{
    // fromCache is never set for a row, so a row is stale only through its failure.
    SectionState &state = m_rows[row];
    state.updatedAt = at;
    state.failure.reset();
    emit rowChanged(row);
}

void DashboardModel::rowFailed(const Row &row, const services::Failure &failure)
{
    m_rows[row].failure = failure;
    emit rowChanged(row);
}

void DashboardModel::setRefreshing(bool refreshing)
{
    if (m_refreshing == refreshing)
        return;
    m_refreshing = refreshing;
    emit refreshingChanged(refreshing);
}

void DashboardModel::setPosition(Position position, const QString &problem)
{
    // Both values count: the same position with another reason is signalled. Leaving the reason
    // out clears the earlier one.
    if (m_position == position && m_positionProblem == problem)
        return;
    m_position = position;
    m_positionProblem = problem;
    emit positionChanged();
}

void DashboardModel::hold()
{
    // Only the outermost hold saves the earlier blocking state. A nested one would read back true,
    // and the model would stay silent after the last release.
    if (m_holds++ == 0)
        m_wasBlocked = blockSignals(true);
}

void DashboardModel::release()
{
    // With two holds the count goes 2, 1, 0, and only the step to 0 passes; a release without a
    // hold does nothing.
    if (m_holds == 0 || --m_holds > 0)
        return;
    // Must come before the signal, which would otherwise be blocked itself. Signals blocked
    // meanwhile are lost, not queued, so replaced() stands in for them all.
    blockSignals(m_wasBlocked);
    emit replaced();
}

} // namespace sorvel
