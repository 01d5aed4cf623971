// SPDX-License-Identifier: GPL-3.0-or-later
#include "dashboard/StatusTexts.h"

#include "core/Clock.h"

#include "core/DateText.h"
#include "core/UrlText.h"

#include <QCoreApplication>
#include <algorithm>

namespace sorvel::status {

// Builds the short translated texts about the dashboard's state from the model and the failures
// passed in, and keeps nothing between calls. The status line takes its time from lastUpdate, and
// it shares ageText with the section line. Both get the present moment from the caller, so one
// moment can serve several texts. An empty string from the status line, the section line or the
// key notice means that there is nothing to say.
QDateTime lastUpdate(const DashboardModel &model)
{
    QDateTime newest;
    for (const Section name : kSections) {
        const QDateTime at = model.section(name).updatedAt;
        // Sections without a valid time are skipped, so the result is invalid only when no section
        // has one.
        if (at.isValid() && (!newest.isValid() || at > newest))
            newest = at;
    }
    return newest;
}

QString unknownPosition()
{
    return QCoreApplication::translate("StatusTexts", "위치를 알 수 없습니다");
}

QString noForecastRegion()
{
    return QCoreApplication::translate("StatusTexts", "예보 권역을 알 수 없습니다 (주소가 없거나 대한민국 밖입니다. 설정에서 고를 수 있습니다)");
}

QString noForecastYet()
{
    return QCoreApplication::translate("StatusTexts", "오늘부터의 미세먼지 예보가 아직 없습니다");
}

QString outsideKoreaWarning()
{
    return QCoreApplication::translate("StatusTexts", "⚠ 대한민국 밖의 위치입니다. 정보는 대한민국 안에서만 제공됩니다.");
}

QString outsideKorea()
{
    return QCoreApplication::translate("StatusTexts", "고정 위치가 대한민국 밖입니다. 정보는 대한민국 안에서만 제공됩니다.");
}


QString ageText(const QDateTime &at, const QDateTime &now)
{
    // Whole units are rounded down: 3599 seconds give 59 minutes, 7199 give 1 hour. A time ahead
    // of now gives a negative count and falls into the first case, "just now".
    const qint64 seconds = at.secsTo(now);
    if (seconds < 60)
        return QCoreApplication::translate("StatusTexts", "방금");
    if (seconds < 3600)
        return QCoreApplication::translate("StatusTexts", "%1분 전").arg(seconds / 60);
    if (seconds < 86400)
        return QCoreApplication::translate("StatusTexts", "%1시간 전").arg(seconds / 3600);
    return QCoreApplication::translate("StatusTexts", "%1일 전").arg(seconds / 86400);
}

QString statusLine(const DashboardModel &model, const QDateTime &now)
{
    // A running refresh hides the time and age of the last update, even when there is one.
    if (model.isRefreshing())
        return QCoreApplication::translate("StatusTexts", "갱신 중…");
    const QDateTime last = status::lastUpdate(model);
    if (!last.isValid())
        return {};
    // Seoul's time, as every time shown; named so when the desktop keeps another zone.
    const QString time = formatDate(last, QStringLiteral("HH:mm")) + (Clock::desktopZoneDiffers() ? QStringLiteral(" KST") : QString());
    //: The time of the last update, then how long ago: "04:51 갱신 · 방금" (Updated 04:51 · just now).
    QString line = QCoreApplication::translate("StatusTexts", "%1 갱신 · %2").arg(time, ageText(last, now));
    // One section from the cache is enough for the mark, and the break keeps it from being added
    // twice.
    for (const Section name : kSections) {
        if (model.section(name).fromCache) {
            line += QCoreApplication::translate("StatusTexts", " · 저장된 자료");
            break;
        }
    }
    return line;
}

QString sectionLine(const DashboardModel::SectionState &state, const QDateTime &now)
{
    if (!state.failure)
        return {};
    // A reason stored with the failure comes first; reasonFor supplies the text only when that is
    // empty.
    const QString reason = state.failure->reason.isEmpty() ? services::reasonFor(*state.failure) : state.failure->reason;
    // Without an earlier update there is no old data to give an age for, so the reason stands
    // alone.
    if (!state.updatedAt.isValid())
        return reason;
    //: After an age ("2시간 전"): data that old, e.g. "· 2 h old".
    return reason + QStringLiteral(" · ") + ageText(state.updatedAt, now) + QCoreApplication::translate("StatusTexts", " 자료");
}

QString missingKeyNotice(const QList<services::Failure> &failures)
{
    // In the order the settings list the keys.
    static const std::pair<const char *, const char *> providers[] = {
        {"portal_service_key", QT_TRANSLATE_NOOP("StatusTexts", "공공데이터포털")},
        {"kakao_rest_key", QT_TRANSLATE_NOOP("StatusTexts", "카카오")},
        {"openweather_appid", "OpenWeatherMap"},
    };
    QStringList missing;
    for (const auto &[setting, name] : providers) {
        // Several failures may name the same key; asking once for each provider lists it once. The
        // setting is captured under a new name because a plain capture of a structured binding is
        // not allowed before C++20.
        const bool named = std::any_of(failures.begin(), failures.end(), [setting = setting](const services::Failure &f) {
            return f.kind == services::Failure::Kind::MissingKey && f.detail == QLatin1String(setting);
        });
        if (named)
            missing << QCoreApplication::translate("StatusTexts", name);
    }
    if (missing.isEmpty())
        return {};
    return QCoreApplication::translate("StatusTexts", "서비스 키 없음: %1 (설정에서 입력)").arg(missing.join(QStringLiteral(", ")));
}

} // namespace sorvel::status
