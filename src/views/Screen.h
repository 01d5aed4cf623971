// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QIcon>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>

class QAbstractItemModel;
class QLabel;
class QTableView;

namespace sorvel {

// The common base of the application's screens: presenting another screen of the interface
// file as a popover, and loading a web image into an image view.
class Screen : public QWidget
{
    Q_OBJECT
public:
    explicit Screen(QWidget *parent = nullptr);

    // Presents `screen` next to `sender` (on its right-hand edge) as a transient popover that
    // closes on a click outside it (under Wayland a dialog of the sender's window), after
    // `handler` has filled it. Deferred to the event loop; the screen ends when it closes.
    static void presentNextTo(QWidget *sender, Screen *screen, std::function<void(Screen *)> handler = {});

    // GET of `url`; the decoded image replaces the view's image (a body that is no image clears
    // it); no body at all keeps the old image and logs an error.
    // `shown`, when given, gets each picture that was shown.
    static void downloadImage(const QString &url, QLabel *imageView, std::function<void(const QImage &)> shown = {});

    // The read-only look every table of the application shares: the model, no row numbers,
    // left-aligned titles, alternating rows, no grid, small dot icons, no editing.
    static void setUpTable(QTableView *table, QAbstractItemModel *model);

    // A screen's title: bold, `scale` times the label's font size.
    static void makeTitle(QLabel *label, double scale);

    enum class Edge { Right, Below, Above };
    // Places a top-level widget next to a rectangle in global coordinates, kept on that screen;
    // the window's property kAnchorProperty says "below" or "above" the rectangle after it.
    static void placeNextTo(QWidget *window, const QRect &anchor, Edge edge);
    static constexpr const char *kAnchorProperty = "sorvelAnchor";
    // Where a window of that size at `at` lies inside the available area (moved in, not resized).
    static QPoint insideOf(const QRect &available, const QPoint &at, const QSize &size);
    // Takes `height` within its screen: placed at an icon (kAnchorProperty), the edge next to the
    // panel stays where it is and the other moves; else it stays on its screen.
    void fitHeight(int height);
    // Esc closes the window (a popup does so by itself; a window or a dialog needs this).
    void closeOnEscape();
    // Whether Qt runs on a Wayland compositor, where no window can place itself.
    static bool isWayland();
    // A tooltip that shows the text as it is: Qt takes anything that looks like markup in a
    // tooltip as rich text, so text from a provider or the cache is escaped. Empty stays empty.
    // Its lines as they are (Qt::WhiteSpacePre), or wrapped to the tooltip's width for one long
    // line (Qt::WhiteSpaceNormal).
    static QString plainToolTip(const QString &text, Qt::WhiteSpaceMode mode = Qt::WhiteSpacePre);
    // Every label of the widget shows plain text, but for those given (rich by design).
    static void makeLabelsPlain(QWidget *widget, const QList<QLabel *> &richByDesign = {});
    // Puts the tab order of the fields shown under `root` in reading order (row by row, left to
    // right); returns the first of them, or nothing.
    static QWidget *orderTabsAsSeen(QWidget *root);
    // The fields Tab stops at (visible, enabled, taking the focus by Tab), in the order they are
    // seen: by rows from the top, each row from the left; the part of a scroll area as it lies
    // unscrolled.
    static QList<QWidget *> fieldsAsSeen(QWidget *root);
    static void sortAsSeen(const QWidget *root, QList<QWidget *> &widgets);
    static QPoint placeAsSeen(const QWidget *root, const QWidget *widget);
    // Moves the focus to the next (or the previous) field as seen, round from the last to the
    // first: one cycle both ways, whatever Qt's focus chain holds. False when there is none.
    static bool focusAsSeen(QWidget *root, bool next);
    // Puts the child widgets of `parent` in the order they are seen, which is the order a screen
    // reader reads them in.
    static void orderChildrenAsSeen(QWidget *parent);

    // Makes the screen fit `room` where it can (a small or scaled screen): by default nothing;
    // a screen with text that can go does without it. Called before it is placed.
    virtual void fitInto(const QSize &room) { Q_UNUSED(room); }

    // A close button in the top right-hand corner, for a screen shown without a window frame.
    void showCloseButton();
    QAbstractButton *closeButton() const { return m_closeButton; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QAbstractButton *m_closeButton = nullptr;
};

// Registers the icons compiled into the program (the resource file lives in a static library).
void initResources();

// The icon of a resource (":/weather/…svg"), one for the program's life. A QIcon made anew for
// each drawing renders its pixmaps anew into Qt's pixmap cache under a key of its own, so that
// the same few pictures fill the cache (ten megabytes) as places and hours go by.
QIcon resourceIcon(const QString &resource);

} // namespace sorvel
