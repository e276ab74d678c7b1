#pragma once

#include <QIcon>
#include <QString>

// The program's own icon (windows, the about dialog, the desktop entry).
QIcon AppIcon();

// A menu entry's icon: the desktop theme's icon of that freedesktop name, or ours where the theme
// has none.
QIcon MenuIcon(const char *themeName, const char *fallbackResource);
