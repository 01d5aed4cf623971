// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ServiceConfig.h"
#include "fakeprovider/FakeProviderServer.h"

#include <QDate>

#include <memory>

namespace sorvel::demo {

// The embedded demo provider: the fake provider server on 127.0.0.1 answering every service
// Sorvel uses with plausible data generated for the asked position and the current day. The
// same position and day always give the same data, so it can be tested.
class DemoProvider
{
public:
    DemoProvider();

    // The one way the application starts the demo: a provider listening on 127.0.0.1 whose
    // configuration is the current one (every client asks it); nothing when it cannot listen.
    static std::unique_ptr<DemoProvider> startAndUse();

    bool start();
    QString baseUrl() const { return m_server.baseUrl(); }
    fake::FakeProviderServer &server() { return m_server; }

    // A configuration that points every provider at this server, with made-up keys.
    ServiceConfig configuration() const;

    // The reply for one request (also used directly by tests).
    std::optional<fake::FakeProviderServer::Reply> reply(const fake::FakeProviderServer::Request &request) const;

    // Where the demo places a user that has no position yet: Seoul City Hall.
    static constexpr double kDefaultLatitude = 37.5665;
    static constexpr double kDefaultLongitude = 126.978;

private:
    fake::FakeProviderServer m_server;
};

} // namespace sorvel::demo
