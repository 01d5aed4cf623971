// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ServiceConfig.h"
#include "services/Outcome.h"

#include "services/PortalEnvelope.h"

#include <functional>
#include <optional>

namespace sorvel {

// The recent hourly measurements of one AirKorea station (XML), one row per time of
// measurement. The envelope is strict; the rows are read by a tolerant reader in which a value
// that is not a number reads as 0 and is remembered as not measured.
class MsrstnAcctoRltmMesureDnsty
{
public:
    // The element names the row reader knows: ten envelope names, then the row's fields, then
    // what every row of today's service carries besides: a flag beside each pollutant (empty,
    // or why it was not measured) and, in version 1.3, the station and its province.
    enum class XMLKeys {
        response, header, body, resultCode, resultMsg, items, item, numOfRows, pageNo, totalCount,
        dataTime, mangName, so2Value, coValue, o3Value, no2Value, pm10Value, pm10Value24, pm25Value, pm25Value24,
        khaiValue, khaiGrade, so2Grade, coGrade, o3Grade, no2Grade, pm10Grade, pm25Grade, pm10Grade1h, pm25Grade1h,
        so2Flag, coFlag, o3Flag, no2Flag, pm10Flag, pm25Flag, stationName, sidoName,
    };
    static std::optional<XMLKeys> xmlKey(QStringView name);
    static QString xmlKeyName(XMLKeys key);

    struct MsrstnAcctoAttribute {
        QString dataTime;     // "yyyy-MM-dd kk:mm" in Korean time, midnight written 24:00
        QDateTime measuredAt; // dataTime read once, when the row is decoded; invalid when it does not fit
        QString mangName;
        double so2Value = 0.0;
        double coValue = 0.0;
        double o3Value = 0.0;
        double no2Value = 0.0;
        qint64 pm10Value = 0;
        qint64 pm10Value24 = 0;
        qint64 pm25Value = 0;
        qint64 pm25Value24 = 0;
        qint64 khaiValue = 0;
        qint64 khaiGrade = 0;
        qint64 so2Grade = 0;
        qint64 coGrade = 0;
        qint64 o3Grade = 0;
        qint64 no2Grade = 0;
        qint64 pm10Grade = 0;
        qint64 pm25Grade = 0;
        qint64 pm10Grade1h = 0;
        qint64 pm25Grade1h = 0;
        QString so2Flag, coFlag, o3Flag, no2Flag, pm10Flag, pm25Flag;
        QString stationName;
        QString sidoName;

        // Why the pollutant value of that key was not measured, as the service's flag says
        // ("통신장애", "점검및교정", "자료이상"); empty when it gave none.
        QString reason(XMLKeys valueKey) const;

        // Whether a value or grade was carried as a number. A pollutant value that was not:
        // its element was absent, or the service wrote "-" or nothing while the instrument was
        // down. The value itself reads 0.
        bool isMeasured(XMLKeys key) const;
        void setMeasured(XMLKeys key, bool measured);
        // Sets the hour's text and its moment together.
        void setDataTime(const QString &text);

    private:
        quint64 m_measured = 0; // one bit per XMLKeys value
    };
    using MsrstnAcctoHeader = portal::Header;
    using MsrstnAcctoBody = portal::Body<MsrstnAcctoAttribute>;
    using MsrstnAcctoResponse = portal::Response<MsrstnAcctoAttribute>;

    static void getMsrstnAcctoRltmMesureDnsty(const ServiceConfig &providers, const QString &stationName, services::Handler<MsrstnAcctoResponse> handler);

    static QString requestUrl(const ServiceConfig &providers, const QString &encodedStationName, const QString &serviceKey);
    static std::optional<MsrstnAcctoResponse> decodeReply(const QByteArray &body, QString *error = nullptr);
    // One row from its item element.
    static MsrstnAcctoAttribute deserialize(const xml::Element &item);
};

} // namespace sorvel
