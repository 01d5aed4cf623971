// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dashboard/Row.h"
#include "dashboard/StatusDot.h"
#include "services/Failure.h"

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace sorvel {

// The dashboard's sections, each with its own age and failure. Their names ("address", …) are
// what the JSON, the cache and the widgets' object names say.
enum class Section { Address, Weather, Air, Metal, Health, Water };
inline constexpr Section kSections[] = {Section::Address, Section::Weather, Section::Air,
                                        Section::Metal,   Section::Health,  Section::Water};
QString sectionName(Section section);

// The dashboard's outlets as data: each text field's text and whether it is hidden, each
// status image's dot, and the weather icon's address. The dashboard logic writes here; the
// popover, the command-line modes and the tests read it.
class DashboardModel : public QObject
{
    Q_OBJECT
public:
    struct Label {
        std::optional<QString> text; // nothing until first set
        bool hidden = false;
    };

    // The text-field and status-image outlets, in declaration order: the 18 and 6 of the form,
    // then the three days of the UV index and of the three pollens.
    static const QStringList &labelOutlets();
    static const QStringList &imageOutlets();

    explicit DashboardModel(QObject *parent = nullptr);

    Label label(const QString &outlet) const { return m_labels.value(outlet); }
    // The text a reader sees: empty when the outlet is hidden or was never set.
    QString shownText(const QString &outlet) const;
    std::optional<DotImage> image(const QString &outlet) const; // nothing until first set
    std::optional<QString> weatherIcon() const { return m_weatherIcon; }

    void setText(const QString &outlet, const QString &text);
    void setHidden(const QString &outlet, bool hidden);

    // Words for some outlets, as made from a place's values (dashboard/PlaceWords.h): texts,
    // outlets to hide (a section never shows again what it hid), dots and the weather's picture.
    struct Words {
        QHash<QString, QString> texts;
        QSet<QString> hidden;
        QHash<QString, DotImage> images;
        std::optional<QString> weatherIcon;
        bool isEmpty() const { return texts.isEmpty() && hidden.isEmpty() && images.isEmpty() && !weatherIcon; }
        // Adds the other's words, taking its own where both have one.
        void add(const Words &other);
    };
    // Shows them; only what changed is signalled.
    void show(const Words &words);

    // One line above the sections about what keeps them from filling (missing keys); empty
    // when there is nothing to say.
    QString notice() const { return m_notice; }
    void setNotice(const QString &text);

    // What each section knows of its data: when it last succeeded and, when its last attempt
    // failed, why.
    struct SectionState {
        QDateTime updatedAt; // UTC; invalid when the section never had data
        std::optional<services::Failure> failure; // the last attempt's, when it failed
        bool fromCache = false; // what is shown was read from the last-known-data file
        // Old or unconfirmed: the last attempt failed, or the data come from the cache.
        bool stale() const { return failure.has_value() || fromCache; }
    };
    SectionState section(Section section) const { return m_sections.value(section); }
    void sectionSucceeded(Section section, const QDateTime &at);
    void sectionFailed(Section section, const services::Failure &failure);
    // The state read back from the cache: its time, marked as from the cache.
    void setSectionFromCache(Section section, const QDateTime &updatedAt);
    // A section read from the cache whose data are still current (not due): no longer stale,
    // with the same age.
    void confirmSection(Section section);
    // The rows of a section (dashboard/Row.h: the health rows, the forecast lines, the weather
    // service's operations, …) each keep the same state from their own client: one index
    // failing says so on its row, not on the others.
    SectionState row(const Row &row) const { return m_rows.value(row); }
    const QHash<Row, SectionState> &rows() const { return m_rows; }
    void rowSucceeded(const Row &row, const QDateTime &at);
    void rowFailed(const Row &row, const services::Failure &failure);

    // Whether a refresh is running (its replies still coming).
    bool isRefreshing() const { return m_refreshing; }
    void setRefreshing(bool refreshing);

    // Where the position stands: none at all (nothing is asked for), or a fixed one outside
    // the area the services cover.
    enum class Position { Known, Unknown, OutsideKorea };
    Position position() const { return m_position; }
    QString positionProblem() const { return m_positionProblem; } // the location service's reason
    void setPosition(Position position, const QString &problem = {});

    // Forgets every text, dot, section and row (another place is about to be shown), and says so
    // for each that had something.
    void clear();
    // A whole place replaced at once (another place shown): while a Hold lives, no change is
    // signalled one by one; at its end replaced() is signalled once, and whoever shows the model
    // reads it anew. Holds may nest: the outermost ends it.
    class Hold
    {
    public:
        explicit Hold(DashboardModel &model) : m_model(model) { m_model.hold(); }
        ~Hold() { m_model.release(); }
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;

    private:
        DashboardModel &m_model;
    };

    // Whether the data come from the embedded demo provider.
    bool isDemo() const { return m_demo; }
    void setDemo(bool demo) { m_demo = demo; }

signals:
    void labelChanged(const QString &outlet);
    void imageChanged(const QString &outlet);
    void weatherIconChanged(const QString &address);
    void noticeChanged(const QString &text);
    void sectionChanged(sorvel::Section section);
    void rowChanged(const sorvel::Row &row);
    void refreshingChanged(bool refreshing);
    void positionChanged();
    // Everything may have changed (the end of a hold).
    void replaced();

private:
    void setImage(const QString &outlet, DotImage dot);
    void setWeatherIcon(const QString &address);
    void hold();
    void release();
    void setSectionData(Section section, const QDateTime &at, bool fromCache);

    QHash<QString, Label> m_labels;
    QHash<QString, DotImage> m_images;
    std::optional<QString> m_weatherIcon;
    QString m_notice;
    QMap<Section, SectionState> m_sections;
    QHash<Row, SectionState> m_rows;
    bool m_refreshing = false;
    Position m_position = Position::Known;
    QString m_positionProblem;
    bool m_demo = false;
    int m_holds = 0;
    bool m_wasBlocked = false;
};

} // namespace sorvel
