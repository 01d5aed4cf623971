// SPDX-License-Identifier: GPL-3.0-or-later
#include "dashboard/AirTableModel.h"

#include "dashboard/ProviderWords.h"

#include <QCoreApplication>

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/UrlText.h"
#include "core/Log.h"
#include "core/NumberText.h"

namespace sorvel {
namespace {

using Keys = MsrstnAcctoRltmMesureDnsty::XMLKeys;

const QString kDustUnit = QStringLiteral(" \u338D/\u33A5"); // " ㎍/㎥"
const QString kPpm = QStringLiteral(" ppm");

} // namespace


AirTableModel::AirTableModel(QObject *parent)
    : ItemTableModel({QStringLiteral("COL_MEASURE_DATE"), QStringLiteral("COL_MEASURE_DUST"),
                       QStringLiteral("COL_MEASURE_MICRO_DUST"), QStringLiteral("COL_SO2"), QStringLiteral("COL_CO"),
                       QStringLiteral("COL_O3"), QStringLiteral("COL_NO2"), QStringLiteral("COL_KHAI")},
                      //: Short column titles of the air table (narrow columns): the hour measured, PM10, PM2.5, SO2, CO, O3, NO2, and the integrated index (Korea's CAI).
                      {QCoreApplication::translate("AirTableModel", "측정시간"), QCoreApplication::translate("AirTableModel", "미세먼지"), QCoreApplication::translate("AirTableModel", "초미세먼지"),
                       QCoreApplication::translate("AirTableModel", "아황산가스"), QCoreApplication::translate("AirTableModel", "일산화탄소"), QCoreApplication::translate("AirTableModel", "오존"),
                       QCoreApplication::translate("AirTableModel", "이산화질소"), QCoreApplication::translate("AirTableModel", "통합지수")}, parent)
{
    //: The air table's column titles spelled out (a tooltip over each title).
    setHeaderToolTips({QCoreApplication::translate("AirTableModel", "측정 시각"), QCoreApplication::translate("AirTableModel", "미세먼지 (PM10)"),
                       QCoreApplication::translate("AirTableModel", "초미세먼지 (PM2.5)"), QCoreApplication::translate("AirTableModel", "아황산가스 (SO₂)"),
                       QCoreApplication::translate("AirTableModel", "일산화탄소 (CO)"), QCoreApplication::translate("AirTableModel", "오존 (O₃)"),
                       QCoreApplication::translate("AirTableModel", "이산화질소 (NO₂)"),
                       QCoreApplication::translate("AirTableModel", "통합대기환경지수 (CAI, Comprehensive Air-quality Index)")});
}

DotImage AirTableModel::getMeasureGradeImage(qint64 grade)
{
    switch (grade) {
    case 0:
    case 1: return StatusDot::Available;
    case 2: return StatusDot::None;
    case 3: return StatusDot::PartiallyAvailable;
    case 4: return StatusDot::Unavailable;
    default: return std::nullopt;
    }
}

QString AirTableModel::transformDateFormat(const QString &date)
{
    Item item;
    item.setDataTime(date);
    return transformDateFormat(item.measuredAt);
}

QString AirTableModel::transformDateFormat(const QDateTime &moment)
{
    if (!moment.isValid()) {
        SV_ERROR("[DustMeasuringDelegate] Error, Could't formatted Date.");
        return QString();
    }
    return formatDate(moment, QStringLiteral("MM-dd HH:mm"));
}

QList<QPointF> AirTableModel::getTodayMeasureValues(bool isPM10) const
{
    const QDate today = Clock::today();
    const Keys key = isPM10 ? Keys::pm10Value : Keys::pm25Value;
    QList<QPointF> points;
    for (const Item &item : m_items) {
        // An hour that could not be read stands for the current moment.
        const QDateTime moment = item.measuredAt.isValid() ? item.measuredAt : Clock::now();
        if (moment.toTimeZone(Clock::seoulZone()).date() != today || !item.isMeasured(key))
            continue;
        points.append(QPointF(double(moment.toMSecsSinceEpoch()) / 1000.0,
                              double(isPM10 ? item.pm10Value : item.pm25Value)));
    }
    std::reverse(points.begin(), points.end());
    return points;
}

// A value the service reported as not measured shows "-" and no dot, never a clean zero.
Cell AirTableModel::makeCell(int column, int row) const
{
    const Item &item = m_items.at(row);
    const auto pollutant = [&item](Keys key, const QString &text, qint64 grade) {
        if (!item.isMeasured(key))
            return Cell{QStringLiteral("-"), true, std::nullopt, true, words::providerWordText(item.reason(key))};
        return Cell{text, true, getMeasureGradeImage(grade)};
    };
    switch (Column(column)) {
    case MeasureDate:
        return Cell{transformDateFormat(item.measuredAt), false, std::nullopt};
    case MeasureDust:
        return pollutant(Keys::pm10Value, QString::number(item.pm10Value) + kDustUnit, item.pm10Grade);
    case MeasureMicroDust:
        return pollutant(Keys::pm25Value, QString::number(item.pm25Value) + kDustUnit, item.pm25Grade);
    case SO2:
        return pollutant(Keys::so2Value, decimalText(item.so2Value) + kPpm, item.so2Grade);
    case CO:
        return pollutant(Keys::coValue, decimalText(item.coValue) + kPpm, item.coGrade);
    case O3:
        return pollutant(Keys::o3Value, decimalText(item.o3Value) + kPpm, item.o3Grade);
    case NO2:
        return pollutant(Keys::no2Value, decimalText(item.no2Value) + kPpm, item.no2Grade);
    case Khai: {
        // The integrated index (통합대기환경지수) has no unit; a grade outside 1 to 4 has no dot.
        if (!item.isMeasured(Keys::khaiValue))
            return Cell{QStringLiteral("-"), true, std::nullopt};
        const bool graded = item.khaiGrade >= 1 && item.khaiGrade <= 4;
        return Cell{QString::number(item.khaiValue), true, graded ? getMeasureGradeImage(item.khaiGrade) : std::nullopt};
    }
    }
    return {};
}

void AirTableModel::reportUnknownColumn() const
{
    SV_ERROR("[DustMeasuringDelegate] Error, Invaild ColumnIdentifier Type.");
}

} // namespace sorvel
