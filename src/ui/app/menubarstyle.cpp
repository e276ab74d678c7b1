/*
 * Answers yes to two menu-bar hints and leaves every other hint to the style it wraps.
 */
#include "ui/app/menubarstyle.h"

int TMenuBarStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                             QStyleHintReturn *returnData) const
{
    if (hint == SH_DrawMenuBarSeparator || hint == SH_MenuBar_AltKeyNavigation)
        return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}
