// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "services/PlaceSearch.h"

#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QTimer;

namespace sorvel {

class Providers;

// "Where are you?": a field for a place's name, an address or a pasted pair of coordinates, and
// the candidates found, each with its address and distance. It searches on Enter or after a
// pause in typing (never once per key), and says when nothing was found or why the search
// failed. Used by the settings, the first-start guide and the no-position notice.
class PlaceSearchBox : public QWidget
{
    Q_OBJECT
public:
    // `providers`: where the search is asked (the dashboard's).
    explicit PlaceSearchBox(const Providers &providers, QWidget *parent = nullptr);

    // The place the candidates are ranked near (and their distance from), when there is one.
    void setNear(std::optional<Coordinate> near) { m_near = near; }
    QLineEdit *field() const { return m_field; }
    QListWidget *results() const { return m_results; }
    QLabel *message() const { return m_message; }
    const QList<place_search::Candidate> &candidates() const { return m_candidates; }
    // Searches for what the field holds now (Enter does the same).
    void search();
    static constexpr int kPauseMs = 600;
    // What a row shows of a candidate's name and address (the whole is never needed to choose).
    static constexpr qsizetype kShownName = 60;
    static constexpr qsizetype kShownAddress = 120;

signals:
    // A candidate was picked (a click, or Enter on it).
    void chosen(const sorvel::place_search::Candidate &candidate);

private:
    void showFound(const place_search::Found &found);

    const Providers &m_providers;
    void choose(int row);

    QLineEdit *m_field = nullptr;
    QListWidget *m_results = nullptr;
    QLabel *m_message = nullptr;
    QTimer *m_pause = nullptr;
    std::optional<Coordinate> m_near;
    QList<place_search::Candidate> m_candidates;
    QString m_searched; // the last text asked for: a pause after it asks nothing again
    int m_request = 0;  // the newest search; older answers are dropped
};

} // namespace sorvel
