/*
 * Asks an X server about its windows and grabs over a connection of its own. The constructor opens
 * that connection, the queries share it and the destructor closes it. The queries use the pointer
 * unchecked, so Open() must have returned true before the first of them.
 */
#include "xprobe.h"

#include <X11/Xlib.h>

#include <cstdio>

namespace {

// A window gone between two looks is no reason to end the test.
int IgnoreError(Display *, XErrorEvent *)
{
    return 0;
}

} // namespace

XProbe::XProbe(const std::string &display) : FDisplay(XOpenDisplay(display.c_str()))
{
    // Xlib keeps one error handler per process, not per display, so this also replaces the default
    // one, which ends the program, for other connections.
    XSetErrorHandler(IgnoreError);
}

XProbe::~XProbe()
{
    if (FDisplay)
        XCloseDisplay(FDisplay);
}

std::string XProbe::Grabs()
{
    const Window root = DefaultRootWindow(FDisplay);
    // GrabSuccess means nobody held the keyboard, and the probe itself holds it until the ungrab
    // below.
    const bool keyboard = XGrabKeyboard(FDisplay, root, False, GrabModeAsync, GrabModeAsync,
                                        CurrentTime) == AlreadyGrabbed;
    const bool pointer = XGrabPointer(FDisplay, root, False, ButtonPressMask, GrabModeAsync,
                                      GrabModeAsync, None, None, CurrentTime) == AlreadyGrabbed;
    XUngrabKeyboard(FDisplay, CurrentTime);
    XUngrabPointer(FDisplay, CurrentTime);
    // Ungrab requests wait in Xlib's buffer. Without this round trip the probe's own grabs could
    // outlast the call.
    XSync(FDisplay, False);
    return std::string(keyboard ? "keyboard" : "") + (keyboard && pointer ? " " : "") +
           (pointer ? "pointer" : "");
}

unsigned long XProbe::Top()
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(FDisplay, DefaultRootWindow(FDisplay), &root, &parent, &children, &count))
        return 0;
    Window top = 0;
    // XQueryTree lists children from bottom to top, so the last viewable one wins: shown A, shown
    // B, unmapped C gives B.
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(FDisplay, children[i], &attributes) &&
            attributes.map_state == IsViewable)
            top = children[i];
    }
    if (children)
        XFree(children);
    return top;
}

bool XProbe::Viewable(unsigned long window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(FDisplay, window, &attributes) &&
           attributes.map_state == IsViewable;
}

std::string XProbe::Geometry(unsigned long window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(FDisplay, window ? window : DefaultRootWindow(FDisplay), &attributes))
        return {};
    char text[64];
    std::snprintf(text, sizeof text, "%dx%d+%d+%d", attributes.width, attributes.height,
                  attributes.x, attributes.y);
    return text;
}
