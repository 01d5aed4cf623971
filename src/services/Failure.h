// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QMetaType>
#include <QObject>
#include <QString>

namespace sorvel::services {

// Why one service call ended without a record, as data: written at the same places as the
// call's error line, so that the dashboard can say why a section is old or empty.
struct Failure {
    enum class Kind {
        MissingKey, // the call needs a key that is not configured; detail: the setting's name
        Transport,  // no reply: refused, unreachable, timed out, not a usable address
        HttpStatus, // an HTTP error status whose body did not decode; detail: status and first bytes
        Decoding,   // the reply did not fit the record; detail: the reader's path ("items[1].name: missing")
        Provider,   // the provider answered with an error document; detail: its code and message
    };

    Kind kind = Kind::Transport;
    QString service;   // the client, e.g. "OpenWeather"
    QString operation; // as the log names it, e.g. "getOpenWeather(latitude:longitude:handler:)"
    QString detail;    // never holds a key: keys are masked when the record is reported
    QString message;   // the log line written with it
    QDateTime at;      // when it was reported (UTC)
    QString code;      // the provider's result code ("22", "NotAuthorizedError") or the HTTP status
    QString reason;    // a short Korean reason for the dashboard; filled from the code when empty

    // "missingKey", "transport", "httpStatus", "decoding", "provider".
    static QString kindName(Kind kind);
    // {kind, service, operation, detail, code, reason, at}.
    QJsonObject toJson() const;
};

// The Korean reason of a failure: from the portal's result code, the HTTP status or the Kakao
// error, else from its kind. One table, in Failure.cpp.
QString reasonFor(const Failure &failure);

// The result code as it may be shown to a person (a terminal, the key check's JSON): the code
// when it is short and printable ASCII, as every real code is ("22", "NotAuthorizedError",
// "403"), else nothing.
QString shownCode(const QString &code);

// Whether the provider says the operation is no longer offered: the portal's code 12 ("no such
// service", given for withdrawn operations) or an HTTP 404.
bool isWithdrawn(const Failure &failure);

// The process-wide object that hands each failure on as it happens, for observers that only
// write it down (the log, the tests): the caller gets the failure as the call's outcome. Reporting is safe from any
// thread; observers on the GUI thread get the record there.
class FailureCenter : public QObject
{
    Q_OBJECT
public:
    static FailureCenter &instance();

signals:
    void failed(const sorvel::services::Failure &failure);

private:
    FailureCenter();
};

// Stamps the record with the clock, masks every configured key in its detail, hands it to the
// failure centre (whose observers write it down) and returns it as the call's outcome.
Failure report(Failure failure);

// The text with every configured key (and the decoded form of the portal key) replaced by
// "[key]".
QString maskKeys(QString text);

// Up to `count` characters of a reply body as one line of text with the keys masked, for a
// failure's detail.
QString bodyHead(const QByteArray &body, int count = 120);

} // namespace sorvel::services

Q_DECLARE_METATYPE(sorvel::services::Failure)
