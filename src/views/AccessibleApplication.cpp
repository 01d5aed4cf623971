// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/AccessibleApplication.h"

#include "views/Screen.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QApplication>
#include <QWidget>

namespace sorvel {
namespace {

// The application's children as Qt gives them, and after them the screens of Sorvel's own that
// are popups and shown (never menus or tooltips, which Qt leaves out on purpose).
class ApplicationWithPopups final : public QAccessibleApplication
{
public:
    int childCount() const override { return QAccessibleApplication::childCount() + int(popups().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const int own = QAccessibleApplication::childCount();
        if (index < own)
            return QAccessibleApplication::child(index);
        const QList<QWidget *> shown = popups();
        return index - own < shown.size() ? QAccessible::queryAccessibleInterface(shown.at(index - own)) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const int own = QAccessibleApplication::indexOfChild(child);
        if (own >= 0 || !child)
            return own;
        const qsizetype at = popups().indexOf(qobject_cast<QWidget *>(child->object()));
        return at < 0 ? -1 : QAccessibleApplication::childCount() + int(at);
    }

private:
    static QList<QWidget *> popups()
    {
        QList<QWidget *> out;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->windowType() == Qt::Popup && qobject_cast<Screen *>(w))
                out << w;
        }
        return out;
    }
};

QAccessibleInterface *applicationFactory(const QString &, QObject *object)
{
    return object == qApp ? new ApplicationWithPopups : nullptr;
}

} // namespace

void installAccessibleApplication()
{
    static const bool installed = [] {
        QAccessible::installFactory(applicationFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace sorvel
