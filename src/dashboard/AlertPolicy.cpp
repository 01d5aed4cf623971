#include "dashboard/AlertPolicy.h"

#include "dashboard/AirSummary.h"
#include "dashboard/HealthRows.h"
#include "dashboard/Levels.h"

namespace sorvel {

namespace {

QString captionOf(const QString &key)
{
    if (key == QLatin1String("pm10"))
        return QStringLiteral("미세먼지 (PM10)");
    if (key == QLatin1String("pm25"))
        return QStringLiteral("초미세먼지 (PM2.5)");
    for (const HealthRow &row : healthRows()) {
        if (row.prefix == key)
            return row.caption;
    }
    return key;
}

QString levelText(const QString &key, int level)
{
    if (key == QLatin1String("pm10") || key == QLatin1String("pm25"))
        return sections::gradeName(level);
    for (const HealthRow &row : healthRows()) {
        if (row.prefix == key)
            return row.levelNames().value(level);
    }
    return {};
}

QString adviceFor(const QString &key)
{
    if (key == QLatin1String("pm10") || key == QLatin1String("pm25"))
        return QStringLiteral("바깥 활동을 줄이고, 나갈 때는 보건용 마스크를 쓰세요.");
    if (key == QLatin1String("uvIndex"))
        return QStringLiteral("한낮에는 그늘에 머물고, 모자와 자외선 차단제를 챙기세요.");
    return QStringLiteral("알레르기가 있다면 창문을 닫고, 나갈 때는 마스크를 쓰세요.");
}

} // namespace

QList<AlertPolicy::Alert> AlertPolicy::evaluate(const QList<Reading> &readings, const QDateTime &now, bool dashboardOpen)
{
    QList<Alert> alerts;
    for (const Reading &reading : readings) {
        State &state = m_states[reading.key];
        const bool rose = reading.level >= reading.threshold && reading.level > state.lastLevel;
        state.lastLevel = reading.level;
        if (!rose || dashboardOpen)
            continue; // seen on the open dashboard: not told later either
        const bool quiet = state.toldAt.isValid() && state.toldAt.secsTo(now) < kQuietSeconds && state.toldAt <= now;
        if (quiet && reading.level <= state.toldLevel)
            continue;
        state.toldLevel = reading.level;
        state.toldAt = now;
        const QString caption = captionOf(reading.key);
        const QString level = levelText(reading.key, reading.level);
        const bool today = reading.key != QLatin1String("pm10") && reading.key != QLatin1String("pm25");
        alerts.append({reading.key, reading.level,
                       caption + (today ? QStringLiteral(" 오늘 ") : QStringLiteral(" ")) + level,
                       adviceFor(reading.key)});
    }
    return alerts;
}

int AlertPolicy::healthLevel(const QString &text)
{
    // The UV scale's steps, whose first four the pollens share.
    return healthRow(HealthRowId::UVIndex).stepOf(text);
}

QList<AlertPolicy::Reading> AlertPolicy::readings(const DashboardModel &model, const sections::AirSummary &air)
{
    QList<Reading> out;
    if (air.pm10Grade > 0)
        out.append({QStringLiteral("pm10"), int(air.pm10Grade), 3});
    if (air.pm25Grade > 0)
        out.append({QStringLiteral("pm25"), int(air.pm25Grade), 3});
    for (const HealthRow &row : healthRows()) {
        if (!row.live)
            continue;
        const auto today = model.label(row.outlet(HealthDay::Today, HealthPart::Text));
        // A row hidden (in the settings, or out of season) or whose last attempt failed says
        // nothing new.
        if (today.hidden || !today.text || model.row(row.prefix).failure)
            continue;
        if (const int level = row.stepOf(*today.text); level >= 0)
            out.append({row.prefix, level, 3});
    }
    return out;
}

} // namespace sorvel
