#pragma once

class QAction;
class QMenu;

// Gives a menu entry the desktop theme's icon of that freedesktop name, or ours where the theme
// has none, when its menu first opens: finding a theme icon reads the theme's index and loads the
// SVG engine, which the main window's first paint need not wait for.
void SetMenuIcon(QMenu *menu, QAction *action, const char *themeName, const char *fallbackResource);
