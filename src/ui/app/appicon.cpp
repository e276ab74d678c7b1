/*
 * Loads the program's icon from its resources, and menu icons from the desktop theme first.
 */
#include "ui/app/appicon.h"

QIcon AppIcon()
{
    return QIcon(QStringLiteral(":/velmorin.svg"));
}

QIcon MenuIcon(const char *themeName, const char *fallbackResource)
{
    return QIcon::fromTheme(QString::fromLatin1(themeName),
                            QIcon(QString::fromLatin1(fallbackResource)));
}
