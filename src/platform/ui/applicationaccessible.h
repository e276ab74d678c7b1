#pragma once

// Makes the application's accessible object list the shown popup menus among its windows: Qt
// leaves popups out of the tree, so that a screen reader walking it never finds a context menu.
// Called once, right after the application object is made, before anything asks for its
// accessible interface.
void InstallApplicationAccessible();
