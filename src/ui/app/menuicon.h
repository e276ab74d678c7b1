#pragma once

#include <QIcon>

// A menu entry's icon: the desktop theme's icon of that freedesktop name, or ours where the theme
// has none.
QIcon MenuIcon(const char *themeName, const char *fallbackResource);
