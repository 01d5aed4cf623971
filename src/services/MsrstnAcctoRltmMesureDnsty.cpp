// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/MsrstnAcctoRltmMesureDnsty.h"

#include "core/DateText.h"
#include "core/UrlText.h"
#include "core/ServiceConfig.h"
#include "services/ServiceCall.h"

#include <QHash>

namespace sorvel {
namespace {

using Keys = MsrstnAcctoRltmMesureDnsty::XMLKeys;

constexpr const char *kKeyNames[] = {
    "response", "header", "body", "resultCode", "resultMsg", "items", "item", "numOfRows", "pageNo", "totalCount",
    "dataTime", "mangName", "so2Value", "coValue", "o3Value", "no2Value", "pm10Value", "pm10Value24", "pm25Value",
    "pm25Value24", "khaiValue", "khaiGrade", "so2Grade", "coGrade", "o3Grade", "no2Grade", "pm10Grade", "pm25Grade",
    "pm10Grade1h", "pm25Grade1h", "so2Flag", "coFlag", "o3Flag", "no2Flag", "pm10Flag", "pm25Flag", "stationName",
    "sidoName",
};

// Each flag and the value it speaks for.
constexpr std::pair<Keys, Keys> kFlags[] = {
    {Keys::so2Flag, Keys::so2Value}, {Keys::coFlag, Keys::coValue},     {Keys::o3Flag, Keys::o3Value},
    {Keys::no2Flag, Keys::no2Value}, {Keys::pm10Flag, Keys::pm10Value}, {Keys::pm25Flag, Keys::pm25Value},
};

template<class Row> auto flagField(Row &row, Keys flag) -> decltype(&row.so2Flag)
{
    switch (flag) {
    case Keys::so2Flag: return &row.so2Flag;
    case Keys::coFlag: return &row.coFlag;
    case Keys::o3Flag: return &row.o3Flag;
    case Keys::no2Flag: return &row.no2Flag;
    case Keys::pm10Flag: return &row.pm10Flag;
    case Keys::pm25Flag: return &row.pm25Flag;
    default: return nullptr;
    }
}

const QHash<QString, Keys> &keyTable()
{
    static const QHash<QString, Keys> table = [] {
        QHash<QString, Keys> t;
        for (int i = 0; i < int(std::size(kKeyNames)); ++i)
            t.insert(QString::fromLatin1(kKeyNames[i]), Keys(i));
        return t;
    }();
    return table;
}

} // namespace

std::optional<Keys> MsrstnAcctoRltmMesureDnsty::xmlKey(QStringView name)
{
    const auto &table = keyTable();
    const auto it = table.constFind(name.toString());
    if (it == table.constEnd())
        return std::nullopt;
    return *it;
}

QString MsrstnAcctoRltmMesureDnsty::xmlKeyName(XMLKeys key)
{
    return QString::fromLatin1(kKeyNames[int(key)]);
}

QString MsrstnAcctoRltmMesureDnsty::MsrstnAcctoAttribute::reason(XMLKeys valueKey) const
{
    for (const auto &[flag, value] : kFlags) {
        if (value == valueKey)
            return *flagField(*this, flag);
    }
    return {};
}

bool MsrstnAcctoRltmMesureDnsty::MsrstnAcctoAttribute::isMeasured(XMLKeys key) const
{
    return (m_measured & (quint64(1) << int(key))) != 0;
}

void MsrstnAcctoRltmMesureDnsty::MsrstnAcctoAttribute::setMeasured(XMLKeys key, bool measured)
{
    if (measured)
        m_measured |= quint64(1) << int(key);
    else
        m_measured &= ~(quint64(1) << int(key));
}

void MsrstnAcctoRltmMesureDnsty::MsrstnAcctoAttribute::setDataTime(const QString &text)
{
    dataTime = text;
    measuredAt = readDate(text, QStringLiteral("yyyy-MM-dd kk:mm")).value_or(QDateTime());
}

// An unknown child does not void the row: a later version of the service may add elements to
// every row, and dropping the row would show zeros as measurements. The line is still written,
// once for the row.
MsrstnAcctoRltmMesureDnsty::MsrstnAcctoAttribute MsrstnAcctoRltmMesureDnsty::deserialize(const xml::Element &item)
{
    MsrstnAcctoAttribute row;
    bool reportedUnknown = false;
    for (const xml::Element &child : item.children) {
        const auto key = xmlKey(child.name);
        if (!key) {
            if (!reportedUnknown) {
                SV_LOG_SITE(spdlog::level::err, __FILE__, __LINE__, "deserialize(_:)",
                            "[MsrstnAcctoRltmMesureDnsty] Error, Invaild XMLKeys Type.");
                reportedUnknown = true;
            }
            continue;
        }
        const auto decimal = [&](double &field) {
            const auto value = xml::readDecimal(child.text);
            field = value.value_or(0.0);
            row.setMeasured(*key, value.has_value());
        };
        const auto integer = [&](qint64 &field) {
            const auto value = xml::readInteger(child.text);
            field = value.value_or(0);
            row.setMeasured(*key, value.has_value());
        };
        switch (*key) {
        case Keys::response: case Keys::header: case Keys::body: case Keys::resultCode: case Keys::resultMsg:
        case Keys::items: case Keys::item: case Keys::numOfRows: case Keys::pageNo: case Keys::totalCount:
            break;
        case Keys::dataTime: row.setDataTime(child.text); break;
        case Keys::mangName: row.mangName = child.text; break;
        case Keys::so2Value: decimal(row.so2Value); break;
        case Keys::coValue: decimal(row.coValue); break;
        case Keys::o3Value: decimal(row.o3Value); break;
        case Keys::no2Value: decimal(row.no2Value); break;
        case Keys::pm10Value: integer(row.pm10Value); break;
        case Keys::pm10Value24: integer(row.pm10Value24); break;
        case Keys::pm25Value: integer(row.pm25Value); break;
        case Keys::pm25Value24: integer(row.pm25Value24); break;
        case Keys::khaiValue: integer(row.khaiValue); break;
        case Keys::khaiGrade: integer(row.khaiGrade); break;
        case Keys::so2Grade: integer(row.so2Grade); break;
        case Keys::coGrade: integer(row.coGrade); break;
        case Keys::o3Grade: integer(row.o3Grade); break;
        case Keys::no2Grade: integer(row.no2Grade); break;
        case Keys::pm10Grade: integer(row.pm10Grade); break;
        case Keys::pm25Grade: integer(row.pm25Grade); break;
        case Keys::pm10Grade1h: integer(row.pm10Grade1h); break;
        case Keys::pm25Grade1h: integer(row.pm25Grade1h); break;
        case Keys::so2Flag: case Keys::coFlag: case Keys::o3Flag: case Keys::no2Flag: case Keys::pm10Flag:
        case Keys::pm25Flag: *flagField(row, *key) = child.text.trimmed(); break;
        case Keys::stationName: row.stationName = child.text; break;
        case Keys::sidoName: row.sidoName = child.text; break;
        }
    }
    // A flag with a reason marks its value as not measured, whatever number stands beside it.
    for (const auto &[flag, value] : kFlags) {
        if (!flagField(row, flag)->isEmpty())
            row.setMeasured(value, false);
    }
    return row;
}

QString MsrstnAcctoRltmMesureDnsty::requestUrl(const ServiceConfig &providers, const QString &encodedStationName, const QString &serviceKey)
{
    return providers.airKoreaBaseUrl
           + QStringLiteral("/ArpltnInforInqireSvc/getMsrstnAcctoRltmMesureDnsty") + QStringLiteral("?serviceKey=")
           + serviceKey + QStringLiteral("&numOfRows=100&pageNo=1") + QStringLiteral("&stationName=")
           + encodedStationName + QStringLiteral("&dataTerm=DAILY&ver=1.3");
}

std::optional<MsrstnAcctoRltmMesureDnsty::MsrstnAcctoResponse> MsrstnAcctoRltmMesureDnsty::decodeReply(const QByteArray &body, QString *error)
{
    return portal::decodeXml<MsrstnAcctoAttribute>(body, [](const xml::Element &element, MsrstnAcctoAttribute &row) {
        row = deserialize(element);
        return true;
    }, error, 100); // the rows asked: a day's hours
}

void MsrstnAcctoRltmMesureDnsty::getMsrstnAcctoRltmMesureDnsty(const ServiceConfig &providers, const QString &stationName,
                                                               services::Handler<MsrstnAcctoResponse> handler)
{
    static constexpr services::CallSite site{__FILE__, __LINE__, "getMsrstnAcctoRltmMesureDnsty(stationName:handler:)", "MsrstnAcctoRltmMesureDnsty", services::Service::AirKoreaRealtime};
    static constexpr services::LogLines lines{
        "[MsrstnAcctoRltmMesureDnsty] Error, Colud't Receive MsrstnAcctoRltmMesureDnsty API.", spdlog::level::err,
        "[MsrstnAcctoRltmMesureDnsty] Error, Could't XML Decode.", nullptr};
    // The name comes from another reply: encoded as one query value, so that whatever it holds
    // ('&', '=', '+', '#', '?') it can never add or change a query piece.
    const auto encoded = encodeQueryValue(stationName);
    if (!encoded) {
        return services::failNow(
            handler,
            services::writeFailure(site, spdlog::level::err, "[MsrstnAcctoRltmMesureDnsty] Error, Could't Encoded URL Parameters.",
                                   services::Failure::Kind::Decoding, QStringLiteral("the station name cannot be encoded")));
    }
    const auto key = services::requirePortalKey(site, providers);
    if (!key)
        return services::failNow(handler, key.failure());
    services::fetch<MsrstnAcctoResponse>(
        site, lines, requestUrl(providers, *encoded, *key), {}, net::BodyKind::Bytes,
        [](const net::Response &response, QString *error) { return decodeReply(response.bytes, error); }, std::move(handler));
}

} // namespace sorvel
