// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dashboard/DashboardModel.h"
#include "services/Failure.h"

#include <QDateTime>
#include <QList>
#include <QString>

// What the dashboard says about the state of its data: ages, the status line, a section's
// reason line, the missing-key notice and the position texts.
namespace sorvel::status {

// The newest success of any section (invalid when none).
QDateTime lastUpdate(const DashboardModel &model);

// How old a moment is, for people: "방금" (under a minute, or ahead of now after the clock went
// back), "3분 전", "2시간 전", "4일 전".
QString ageText(const QDateTime &at, const QDateTime &now);
// The line under the title: "갱신 중…" while a refresh runs, else "12:03 갱신 · 3분 전" of the
// newest data (with "· 저장된 자료" while they come from the cache); empty before any data.
QString statusLine(const DashboardModel &model, const QDateTime &now);
// A section's own line: the reason of its last failure and the age of what it shows
// ("서비스 키가 등록되지 않았습니다 · 2시간 전 자료"), or only the reason when it never had data;
// empty when its last attempt succeeded.
QString sectionLine(const DashboardModel::SectionState &state, const QDateTime &now);
// The notice above the sections while keys are missing: "서비스 키 없음: 공공데이터포털, 카카오
// (설정에서 입력)", naming each provider once, from the MissingKey failures given; empty when
// there are none.
QString missingKeyNotice(const QList<services::Failure> &failures);
// What the dashboard says when there is no position, and when a fixed one is outside the area
// the services cover.
QString unknownPosition();
QString outsideKorea();
// The same said of a place being chosen: "⚠ 대한민국 밖의 위치입니다. …".
QString outsideKoreaWarning();
// The forecast's line when the place lies in no forecast region (abroad, or no address yet).
QString noForecastRegion();
// The region is known, and no daily forecast for today or the days after has come (nothing
// issued yet, or every issue is of days gone).
QString noForecastYet();

} // namespace sorvel::status
