// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ServiceConfig.h"
#include "services/Outcome.h"

#include "services/PortalEnvelope.h"

#include <QDateTime>

#include <functional>

namespace sorvel {

// The tap-water measurements (turbidity, residual chlorine, pH) of one K-water facility over
// a range of days (public data portal, JSON). The three measured values are read leniently.
class WaterQualityList
{
public:
    struct WaterQualityListItem {
        QString clUnit;
        double clVal = 0.0; // residual chlorine
        QString fcltyAddr;
        QString fcltyMngNm;
        qint64 fcltyMngNo = 0;
        QString liIndDivName;
        qint64 no = 0;
        qint64 occrrncDt = 0; // yyyyMMddHH as a number
        QString phUnit;
        double phVal = 0.0;
        QString tbUnit;
        double tbVal = 0.0; // turbidity
        // A value the service wrote as a word ("점검중", under inspection) is not a
        // measurement: the word is kept here and the value reads 0.
        QString clReason, phReason, tbReason;
    };
    using WaterQualityListHeader = portal::Header;
    using WaterQualityListBody = portal::Body<WaterQualityListItem>;
    using WaterQualityListResponse = portal::Response<WaterQualityListItem>;

    static void getWaterQualityList(const ServiceConfig &providers, const QDateTime &beginDate, const QDateTime &endDate, qint64 fcode,
                                    services::Handler<WaterQualityListResponse> handler);

    static QString requestUrl(const ServiceConfig &providers, const QDateTime &beginDate, const QDateTime &endDate, qint64 fcode,
                              const QString &serviceKey);
    static std::optional<WaterQualityListResponse> decodeReply(const QJsonValue &reply, QString *error = nullptr);
};

// A measured value as the water service sends it: a JSON number, a text that reads whole as a
// C-locale decimal, or else 0. A text that is a word, not a number nor "-", is put in *reason.
double lenientDecimal(const std::optional<QJsonValue> &value, QString *reason = nullptr);

} // namespace sorvel
