// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/Screen.h"

#include <QHash>
#include <algorithm>

#include <QLayout>

#include "core/Log.h"
#include "services/HttpClient.h"
#include "services/ServiceCall.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QTableView>
#include <QBuffer>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QTextDocument>
#include <QToolButton>

static void initSorvelResources()
{
    Q_INIT_RESOURCE(sorvel);
}

namespace sorvel {

void initResources()
{
    static const bool once = [] {
        initSorvelResources();
        return true;
    }();
    Q_UNUSED(once);
}

QIcon resourceIcon(const QString &resource)
{
    static QHash<QString, QIcon> icons;
    auto it = icons.find(resource);
    if (it == icons.end())
        it = icons.insert(resource, QIcon(resource));
    return *it;
}

Screen::Screen(QWidget *parent)
    : QWidget(parent)
{
    initResources();
}

void Screen::showCloseButton()
{
    if (!m_closeButton) {
        auto *button = new QToolButton(this);
        button->setObjectName(QStringLiteral("screenCloseButton"));
        button->setIcon(QIcon::fromTheme(QStringLiteral("window-close")));
        if (button->icon().isNull())
            button->setText(QStringLiteral("✕"));
        button->setAutoRaise(true);
        button->setToolTip(QCoreApplication::translate("WidgetHelpers", "닫기 (Esc)"));
        button->setAccessibleName(QCoreApplication::translate("WidgetHelpers", "닫기"));
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this, &QWidget::close);
        m_closeButton = button;
    }
    m_closeButton->adjustSize();
    m_closeButton->move(width() - m_closeButton->width() - 6, 6);
    m_closeButton->raise();
    m_closeButton->show();
}

void Screen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_closeButton)
        m_closeButton->move(width() - m_closeButton->width() - 6, 6);
}

void Screen::setUpTable(QTableView *table, QAbstractItemModel *model)
{
    table->setModel(model);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setAlternatingRowColors(true);
    table->setShowGrid(false);
    table->setIconSize(QSize(14, 14));
}

void Screen::makeTitle(QLabel *label, double scale)
{
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * scale);
    font.setBold(true);
    label->setFont(font);
}

void Screen::closeOnEscape()
{
    auto *shortcut = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, &QWidget::close);
}

bool Screen::isWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

QString Screen::plainToolTip(const QString &text, Qt::WhiteSpaceMode mode)
{
    return text.isEmpty() ? QString() : Qt::convertFromPlainText(text, mode);
}

QPoint Screen::placeAsSeen(const QWidget *root, const QWidget *widget)
{
    // Inside a scroll area, where its content lies in the window unscrolled: the order does not
    // change with the scrolling.
    for (const QWidget *up = widget->parentWidget(); up && up != root; up = up->parentWidget()) {
        if (const auto *scroll = qobject_cast<const QScrollArea *>(up); scroll && scroll->widget() && scroll->widget()->isAncestorOf(widget))
            return placeAsSeen(root, scroll) + widget->mapTo(scroll->widget(), QPoint(0, 0));
    }
    return widget->mapTo(root, QPoint(0, 0));
}

void Screen::sortAsSeen(const QWidget *root, QList<QWidget *> &widgets)
{
    std::stable_sort(widgets.begin(), widgets.end(), [root](QWidget *a, QWidget *b) {
        const QPoint pa = placeAsSeen(root, a), pb = placeAsSeen(root, b);
        // The same row when their tops are within a few pixels.
        if (std::abs(pa.y() - pb.y()) > 6)
            return pa.y() < pb.y();
        return pa.x() < pb.x();
    });
}

QList<QWidget *> Screen::fieldsAsSeen(QWidget *root)
{
    if (root->layout())
        root->layout()->activate();
    QList<QWidget *> fields;
    for (QWidget *w : root->findChildren<QWidget *>()) {
        if (w->focusPolicy() & Qt::TabFocus && w->isVisibleTo(root) && !w->focusProxy() && w->isEnabled())
            fields << w;
    }
    sortAsSeen(root, fields);
    return fields;
}

void Screen::orderChildrenAsSeen(QWidget *parent)
{
    // A screen reader reads a widget's children in the order of the parent's list; raise() puts
    // a child at its end (and on top, which changes nothing for widgets in a layout).
    QList<QWidget *> children = parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    children.removeIf([](QWidget *w) { return w->isWindow(); });
    sortAsSeen(parent, children);
    for (QWidget *child : children)
        child->raise();
}

QWidget *Screen::orderTabsAsSeen(QWidget *root)
{
    const QList<QWidget *> fields = fieldsAsSeen(root);
    for (qsizetype i = 0; i + 1 < fields.size(); ++i)
        QWidget::setTabOrder(fields[i], fields[i + 1]);
    return fields.value(0);
}

bool Screen::focusAsSeen(QWidget *root, bool next)
{
    const QList<QWidget *> fields = fieldsAsSeen(root);
    if (fields.isEmpty())
        return false;
    QWidget *focus = root->focusWidget();
    qsizetype at = fields.indexOf(focus);
    for (qsizetype i = 0; at < 0 && focus && i < fields.size(); ++i) {
        if (fields.at(i)->isAncestorOf(focus))
            at = i;
    }
    const qsizetype count = fields.size();
    const qsizetype to = at < 0 ? (next ? 0 : count - 1) : (at + (next ? 1 : count - 1)) % count;
    QWidget *field = fields.at(to);
    field->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // Scrolled to, when it lies in a part that scrolls.
    for (QWidget *up = field->parentWidget(); up && up != root; up = up->parentWidget()) {
        if (auto *scroll = qobject_cast<QScrollArea *>(up))
            scroll->ensureWidgetVisible(field);
    }
    return true;
}

void Screen::makeLabelsPlain(QWidget *widget, const QList<QLabel *> &richByDesign)
{
    for (QLabel *label : widget->findChildren<QLabel *>()) {
        if (!richByDesign.contains(label))
            label->setTextFormat(Qt::PlainText);
    }
}

void Screen::placeNextTo(QWidget *window, const QRect &anchor, Edge edge)
{
    // The window keeps the size it was given (or its preferred one); only the screen limits it.
    if (!window->testAttribute(Qt::WA_Resized))
        window->adjustSize();
    QScreen *screen = QGuiApplication::screenAt(anchor.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // Below or above a tray icon: never over the panel it sits in, even where the screen's
    // available area still counts the panel in (no window manager to say otherwise).
    if (anchor.isValid() && edge == Edge::Below && anchor.bottom() + 4 < available.bottom())
        available.setTop(std::max(available.top(), anchor.bottom() + 4));
    if (anchor.isValid() && edge == Edge::Above && anchor.top() - 4 > available.top())
        available.setBottom(std::min(available.bottom(), anchor.top() - 4));
    if (auto *fitting = qobject_cast<Screen *>(window))
        fitting->fitInto(available.size());
    // Which edge is the icon's, for a window that later grows or shrinks in place.
    window->setProperty(kAnchorProperty, edge == Edge::Above ? QStringLiteral("above") : edge == Edge::Below ? QStringLiteral("below") : QString());
    QSize size = window->size().boundedTo(available.size());
    window->resize(size);
    QPoint at;
    switch (edge) {
    case Edge::Right:
        at = QPoint(anchor.right() + 4, anchor.center().y() - size.height() / 2);
        if (at.x() + size.width() > available.right())
            at.setX(anchor.left() - 4 - size.width());
        break;
    case Edge::Below:
        at = QPoint(anchor.center().x() - size.width() / 2, anchor.bottom() + 4);
        break;
    case Edge::Above:
        at = QPoint(anchor.center().x() - size.width() / 2, anchor.top() - 4 - size.height());
        break;
    }
    window->move(insideOf(available, at, size));
}

void Screen::fitHeight(int height)
{
    const QRect room = screen() ? screen()->availableGeometry() : QRect();
    const int frame = frameGeometry().height() - this->height();
    const QString anchor = property(kAnchorProperty).toString();
    if (room.isValid() && !anchor.isEmpty()) {
        const QRect now = frameGeometry();
        const bool fromTop = anchor == QLatin1String("below");
        const int most = fromTop ? room.bottom() + 1 - now.top() - frame : now.bottom() + 1 - room.top() - frame;
        const int fitted = std::min(height, most);
        resize(width(), fitted);
        if (!fromTop)
            move(pos().x(), now.bottom() + 1 - fitted - frame);
        return;
    }
    resize(width(), room.isValid() ? std::min(height, room.height() - frame) : height);
    if (room.isValid()) // grown from a smaller size, it stays on its screen
        move(insideOf(room, pos(), frameGeometry().size()));
}

QPoint Screen::insideOf(const QRect &available, const QPoint &at, const QSize &size)
{
    return {std::clamp(at.x(), available.left(), std::max(available.left(), available.right() + 1 - size.width())),
            std::clamp(at.y(), available.top(), std::max(available.top(), available.bottom() + 1 - size.height()))};
}

void Screen::presentNextTo(QWidget *sender, Screen *screen, std::function<void(Screen *)> handler)
{
    QPointer<QWidget> anchor(sender);
    QPointer<Screen> presented(screen);
    QMetaObject::invokeMethod(
        qApp,
        [anchor, presented, handler = std::move(handler)] {
            if (!presented)
                return;
            presented->setAttribute(Qt::WA_DeleteOnClose);
            if (isWayland() && anchor) {
                // No window places itself under Wayland: a dialog transient for the dashboard,
                // which the compositor places.
                presented->setParent(anchor->window(), Qt::Dialog);
            } else {
                // Transient: a click outside closes it, and closing ends it.
                presented->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
            }
            if (handler)
                handler(presented);
            // The screen's own title names its window too (for the task bar and screen readers);
            // a frameless popup gets a close button besides Esc and a click outside.
            if (const auto *title = presented->findChild<QLabel *>(QStringLiteral("titleLabel")); title && !title->text().isEmpty())
                presented->setWindowTitle(title->text());
            if (presented->windowFlags().testFlag(Qt::FramelessWindowHint))
                presented->showCloseButton();
            const QRect rect = anchor ? QRect(anchor->mapToGlobal(QPoint(0, 0)), anchor->size()) : QRect();
            if (!isWayland())
                placeNextTo(presented, rect, Edge::Right);
            presented->show();
        },
        Qt::QueuedConnection);
}

void Screen::downloadImage(const QString &url, QLabel *imageView, std::function<void(const QImage &)> shown)
{
    static constexpr services::CallSite site{__FILE__, __LINE__, "downloadImage(url:imageView:)", "BaseViewController",
                                                    services::Service::OpenWeather}; // its icons
    static constexpr const char *invalidLine = "[BaseViewController] Error, Invalid Download NSImage Data.";
    QPointer<QLabel> view(imageView);
    net::get(url, {}, net::BodyKind::Bytes, [view, shown = std::move(shown)](net::Result result) {
        const auto &response = result.response;
        if (!response || response->bytes.isEmpty()) {
            services::writeFailure(site, spdlog::level::err, "[BaseViewController] Error, Empty Download NSImage Data.",
                                   response ? services::Failure::Kind::Decoding : result.error.kind,
                                   response ? QStringLiteral("empty body") : result.error.detail);
            return;
        }
        QImage image;
        if (response->status >= 400) {
            services::writeFailure(site, spdlog::level::err, invalidLine, services::Failure::Kind::HttpStatus,
                                   QStringLiteral("HTTP %1: %2").arg(response->status).arg(services::bodyHead(response->bytes)));
        } else {
            // An icon is small: a picture that would need more memory than this is refused
            // before it is decoded.
            QBuffer buffer;
            buffer.setData(response->bytes);
            QImageReader reader(&buffer);
            reader.setAllocationLimit(16); // MB
            if (!reader.read(&image)) {
                services::writeFailure(site, spdlog::level::err, invalidLine, services::Failure::Kind::Decoding,
                                       QStringLiteral("not an image: ") + reader.errorString());
            }
        }
        if (!view)
            return;
        // What came is shown, and what is not a picture clears the picture.
        view->setPixmap(QPixmap::fromImage(image));
        if (!image.isNull() && shown)
            shown(image);
    }, net::kIconLimit);
}

} // namespace sorvel
