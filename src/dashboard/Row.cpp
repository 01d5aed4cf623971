// SPDX-License-Identifier: GPL-3.0-or-later
#include "dashboard/Row.h"

namespace sorvel {

Row Row::health(HealthRowId id)
{
    using rhythm::DataSet;
    switch (id) {
    case HealthRowId::FoodPoisoning:
    case HealthRowId::CommonCold: return Row{DataSet::HealthIndex, int(id)};
    case HealthRowId::UVIndex: return Row{DataSet::Uv, int(id)};
    case HealthRowId::OakPollen:
    case HealthRowId::PinePollen:
    case HealthRowId::WeedsPollen: break;
    }
    return Row{DataSet::Pollen, int(id)};
}

QString Row::name() const
{
    switch (set) {
    case rhythm::DataSet::AirForecast: return forecast::code(pollutant()).toLower() + QStringLiteral("Forecast");
    case rhythm::DataSet::HealthIndex:
    case rhythm::DataSet::Uv:
    case rhythm::DataSet::Pollen: return healthRow(healthId()).prefix;
    default: break;
    }
    const char *name = rhythm::rule(set).rowName;
    return name ? QString::fromLatin1(name) : QString();
}

QString Row::memoryKey() const
{
    switch (set) {
    case rhythm::DataSet::AirForecast: return rhythm::key(set) + QLatin1Char('.') + forecast::code(pollutant());
    case rhythm::DataSet::HealthIndex:
    case rhythm::DataSet::Uv:
    case rhythm::DataSet::Pollen: return rhythm::key(set) + QLatin1Char('.') + healthRow(healthId()).prefix;
    default: return rhythm::key(set);
    }
}

bool hasRows(rhythm::DataSet set)
{
    return rhythm::rule(set).rowName != nullptr;
}

const QList<Row> &allRows()
{
    static const QList<Row> rows = [] {
        QList<Row> out;
        for (const rhythm::Rule &rule : rhythm::table()) {
            if (!hasRows(rule.set))
                continue;
            if (rule.set == rhythm::DataSet::AirForecast) {
                for (const forecast::Pollutant pollutant : forecast::kPollutants)
                    out << Row::forecast(pollutant);
                continue;
            }
            bool parts = false;
            for (const HealthRowId id : kHealthRowIds) {
                if (Row::health(id).set == rule.set) {
                    out << Row::health(id);
                    parts = true;
                }
            }
            if (!parts)
                out << Row::of(rule.set);
        }
        return out;
    }();
    return rows;
}

QList<Row> rowsOf(rhythm::Panel panel)
{
    QList<Row> out;
    for (const Row &row : allRows()) {
        if (row.panel() == panel)
            out << row;
    }
    return out;
}

std::optional<Row> rowNamed(const QString &name)
{
    for (const Row &row : allRows()) {
        if (row.name() == name)
            return row;
    }
    return std::nullopt;
}

} // namespace sorvel
