#pragma once

// Shared by the files of Dashboard's refresh (Dashboard.cpp and the Dashboard*.cpp of each
// domain): the section names and the log helper of its lines.

#include "core/Log.h"

#include <QString>

#include <source_location>

namespace sorvel::steps {

inline const QString kAddress = QStringLiteral("address");
inline const QString kWeather = QStringLiteral("weather");
inline const QString kAir = QStringLiteral("air");
inline const QString kMetal = QStringLiteral("metal");
inline const QString kHealth = QStringLiteral("health");
inline const QString kWater = QStringLiteral("water");

// One line of the refresh, logged as from `function` (the name its readers search for), at the
// caller's file and line.
inline void logAt(const char *function, spdlog::level::level_enum level, const char *message,
                  std::source_location where = std::source_location::current())
{
    SV_LOG_SITE(level, where.file_name(), int(where.line()), function, message);
}

} // namespace sorvel::steps
