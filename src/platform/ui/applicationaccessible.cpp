/*
 * Adds the context menus on screen to Qt's accessible application node, numbered after the
 * children Qt itself reports. Count, lookup and reverse lookup each gather the menus afresh from
 * the top-level widgets, so nothing is cached and an index holds only while the same menus stay
 * open. The factory makes this node for the application object alone.
 */
#include "platform/ui/applicationaccessible.h"

#include <QAccessibleObject>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>

namespace {

// A popup opened from a menu bar or another menu is already the child of its menu item.
bool IsContextMenu(const QWidget *widget)
{
    const auto *menu = qobject_cast<const QMenu *>(widget);
    if (!menu || !menu->isVisible())
        return false;
    const QList<QObject *> owners = menu->menuAction()->associatedObjects();
    return std::none_of(owners.begin(), owners.end(), [menu](const QObject *owner) {
        // Only another menu or a menu bar counts as an owner; a menu whose action sits in a tool
        // bar is still listed.
        return owner != menu &&
               (qobject_cast<const QMenu *>(owner) || qobject_cast<const QMenuBar *>(owner));
    });
}

QList<QWidget *> ContextMenus()
{
    QList<QWidget *> menus;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (IsContextMenu(widget))
            menus << widget;
    }
    return menus;
}

class ApplicationAccessible : public QAccessibleApplication
{
public:
    int childCount() const override
    {
        return QAccessibleApplication::childCount() + int(ContextMenus().size());
    }

    QAccessibleInterface *child(int index) const override
    {
        const int windows = QAccessibleApplication::childCount();
        if (index < windows)
            return QAccessibleApplication::child(index);
        // With 2 windows and 1 menu, index 2 gives menus[0] and index 3 gives null.
        const QList<QWidget *> menus = ContextMenus();
        return index - windows < menus.size()
                   ? QAccessible::queryAccessibleInterface(menus[index - windows])
                   : nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const int index = QAccessibleApplication::indexOfChild(child);
        if (index >= 0 || !child)
            return index;
        // The place among the menus is shifted by Qt's own count, so that child() maps the result
        // back.
        const qsizetype menu = ContextMenus().indexOf(child->object());
        return menu < 0 ? -1 : QAccessibleApplication::childCount() + int(menu);
    }
};

QAccessibleInterface *ApplicationFactory(const QString &, QObject *object)
{
    // Null for other objects lets Qt try its remaining factories.
    return object && object == QCoreApplication::instance() ? new ApplicationAccessible : nullptr;
}

} // namespace

void InstallApplicationAccessible()
{
    QAccessible::installFactory(ApplicationFactory);
}
