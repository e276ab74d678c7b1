/*
 * Asks the X server for a lock's named indicator, and answers false where the application, the X
 * display or the indicator is missing.
 */
#include "platform/ui/keyboardstate.h"

#include <QGuiApplication>

#include <X11/XKBlib.h>

bool IsKeyToggled(LockKey key)
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *display = x11 ? x11->display() : nullptr;
    if (!display)
        return false;
    const char *name = key == LockKey::NumLock ? "Num Lock" : "Caps Lock";
    // True looks the atom up without creating it: a name the server does not know gives None.
    const Atom indicator = XInternAtom(display, name, True);
    Bool on = False;
    if (indicator == None ||
        !XkbGetNamedIndicator(display, indicator, nullptr, &on, nullptr, nullptr))
        return false;
    return on;
}
