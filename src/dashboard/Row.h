// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dashboard/HealthRows.h"
#include "dashboard/RequestRhythm.h"
#include "services/AirForecast.h"

#include <QList>
#include <QString>

#include <optional>

namespace sorvel {

// A part of a section with its own age and failure: a data set of the rhythm table that has
// rows, and for the two that have several, which one (the pollutant of a daily forecast line,
// the index of a health row). Its name ("pm10Forecast", "weatherNowcast", "uvIndex") is what
// the JSON snapshot and the cache say.
struct Row {
    rhythm::DataSet set = rhythm::DataSet::Warnings;
    int part = 0; // forecast::Pollutant of AirForecast, HealthRowId of the health data sets

    static Row of(rhythm::DataSet set) { return Row{set, 0}; }
    static Row forecast(forecast::Pollutant pollutant) { return Row{rhythm::DataSet::AirForecast, int(pollutant)}; }
    static Row health(HealthRowId id);

    QString name() const;
    // The row's received time in the request memory: the data set's name, with the part for a
    // data set of several ("airForecast.PM10", "health.foodPoisoning").
    QString memoryKey() const;
    rhythm::Panel panel() const { return rhythm::rule(set).panel; }
    forecast::Pollutant pollutant() const { return forecast::Pollutant(part); }
    HealthRowId healthId() const { return HealthRowId(part); }

    friend bool operator==(const Row &, const Row &) = default;
};

inline size_t qHash(const Row &row, size_t seed = 0)
{
    return ::qHash(int(row.set) * 64 + row.part, seed);
}

// Every row, in the order of the rhythm table.
const QList<Row> &allRows();
// The rows a panel shows, in that order.
QList<Row> rowsOf(rhythm::Panel panel);
// The row of a name, or nothing for one no row has.
std::optional<Row> rowNamed(const QString &name);
// Whether the data set is shown in rows (a row of its own or one per part).
bool hasRows(rhythm::DataSet set);

} // namespace sorvel
