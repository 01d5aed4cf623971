// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ServiceConfig.h"
#include "services/Failure.h"
#include "services/Service.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// The key check: with the configured keys, one cheap request to each service a key unlocks,
// all at once within the usual deadline, and for each whether it works or why not. Used by the
// settings ("키 확인") and by `sorvel --check-keys`. Nothing it shows or logs carries a key.
namespace sorvel::services::key_check {

struct Outcome {
    Service service = Service::Kakao;
    QString id;      // its name: "kakao", "openweather", "airkorea", "airkorea-realtime", "metal", "water", "uv", "pollen", "health"
    QString title;   // "카카오 로컬 (좌표 변환)"
    QString keyName; // the setting it needs: "kakao_rest_key"
    bool works = false;
    std::optional<Failure> failure; // why not
    QString reason;  // "작동합니다", or the failure's Korean reason
    QString note;    // "앞뒤 공백을 지우고 확인했습니다" for a key pasted with blanks around it
    QJsonObject toJson() const;
};

// Starts every check with the keys and addresses of `config` (keys typed but not saved yet,
// say); `done` gets the outcomes, in the order of kServices, once the last one has ended (a
// hanging provider ends at the transfer deadline).
void run(const ServiceConfig &config, std::function<void(QList<Outcome>)> done);

// The JSON form: {"allWork": bool, "services": [...]}, each service with its requests today
// ("requestsToday") and whether it said its daily limit is reached ("pausedToday").
// The services the check sends one request to, in its order.
QList<Service> checkedServices();
QJsonObject toJson(const QList<Outcome> &outcomes);
bool allWork(const QList<Outcome> &outcomes);

} // namespace sorvel::services::key_check
