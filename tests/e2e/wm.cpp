// Stands in for the window manager that Xvfb lacks, for the two things staff do to a window
// that go through one: pressing its close button and minimising it.
//   e2e_wm close WINDOW    sends WM_DELETE_WINDOW (xdotool can only destroy the window)
//   e2e_wm iconify WINDOW  unmaps it and marks it iconic in WM_STATE, as a window manager does
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void closeWindow(Display *display, Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
}

void iconifyWindow(Display *display, Window window)
{
    const Atom wmState = XInternAtom(display, "WM_STATE", False);
    const long state[2] = {IconicState, None};
    XChangeProperty(display, window, wmState, wmState, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(state), 2);
    XUnmapWindow(display, window);
}

} // namespace

int main(int argc, char *argv[])
{
    const bool close = argc == 3 && std::strcmp(argv[1], "close") == 0;
    const bool iconify = argc == 3 && std::strcmp(argv[1], "iconify") == 0;
    char *end = nullptr;
    const unsigned long window = argc == 3 ? std::strtoul(argv[2], &end, 0) : 0;
    if (!(close || iconify) || window == 0 || *end != '\0') {
        std::fprintf(stderr, "usage: %s close|iconify WINDOW\n", argv[0]);
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "%s: cannot open the display\n", argv[0]);
        return 1;
    }
    if (close)
        closeWindow(display, window);
    else
        iconifyWindow(display, window);
    // An unknown window ends the program here through Xlib's error handler, with status 1.
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}
