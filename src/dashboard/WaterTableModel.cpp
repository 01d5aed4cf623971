// SPDX-License-Identifier: GPL-3.0-or-later
#include "dashboard/WaterTableModel.h"

#include "dashboard/ProviderWords.h"

#include <QCoreApplication>

#include "core/DateText.h"
#include "core/UrlText.h"
#include "core/Log.h"
#include "core/NumberText.h"

namespace sorvel {


WaterTableModel::WaterTableModel(QObject *parent)
    : ItemTableModel({QStringLiteral("COL_WATER_DATE"), QStringLiteral("COL_WATER_TYPE"),
                       QStringLiteral("COL_WATER_FACT_NAME"), QStringLiteral("COL_WATER_NTU"),
                       QStringLiteral("COL_WATER_CL"), QStringLiteral("COL_WATER_PH")},
                      {QCoreApplication::translate("WaterTableModel", "측정시간"), QCoreApplication::translate("WaterTableModel", "구분"), QCoreApplication::translate("WaterTableModel", "시설명"),
                       QCoreApplication::translate("WaterTableModel", "탁도"), QCoreApplication::translate("WaterTableModel", "잔류염소"), QCoreApplication::translate("WaterTableModel", "수소이온농도")}, parent)
{
}

DotImage WaterTableModel::getWaterLimitImage(int columnType, double value)
{
    double limit = 0.0;
    switch (columnType) {
    case WaterNtu: limit = 0.5; break;
    case WaterCl: limit = 4.0; break;
    case WaterPh: limit = 8.5; break;
    default: return std::nullopt;
    }
    return value >= limit ? StatusDot::Unavailable : StatusDot::Available;
}

Cell WaterTableModel::makeCell(int column, int row) const
{
    const Item &item = m_items.at(row);
    const auto value = [column](double v, const QString &unit, const QString &reason) {
        // A word in place of the number ("점검중") is no measurement: "-", no dot, the word.
        if (!reason.isEmpty())
            return Cell{QStringLiteral("-"), true, std::nullopt, true, words::providerWordText(reason)};
        // pH has no unit: its column says what it is ("7.2", not "7.2 pH").
        const QString shownUnit = unit.trimmed().compare(QLatin1String("pH"), Qt::CaseInsensitive) == 0 ? QString() : unit.trimmed();
        return Cell{shownUnit.isEmpty() ? measuredText(v) : measuredText(v) + QLatin1Char(' ') + shownUnit, true, getWaterLimitImage(column, v)};
    };
    switch (Column(column)) {
    case WaterDate:
        return Cell{transformDateStringToDateString(QString::number(item.occrrncDt), QStringLiteral("kk:mm")), false,
                    std::nullopt};
    case WaterType: return Cell{words::providerWordText(item.liIndDivName), false, std::nullopt};
    case WaterFactName: return Cell{item.fcltyMngNm, false, std::nullopt};
    case WaterNtu: return value(item.tbVal, item.tbUnit, item.tbReason);
    case WaterCl: return value(item.clVal, item.clUnit, item.clReason);
    case WaterPh: return value(item.phVal, item.phUnit, item.phReason);
    }
    return {};
}

void WaterTableModel::reportUnknownColumn() const
{
    SV_ERROR("[WaterMeasuringDelegate] Error, Invaild ColumnIdentifier Type.");
}

} // namespace sorvel
