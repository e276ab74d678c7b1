#include "ui/app/menuicon.h"

#include <QString>

QIcon MenuIcon(const char *themeName, const char *fallbackResource)
{
    return QIcon::fromTheme(QString::fromLatin1(themeName),
                            QIcon(QString::fromLatin1(fallbackResource)));
}
