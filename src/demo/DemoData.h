// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The parts of the demo provider's replies, shared by its files: deterministic numbers, the
// places it knows, the query helpers, and one reply function per operation it answers.

#include "fakeprovider/FakeProviderServer.h"

#include <QByteArray>

#include <span>
#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QUrlQuery>

#include <cmath>

namespace sorvel::demo::detail {

using Reply = fake::FakeProviderServer::Reply;
using Request = fake::FakeProviderServer::Request;

// FNV-1a: stable across runs and machines (qHash is seeded per process).
quint64 stableHash(const QByteArray &text);

// A small generator seeded by what the data depend on.
class Dice
{
public:
    explicit Dice(const QByteArray &seed)
        : m_state(stableHash(seed) | 1)
    {
    }
    quint64 next()
    {
        // xorshift64*
        m_state ^= m_state >> 12;
        m_state ^= m_state << 25;
        m_state ^= m_state >> 27;
        return m_state * 2685821657736338717ULL;
    }
    double uniform(double low, double high) { return low + (high - low) * double(next() >> 11) / double(1ULL << 53); }
    int range(int low, int high) { return low + int(next() % quint64(high - low + 1)); }
    double rounded(double low, double high, int decimals)
    {
        const double scale = std::pow(10.0, decimals);
        return std::round(uniform(low, high) * scale) / scale;
    }

private:
    quint64 m_state;
};

QByteArray dayKey(const QDate &day);

struct Place {
    double latitude;
    double longitude;
    const char *road;       // road-name address
    const char *lot;        // lot-number address
    const char *sido;       // first-level region
    const char *sigungu;    // second-level region
    const char *dong;       // third-level region
    const char *regionCode; // legal-dong code
    const char *stations[3];
};

const Place &nearestPlace(double latitude, double longitude);
// The demo's cities.
std::span<const Place> places();
// The query values of a request, decoded.
QUrlQuery queryOf(const Request &request);
double queryDouble(const QUrlQuery &query, const char *name, double fallback = 0.0);
QByteArray seedOf(double latitude, double longitude, const QDate &day, const char *salt);
QByteArray jsonBytes(const QJsonObject &object);
// Rough inverse of the TM conversion the demo applies, so that the station lookup finds the place.
constexpr double kTmOriginX = 200000.0, kTmOriginY = 500000.0, kMetresPerDegree = 111000.0;

// The public data portal's JSON envelope around `items`.
QJsonObject portalEnvelope(const QJsonArray &items, int rows);
// The weather service's earthquake notices and typhoon bulletins (DemoHazards.cpp).
Reply earthquakes(const QUrlQuery &query);
Reply typhoonInfo(const QUrlQuery &query);
Reply typhoonTrack(const QUrlQuery &query);

// --- the replies ---
Reply transcoord(const QUrlQuery &q);
Reply regionCode(const QUrlQuery &q);
Reply address(const QUrlQuery &q);
Reply weather(const QUrlQuery &q);
Reply weatherIcon(const QString &path);
Reply nearbyStations(const QUrlQuery &q);
Reply realtime(const QUrlQuery &q);
Reply metal(const QUrlQuery &q);
Reply healthIndex(const QUrlQuery &q, bool cold);
Reply uvIndex(const QUrlQuery &q);
Reply pollenRisk(const QUrlQuery &q, const char *kind, int firstMonth, int lastMonth);
Reply facilityList();
Reply waterQuality(const QUrlQuery &q);
Reply dailyForecast(const QUrlQuery &q);
Reply weeklyForecast();
Reply advisories();
Reply kmaForecast(const QString &operation, const QUrlQuery &q);
Reply midTermForecast(const QString &operation, const QUrlQuery &q);
Reply weatherWarnings(const QUrlQuery &q);
Reply keywordSearch(const QUrlQuery &q);
Reply addressSearch(const QUrlQuery &q);

} // namespace sorvel::demo::detail
