// Stands in for the window manager that Xvfb lacks, for the two things staff do to a window
// that go through one: pressing its close button and minimising it; and looks at what a window
// shows, as staff would.
//   e2e_wm close WINDOW    sends WM_DELETE_WINDOW (xdotool can only destroy the window)
//   e2e_wm iconify WINDOW  unmaps it and marks it iconic in WM_STATE, as a window manager does
//   e2e_wm maximise WINDOW asks a real window manager to maximise it (_NET_WM_STATE)
//   e2e_wm find WINDOW RRGGBB           prints "X Y" of the first pixel of that colour, row by row
//   e2e_wm pixel WINDOW X Y             prints the pixel's colour as RRGGBB
//   e2e_wm checksum WINDOW X Y W H      prints a checksum of what the area shows
//   e2e_wm bind KEYSYM...               puts each keysym on a free key of the keyboard map, as a
//                                       layout with dead keys has them (xdotool can then type it)
//   e2e_wm grabbed                      prints which of "keyboard" and "pointer" another client
//                                       holds grabbed (an empty line when neither)
//   e2e_wm top                          prints the top-most shown window (a child of the root)
//   e2e_wm typed                        shows a small window, prints its id, then the name of
//                                       every key pressed in it, until killed
//   e2e_wm cover                        maps a window of its own over the whole screen, raises it
//                                       to the top, prints its id and stays until killed
//   e2e_wm resize W H                   changes the screen's size through RandR, as plugging in
//                                       or out a monitor does
//   e2e_wm steal WINDOW                 unmaps WINDOW and takes the keyboard and pointer grabs in
//                                       the same breath, prints which it holds ("keyboard
//                                       pointer") and keeps them until killed
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>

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

void maximiseWindow(Display *display, Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 1; // add
    event.xclient.data.l[1] = long(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False));
    event.xclient.data.l[2] = long(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
    event.xclient.data.l[3] = 1; // from an application
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

unsigned long rgb(XImage *image, int x, int y)
{
    return XGetPixel(image, x, y) & 0xFFFFFF;
}

// Looks at the window's content; returns the exit status.
int look(Display *display, Window window, const char *what, char **args, int count)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return 1;
    long numbers[4] = {};
    for (int i = 0; i < count; ++i)
        numbers[i] = std::strtol(args[i], nullptr, std::strcmp(what, "find") == 0 ? 16 : 10);
    int x = 0, y = 0, width = attributes.width, height = attributes.height;
    if (std::strcmp(what, "pixel") == 0) {
        x = int(numbers[0]), y = int(numbers[1]), width = 1, height = 1;
    } else if (std::strcmp(what, "checksum") == 0) {
        x = int(numbers[0]), y = int(numbers[1]), width = int(numbers[2]), height = int(numbers[3]);
    }
    XImage *image =
        XGetImage(display, window, x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!image)
        return 1;
    int status = 0;
    if (std::strcmp(what, "pixel") == 0) {
        std::printf("%06lX\n", rgb(image, 0, 0));
    } else if (std::strcmp(what, "checksum") == 0) {
        unsigned long long hash = 1469598103934665603ULL;
        for (int row = 0; row < height; ++row)
            for (int column = 0; column < width; ++column)
                hash = (hash ^ rgb(image, column, row)) * 1099511628211ULL;
        std::printf("%016llx\n", hash);
    } else {
        status = 1;
        for (int row = 0; row < height && status; ++row)
            for (int column = 0; column < width && status; ++column)
                if (rgb(image, column, row) == (unsigned long)numbers[0]) {
                    std::printf("%d %d\n", column, row);
                    status = 0;
                }
    }
    XDestroyImage(image);
    return status;
}

// Binds each keysym that no key carries yet to a key that carries nothing; returns the status.
int bindKeysyms(Display *display, char **names, int count)
{
    int first = 0, last = 0, perKey = 0;
    XDisplayKeycodes(display, &first, &last);
    KeySym *map = XGetKeyboardMapping(display, KeyCode(first), last - first + 1, &perKey);
    if (!map)
        return 1;
    const auto isFree = [&](int code) {
        for (int i = 0; i < perKey; ++i)
            if (map[(code - first) * perKey + i] != NoSymbol)
                return false;
        return true;
    };
    int status = 0;
    int code = last;
    for (int i = 0; i < count && status == 0; ++i) {
        KeySym keysym = XStringToKeysym(names[i]);
        if (keysym == NoSymbol) {
            std::fprintf(stderr, "unknown keysym %s\n", names[i]);
            status = 2;
        } else if (XKeysymToKeycode(display, keysym) == 0) {
            while (code >= first && !isFree(code))
                --code;
            if (code < first) {
                std::fprintf(stderr, "no free key for %s\n", names[i]);
                status = 1;
            } else {
                KeySym both[2] = {keysym, keysym};
                XChangeKeyboardMapping(display, code--, 2, both, 1);
            }
        }
    }
    XFree(map);
    XSync(display, False);
    return status;
}

// Tries to grab both on the root window, as any other client would, and lets go at once.
int reportGrabs(Display *display)
{
    const Window root = DefaultRootWindow(display);
    const bool keyboard = XGrabKeyboard(display, root, False, GrabModeAsync, GrabModeAsync,
                                        CurrentTime) == AlreadyGrabbed;
    const bool pointer = XGrabPointer(display, root, False, ButtonPressMask, GrabModeAsync,
                                      GrabModeAsync, None, None, CurrentTime) == AlreadyGrabbed;
    XUngrabKeyboard(display, CurrentTime);
    XUngrabPointer(display, CurrentTime);
    XSync(display, False);
    std::printf("%s%s%s\n", keyboard ? "keyboard" : "", keyboard && pointer ? " " : "",
                pointer ? "pointer" : "");
    return 0;
}

int printTop(Display *display)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return 1;
    // Bottom to top.
    Window top = 0;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) &&
            attributes.map_state == IsViewable)
            top = children[i];
    }
    XFree(children);
    std::printf("%lu\n", top);
    return 0;
}

int recordKeys(Display *display)
{
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 200, 100,
                                              0, 0, WhitePixel(display, DefaultScreen(display)));
    XSelectInput(display, window, KeyPressMask | StructureNotifyMask);
    XStoreName(display, window, "e2e keys");
    XMapWindow(display, window);
    XEvent event;
    do
        XNextEvent(display, &event);
    while (event.type != MapNotify);
    std::printf("%lu\n", window);
    std::fflush(stdout);
    for (;;) {
        XNextEvent(display, &event);
        if (event.type != KeyPress)
            continue;
        const char *name = XKeysymToString(XLookupKeysym(&event.xkey, 0));
        std::printf("%s\n", name ? name : "?");
        std::fflush(stdout);
    }
}

// Stays until killed, as the program that did it would.
[[noreturn]] void stay(Display *display)
{
    std::fflush(stdout);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
    }
}

[[noreturn]] void cover(Display *display)
{
    const int screen = DefaultScreen(display);
    const Window window = XCreateSimpleWindow(
        display, DefaultRootWindow(display), 0, 0, unsigned(DisplayWidth(display, screen)),
        unsigned(DisplayHeight(display, screen)), 0, 0, WhitePixel(display, screen));
    XStoreName(display, window, "e2e cover");
    XMapRaised(display, window);
    XRaiseWindow(display, window);
    XSync(display, False);
    std::printf("%lu\n", window);
    stay(display);
}

[[noreturn]] void steal(Display *display, Window window)
{
    const Window root = DefaultRootWindow(display);
    // One batch: the server runs it before the lock hears of the unmap.
    XUnmapWindow(display, window);
    const bool keyboard = XGrabKeyboard(display, root, False, GrabModeAsync, GrabModeAsync,
                                        CurrentTime) == GrabSuccess;
    const bool pointer = XGrabPointer(display, root, False, ButtonPressMask, GrabModeAsync,
                                      GrabModeAsync, None, None, CurrentTime) == GrabSuccess;
    std::printf("%s%s%s\n", keyboard ? "keyboard" : "", keyboard && pointer ? " " : "",
                pointer ? "pointer" : "");
    stay(display);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc >= 3 && std::strcmp(argv[1], "bind") == 0) {
        Display *display = XOpenDisplay(nullptr);
        if (!display) {
            std::fprintf(stderr, "%s: cannot open the display\n", argv[0]);
            return 1;
        }
        const int status = bindKeysyms(display, argv + 2, argc - 2);
        XCloseDisplay(display);
        return status;
    }
    if (argc == 2 && std::strcmp(argv[1], "cover") == 0) {
        if (Display *display = XOpenDisplay(nullptr))
            cover(display);
        return 1;
    }
    if (argc == 4 && std::strcmp(argv[1], "resize") == 0) {
        Display *display = XOpenDisplay(nullptr);
        if (!display)
            return 1;
        const int width = std::atoi(argv[2]), height = std::atoi(argv[3]);
        const int screen = DefaultScreen(display);
        const Window root = DefaultRootWindow(display);
        const int mmWidth = DisplayWidthMM(display, screen) * width / DisplayWidth(display, screen);
        const int mmHeight =
            DisplayHeightMM(display, screen) * height / DisplayHeight(display, screen);
        // The first monitor off while the size changes, and on again at 0,0 where it fits.
        XRRScreenResources *resources = XRRGetScreenResources(display, root);
        if (!resources || resources->ncrtc < 1)
            return 1;
        const RRCrtc crtc = resources->crtcs[0];
        XRRCrtcInfo *info = XRRGetCrtcInfo(display, resources, crtc);
        const RRMode mode = info->mode ? info->mode : resources->modes[0].id;
        XRRSetCrtcConfig(display, resources, crtc, CurrentTime, 0, 0, None, RR_Rotate_0, nullptr,
                         0);
        XRRSetScreenSize(display, root, width, height, mmWidth, mmHeight);
        for (int i = 0; i < resources->nmode; ++i)
            if (resources->modes[i].id == mode && int(resources->modes[i].width) <= width &&
                int(resources->modes[i].height) <= height)
                XRRSetCrtcConfig(display, resources, crtc, CurrentTime, 0, 0, mode, RR_Rotate_0,
                                 info->noutput ? info->outputs : resources->outputs,
                                 info->noutput ? info->noutput : resources->noutput);
        XRRFreeCrtcInfo(info);
        XRRFreeScreenResources(resources);
        XSync(display, False);
        XCloseDisplay(display);
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "steal") == 0) {
        Display *display = XOpenDisplay(nullptr);
        const unsigned long window = std::strtoul(argv[2], nullptr, 0);
        if (display && window != 0)
            steal(display, window);
        return 1;
    }
    if (argc == 2 && (std::strcmp(argv[1], "grabbed") == 0 || std::strcmp(argv[1], "typed") == 0 ||
                      std::strcmp(argv[1], "top") == 0)) {
        Display *display = XOpenDisplay(nullptr);
        if (!display) {
            std::fprintf(stderr, "%s: cannot open the display\n", argv[0]);
            return 1;
        }
        const int status = std::strcmp(argv[1], "grabbed") == 0 ? reportGrabs(display)
                           : std::strcmp(argv[1], "top") == 0   ? printTop(display)
                                                                : recordKeys(display);
        XCloseDisplay(display);
        return status;
    }
    const char *what = argc >= 3 ? argv[1] : "";
    const bool close = argc == 3 && std::strcmp(what, "close") == 0;
    const bool iconify = argc == 3 && std::strcmp(what, "iconify") == 0;
    const bool maximise = argc == 3 && std::strcmp(what, "maximise") == 0;
    const bool looking = (argc == 4 && std::strcmp(what, "find") == 0) ||
                         (argc == 5 && std::strcmp(what, "pixel") == 0) ||
                         (argc == 7 && std::strcmp(what, "checksum") == 0);
    char *end = nullptr;
    const unsigned long window = argc >= 3 ? std::strtoul(argv[2], &end, 0) : 0;
    if (!(close || iconify || maximise || looking) || window == 0 || *end != '\0') {
        std::fprintf(
            stderr,
            "usage: %s close|iconify|maximise WINDOW | find WINDOW RRGGBB | pixel WINDOW X Y | "
            "checksum WINDOW X Y W H | bind KEYSYM... | grabbed | top | typed | cover | "
            "resize W H | steal WINDOW\n",
            argv[0]);
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "%s: cannot open the display\n", argv[0]);
        return 1;
    }
    if (looking) {
        const int status = look(display, window, what, argv + 3, argc - 3);
        XCloseDisplay(display);
        return status;
    }
    if (close)
        closeWindow(display, window);
    else if (maximise)
        maximiseWindow(display, window);
    else
        iconifyWindow(display, window);
    // An unknown window ends the program here through Xlib's error handler, with status 1.
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}
