// SPDX-License-Identifier: GPL-3.0-or-later
#include "demo/DemoData.h"

#include "core/NumberText.h"

#include <QJsonDocument>

#include <numbers>

namespace sorvel::demo::detail {

// --- deterministic numbers ------------------------------------------------------------------

quint64 stableHash(const QByteArray &text)
{
    quint64 h = 14695981039346656037ULL;
    for (const char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ULL;
    }
    return h;
}

QByteArray dayKey(const QDate &day)
{
    return day.toString(QStringLiteral("yyyyMMdd")).toLatin1();
}

// --- places ---------------------------------------------------------------------------------

const Place kPlaces[] = {
    {37.5665, 126.9780, "서울특별시 중구 세종대로 110", "서울 중구 태평로1가 31", "서울특별시", "중구", "태평로1가", "1114010300", {"중구", "종로구", "용산구"}},
    {35.1796, 129.0756, "부산광역시 연제구 중앙대로 1001", "부산 연제구 연산동 1000", "부산광역시", "연제구", "연산동", "2647010200", {"연산동", "거제동", "온천동"}},
    {37.4563, 126.7052, "인천광역시 남동구 정각로 29", "인천 남동구 구월동 1138", "인천광역시", "남동구", "구월동", "2820010100", {"구월동", "간석동", "논현"}},
    {35.8714, 128.6014, "대구광역시 중구 공평로 88", "대구 중구 동인동1가 2-1", "대구광역시", "중구", "동인동1가", "2711010100", {"수창동", "대명동", "신암동"}},
    {36.3504, 127.3845, "대전광역시 서구 둔산로 100", "대전 서구 둔산동 1420", "대전광역시", "서구", "둔산동", "3017011200", {"둔산동", "월평동", "정림동"}},
    {35.1595, 126.8526, "광주광역시 서구 내방로 111", "광주 서구 치평동 1200", "광주광역시", "서구", "치평동", "2914011900", {"치평동", "농성동", "운암동"}},
    {35.5384, 129.3114, "울산광역시 남구 중앙로 201", "울산 남구 신정동 646-4", "울산광역시", "남구", "신정동", "3114010500", {"신정동", "삼산동", "야음동"}},
    {33.4996, 126.5312, "제주특별자치도 제주시 문연로 6", "제주특별자치도 제주시 연동 312-1", "제주특별자치도", "제주시", "연동", "5011012000", {"연동", "이도동", "노형로"}},
    {37.2636, 127.0286, "경기도 수원시 팔달구 효원로 1", "경기 수원시 팔달구 인계동 1111", "경기도", "수원시 팔달구", "인계동", "4111514100", {"인계동", "광교동", "신풍동"}},
    {37.8813, 127.7298, "강원특별자치도 춘천시 시청길 11", "강원특별자치도 춘천시 옥천동 50", "강원특별자치도", "춘천시", "옥천동", "5111010400", {"중앙로", "석사동", "근화동"}},
    {35.8242, 127.1480, "전북특별자치도 전주시 완산구 노송광장로 10", "전북특별자치도 전주시 완산구 서노송동 568-1", "전북특별자치도", "전주시 완산구", "서노송동", "5211110700", {"중앙동", "삼천동", "송천동"}},
    {36.6424, 127.4890, "충청북도 청주시 상당구 상당로 155", "충북 청주시 상당구 북문로3가 89", "충청북도", "청주시 상당구", "북문로3가", "4311111700", {"문화동", "사천동", "복대동"}},
    {36.0190, 129.3435, "경상북도 포항시 남구 시청로 1", "경북 포항시 남구 대잠동 966", "경상북도", "포항시 남구", "대잠동", "4711112200", {"대잠동", "장흥동", "대도동"}},
    {35.2280, 128.6811, "경상남도 창원시 의창구 중앙대로 151", "경남 창원시 의창구 용호동 1", "경상남도", "창원시 의창구", "용호동", "4812112400", {"용지동", "명서동", "사파동"}},
};

std::span<const Place> places()
{
    return kPlaces;
}

const Place &nearestPlace(double latitude, double longitude)
{
    const Place *best = &kPlaces[0];
    double bestDistance = 1e300;
    for (const Place &p : kPlaces) {
        const double dy = p.latitude - latitude;
        const double dx = (p.longitude - longitude) * std::cos(latitude * std::numbers::pi / 180.0);
        const double d = dx * dx + dy * dy;
        if (d < bestDistance) {
            bestDistance = d;
            best = &p;
        }
    }
    return *best;
}

// The query values of a request, decoded.
QUrlQuery queryOf(const Request &request)
{
    return QUrlQuery(QString::fromUtf8(request.query));
}

double queryDouble(const QUrlQuery &query, const char *name, double fallback)
{
    bool ok = false;
    const double value = query.queryItemValue(QString::fromLatin1(name)).toDouble(&ok);
    return ok ? value : fallback;
}

QByteArray seedOf(double latitude, double longitude, const QDate &day, const char *salt)
{
    return decimalText(std::round(latitude * 1e4) / 1e4).toLatin1() + '|' + decimalText(std::round(longitude * 1e4) / 1e4).toLatin1()
           + '|' + dayKey(day) + '|' + salt;
}


QByteArray jsonBytes(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace sorvel::demo::detail
