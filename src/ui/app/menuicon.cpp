/*
 * Puts off choosing a menu entry's icon until its menu first opens, and does it once.
 */
#include "ui/app/menuicon.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QString>

void SetMenuIcon(QMenu *menu, QAction *action, const char *themeName, const char *fallbackResource)
{
    // The names are kept as bare pointers, so they must last until then.
    QObject::connect(
        menu, &QMenu::aboutToShow, action,
        [action, themeName, fallbackResource] {
            action->setIcon(QIcon::fromTheme(QString::fromLatin1(themeName),
                                             QIcon(QString::fromLatin1(fallbackResource))));
        },
        Qt::SingleShotConnection);
}
