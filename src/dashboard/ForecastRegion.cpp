// SPDX-License-Identifier: GPL-3.0-or-later
#include "dashboard/ForecastRegion.h"

#include <QCoreApplication>

#include <utility>

namespace sorvel::outlook {
namespace {

struct Province {
    const char *prefix;   // how the address's province begins
    const char *daily;    // its daily region (the north or west part where it is split)
    const char *district; // the advisories' name
};

// Gyeonggi and Gangwon are forecast in two parts each; every other province is one region.
constexpr Province kProvinces[] = {
    {"서울", "서울", "서울"},     {"인천", "인천", "인천"},     {"경기", "경기남부", "경기"}, {"강원", "영서", "강원"},
    {"대전", "대전", "대전"},     {"세종", "세종", "세종"},     {"충청남", "충남", "충남"},   {"충남", "충남", "충남"},
    {"충청북", "충북", "충북"},   {"충북", "충북", "충북"},     {"광주", "광주", "광주"},     {"전라북", "전북", "전북"},
    {"전북", "전북", "전북"},     {"전라남", "전남", "전남"},   {"전남", "전남", "전남"},     {"부산", "부산", "부산"},
    {"대구", "대구", "대구"},     {"울산", "울산", "울산"},     {"경상북", "경북", "경북"},   {"경북", "경북", "경북"},
    {"경상남", "경남", "경남"},   {"경남", "경남", "경남"},     {"제주", "제주", "제주"},
};

// The cities and counties of northern Gyeonggi, and of Gangwon east of the mountains (영동).
constexpr const char *kGyeonggiNorth[] = {"고양", "파주", "의정부", "양주", "동두천", "포천", "연천", "남양주", "구리", "가평"};
constexpr const char *kGangwonEast[] = {"강릉", "동해", "속초", "삼척", "태백", "고성", "양양"};

template<std::size_t N> bool startsWithAny(const QString &city, const char *const (&names)[N])
{
    for (const char *name : names) {
        if (city.startsWith(QString::fromUtf8(name)))
            return true;
    }
    return false;
}

ForecastRegion withWeekly(QString daily, QString district)
{
    const QString weekly = daily == QStringLiteral("영서") || daily == QStringLiteral("영동") ? QStringLiteral("강원") + daily : daily;
    return {daily, weekly, district};
}

} // namespace

std::optional<ForecastRegion> forecastRegion(const QString &province, const QString &city)
{
    const QString p = province.trimmed(), c = city.trimmed();
    if (p.isEmpty())
        return std::nullopt;
    for (const Province &entry : kProvinces) {
        if (!p.startsWith(QString::fromUtf8(entry.prefix)))
            continue;
        QString daily = QString::fromUtf8(entry.daily);
        if (daily == QStringLiteral("경기남부") && startsWithAny(c, kGyeonggiNorth))
            daily = QStringLiteral("경기북부");
        if (daily == QStringLiteral("영서") && startsWithAny(c, kGangwonEast))
            daily = QStringLiteral("영동");
        return withWeekly(daily, QString::fromUtf8(entry.district));
    }
    return std::nullopt;
}

const QStringList &forecastRegionNames()
{
    static const QStringList names{QStringLiteral("서울"), QStringLiteral("인천"), QStringLiteral("경기북부"), QStringLiteral("경기남부"),
                                   QStringLiteral("영서"), QStringLiteral("영동"), QStringLiteral("대전"),     QStringLiteral("세종"),
                                   QStringLiteral("충남"), QStringLiteral("충북"), QStringLiteral("광주"),     QStringLiteral("전북"),
                                   QStringLiteral("전남"), QStringLiteral("부산"), QStringLiteral("대구"),     QStringLiteral("울산"),
                                   QStringLiteral("경북"), QStringLiteral("경남"), QStringLiteral("제주")};
    return names;
}

QString regionText(const QString &name)
{
    // The regions' and provinces' names the services use, in the reader's language; any other
    // (a provider's new name) as given.
    static const std::pair<const char *, const char *> names[] = {
        {"서울", QT_TRANSLATE_NOOP("ForecastRegion", "서울")},         {"인천", QT_TRANSLATE_NOOP("ForecastRegion", "인천")},
        {"경기", QT_TRANSLATE_NOOP("ForecastRegion", "경기")},         {"경기북부", QT_TRANSLATE_NOOP("ForecastRegion", "경기북부")},
        {"경기남부", QT_TRANSLATE_NOOP("ForecastRegion", "경기남부")}, {"강원", QT_TRANSLATE_NOOP("ForecastRegion", "강원")},
        {"영서", QT_TRANSLATE_NOOP("ForecastRegion", "영서")},         {"영동", QT_TRANSLATE_NOOP("ForecastRegion", "영동")},
        {"강원영서", QT_TRANSLATE_NOOP("ForecastRegion", "영서")},     {"강원영동", QT_TRANSLATE_NOOP("ForecastRegion", "영동")},
        {"대전", QT_TRANSLATE_NOOP("ForecastRegion", "대전")},         {"세종", QT_TRANSLATE_NOOP("ForecastRegion", "세종")},
        {"충남", QT_TRANSLATE_NOOP("ForecastRegion", "충남")},         {"충북", QT_TRANSLATE_NOOP("ForecastRegion", "충북")},
        {"광주", QT_TRANSLATE_NOOP("ForecastRegion", "광주")},         {"전북", QT_TRANSLATE_NOOP("ForecastRegion", "전북")},
        {"전남", QT_TRANSLATE_NOOP("ForecastRegion", "전남")},         {"부산", QT_TRANSLATE_NOOP("ForecastRegion", "부산")},
        {"대구", QT_TRANSLATE_NOOP("ForecastRegion", "대구")},         {"울산", QT_TRANSLATE_NOOP("ForecastRegion", "울산")},
        {"경북", QT_TRANSLATE_NOOP("ForecastRegion", "경북")},         {"경남", QT_TRANSLATE_NOOP("ForecastRegion", "경남")},
        {"제주", QT_TRANSLATE_NOOP("ForecastRegion", "제주")},
    };
    const QString trimmed = name.trimmed();
    for (const auto &[korean, shown] : names) {
        if (trimmed == QString::fromUtf8(korean))
            return QCoreApplication::translate("ForecastRegion", shown);
    }
    return trimmed;
}

std::optional<ForecastRegion> forecastRegionNamed(const QString &daily)
{
    if (!forecastRegionNames().contains(daily))
        return std::nullopt;
    QString district = daily;
    if (daily.startsWith(QStringLiteral("경기")))
        district = QStringLiteral("경기");
    else if (daily == QStringLiteral("영서") || daily == QStringLiteral("영동"))
        district = QStringLiteral("강원");
    return withWeekly(daily, district);
}

} // namespace sorvel::outlook
