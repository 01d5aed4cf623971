// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "services/Failure.h"

#include <functional>
#include <optional>
#include <utility>
#include <variant>

namespace sorvel::services {

// How one service call ended: the decoded record, or the failure that was logged and reported
// for it. Every call hands exactly one outcome to its handler, so a caller never has to guess
// whether an answer is still to come.
template<class Record> class Outcome
{
public:
    Outcome(Record record) : m_value(std::in_place_index<0>, std::move(record)) {}
    Outcome(Failure failure) : m_value(std::in_place_index<1>, std::move(failure)) {}

    bool ok() const { return m_value.index() == 0; }
    explicit operator bool() const { return ok(); }

    const Record &value() const & { return std::get<0>(m_value); }
    Record &value() & { return std::get<0>(m_value); }
    Record &&value() && { return std::get<0>(std::move(m_value)); }
    const Record *operator->() const { return &value(); }
    const Record &operator*() const & { return value(); }

    const Failure &failure() const { return std::get<1>(m_value); }

    // The same failure as the outcome of another record type (a call that goes on to a second
    // request and fails there, or before).
    template<class Other> Outcome<Other> failedAs() const { return Outcome<Other>(failure()); }

private:
    std::variant<Record, Failure> m_value;
};

template<class Record> using Handler = std::function<void(Outcome<Record>)>;

// Hands a failure that happened before anything was sent (a missing key, a value that cannot be
// put in a URL) to the handler at once, before the call returns: what is missing is known, and
// said, as soon as it is asked for. A caller that starts several requests holds its own count
// open while it starts them (as Dashboard does), so an early outcome never ends it half way.
template<class Record> void failNow(const Handler<Record> &handler, Failure failure)
{
    if (handler)
        handler(std::move(failure));
}

} // namespace sorvel::services
