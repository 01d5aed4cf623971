// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ServiceConfig.h"
#include "services/Outcome.h"

#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace sorvel {

// One day's measurements of one heavy metal at the eleven regional stations (public data
// portal, MetalMeasuringResultService, JSON). A day can span several pages of 100 rows; the
// client reads totalCount and fetches the rest, so the handler always gets the whole day.
class MetalMeasuring
{
public:
    // The regional stations; the raw value is the service's STATIONCODE. Codes 9 to 11 were
    // added by the service after the first eight.
    enum class MeasuringStation {
        SeoulMetropolitan = 1,
        Baengnyeongdo = 2,
        JeollaDoProvince = 3,
        ChungcheongDoProvince = 4,
        JejuDoProvince = 5,
        GyeongsangProvinces = 6,
        GyeonggiDoProvince = 7,
        ChungcheongnamDoProvince = 8,
        JeonbukProvince = 9,
        GangwonProvince = 10,
        ChungbukProvince = 11,
    };
    static constexpr std::array<MeasuringStation, 11> allCases{
        MeasuringStation::SeoulMetropolitan,     MeasuringStation::Baengnyeongdo,
        MeasuringStation::JeollaDoProvince,      MeasuringStation::ChungcheongDoProvince,
        MeasuringStation::JejuDoProvince,        MeasuringStation::GyeongsangProvinces,
        MeasuringStation::GyeonggiDoProvince,    MeasuringStation::ChungcheongnamDoProvince,
        MeasuringStation::JeonbukProvince,       MeasuringStation::GangwonProvince,
        MeasuringStation::ChungbukProvince,
    };
    // No station outside 1 to 11.
    static std::optional<MeasuringStation> station(qint64 rawValue);
    static constexpr int rawValue(MeasuringStation station) { return int(station); }

    struct MetalMeasuringHeader {
        QString code;
        QString message;
    };
    struct MetalMeasuringItem {
        QString sDate;      // "SDATE", yyyyMMddkkmmSS in the user's time zone
        QDateTime measuredAt; // sDate read once, when the row is decoded; invalid when it does not fit
        qint64 stationCode = 0;
        QString itemCode;
        QString timeCode;
        double value = 0.0; // ng/㎥

        // Sets the text and its moment together.
        void setSDate(const QString &text);
    };
    struct MetalMeasuringService {
        MetalMeasuringHeader header;
        QList<MetalMeasuringItem> item;
        qint64 numOfRows = 0;
        qint64 pageNo = 0;
        qint64 totalCount = 0;
        std::optional<qint64> rows;
    };
    struct MetalMeasuringResponse {
        MetalMeasuringService metalService;
    };

    // The metal asked for, by its item code: lead (90303), what the dashboard shows; 90319, a code
    // the service also knows, for which no metal is named and which nothing asks for.
    enum class Metal { Lead, Code90319 };
    // The day that contains `date` in the user's time zone.
    // The first page is asked for as always; when totalCount says there is more, the later pages
    // follow side by side (only pageNo changes) and the handler gets one record with the
    // items of every page, after one success line. A page that fails ends the call with that
    // page's error line and its failure: never half a day as the whole day.
    static void measuringMetalAir(const ServiceConfig &providers, const QDateTime &date, Metal metal, services::Handler<MetalMeasuringResponse> handler);

    static QString requestUrl(const ServiceConfig &providers, const QDateTime &date, Metal metal, const QString &serviceKey, int pageNo = 1);
    // Rows asked for per page, and the most pages one day may take (a reply claiming more is
    // refused as not fitting).
    static constexpr int kRowsPerPage = 100;
    static constexpr int kMaxPages = 20;
    static std::optional<MetalMeasuringResponse> decodeReply(const QJsonValue &reply, QString *error = nullptr);
};

// Seconds since 1970 (UTC, fractions kept) of a measurement time written "yyyyMMddkkmmSS" in
// the user's time zone; 0 and an error line when the text does not fit the whole pattern.
double measuredSeconds(const QString &dateStr);
// The same for a decoded row, from the moment read when it was decoded.
double measuredSeconds(const MetalMeasuring::MetalMeasuringItem &item);

} // namespace sorvel
