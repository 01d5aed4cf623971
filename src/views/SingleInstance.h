// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace sorvel {

// One resident Sorvel per user and display. The first one listens on a local socket in the
// user's runtime folder; a later start asks it to open its dashboard and exits. A socket left
// behind by a crash (nobody answers on it) is removed and taken over.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstance(QObject *parent = nullptr);
    ~SingleInstance() override;

    // $XDG_RUNTIME_DIR/sorvel-<display>.socket, the display being WAYLAND_DISPLAY or DISPLAY
    // (letters, digits, '.', '_' and '-' kept, others as '_').
    // Empty when no private folder can be had (then there is no hand-over).
    static QString socketPath();

    // What came of asking the instance at a socket to open its dashboard.
    enum class HandOver {
        NoInstance, // nobody listens there
        Opened,     // it answered that it opens its dashboard
        Asked,      // it took the request but is busy: it will open it when it gets to it
    };
    // Asks the instance listening at `path` to open its dashboard.
    static HandOver handOver(const QString &path, int timeoutMs = 5000);

    // Listens at `path`, taking over a stale socket, never a live one. False when another
    // instance listens there (or the socket cannot be made; then `error` says why).
    bool listen(const QString &path, QString *error = nullptr);
    bool isListening() const;
    // Stops listening (the socket goes), so that a start that replaces this one listens there.
    void close();

    // What a request says, and the answer to it.
    static constexpr const char *kShowRequest = "show\n";
    static constexpr const char *kShowAnswer = "ok\n";

signals:
    // A later start asked for the dashboard.
    void showRequested();

private:
    void acceptConnections();

    QLocalServer *m_server = nullptr;
};

} // namespace sorvel
