// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dashboard/StatusDot.h"

#include <QString>

#include <utility>

// The level scales: what a provider's value or grade is called and which dot it gets.
namespace sorvel::levels {

// The food-poisoning index (0 to 100 and more): 관심, 주의, 경고, 위험.
std::pair<QString, StatusDot> foodPoisoningLevel(qint64 value);
// The weather service's four-step risk scale (0 to 3): 낮음, 보통, 높음, 매우높음.
std::pair<QString, StatusDot> commonColdLevel(qint64 value);
// The UV index: 낮음 (under 3), 보통, 높음, 매우높음, 위험 (11 and over).
std::pair<QString, StatusDot> uvLevel(qint64 value);
// Pollen risk: the four-step scale; above 3 is the top.
std::pair<QString, StatusDot> pollenLevel(qint64 value);
// AirKorea's grades: "좋음" … "매우나쁨" for 1 to 4, "-" for others; the four status dots, nothing
// for an unknown grade.
QString gradeName(qint64 grade);
DotImage gradeDot(qint64 grade);


} // namespace sorvel::levels
