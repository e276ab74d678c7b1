#include "lock/lockscreen.h"

#include <X11/Xatom.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <cstdio>

namespace {

const char *const Message = "Stanice je zamčena. Obraťte se prosím na obsluhu.";
constexpr unsigned long Background = 0x202020;

struct TArea
{
    int x, y, width, height;
};

// The monitors of a screen, as RandR tells them; the whole screen without RandR.
std::vector<TArea> Monitors(Display *display, Window root, int width, int height)
{
    std::vector<TArea> areas;
    int count = 0;
    int event = 0, error = 0;
    if (XRRQueryExtension(display, &event, &error)) {
        if (XRRMonitorInfo *monitors = XRRGetMonitors(display, root, True, &count)) {
            for (int i = 0; i < count; ++i)
                areas.push_back(
                    {monitors[i].x, monitors[i].y, monitors[i].width, monitors[i].height});
            XRRFreeMonitors(monitors);
        }
    }
    if (areas.empty())
        areas.push_back({0, 0, width, height});
    return areas;
}

int TextWidth(Display *display, XftFont *font, const std::string &text)
{
    XGlyphInfo extents;
    XftTextExtentsUtf8(display, font, reinterpret_cast<const FcChar8 *>(text.data()),
                       int(text.size()), &extents);
    return extents.xOff;
}

// The words of `text` in lines no wider than `width`.
std::vector<std::string> Wrap(Display *display, XftFont *font, const std::string &text, int width)
{
    std::vector<std::string> lines;
    std::string line;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string word = text.substr(start, end - start);
        const std::string longer = line.empty() ? word : line + ' ' + word;
        if (!line.empty() && TextWidth(display, font, longer) > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
        start = end + 1;
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

} // namespace

TLockScreen::TLockScreen(Display *display, int station) : FDisplay(display)
{
    char name[16];
    std::snprintf(name, sizeof name, "PC %02d", station);
    FName = name;
    int error = 0;
    if (!XRRQueryExtension(display, &FRandrEvent, &error))
        FRandrEvent = -1;
    for (int screen = 0; screen < ScreenCount(display); ++screen)
        Create(screen);
    XSync(display, False);
}

TLockScreen::~TLockScreen()
{
    XUngrabKeyboard(FDisplay, CurrentTime);
    XUngrabPointer(FDisplay, CurrentTime);
    for (TCover &cover : FCovers) {
        XftDrawDestroy(cover.draw);
        XDestroyWindow(FDisplay, cover.window);
    }
    XSync(FDisplay, False);
}

void TLockScreen::Create(int screen)
{
    TCover cover;
    cover.screen = screen;
    cover.root = RootWindow(FDisplay, screen);
    cover.width = DisplayWidth(FDisplay, screen);
    cover.height = DisplayHeight(FDisplay, screen);
    XSetWindowAttributes attributes{};
    // Out of any window manager's hands: nobody but this program maps, moves or stacks it.
    attributes.override_redirect = True;
    attributes.background_pixel = Background;
    attributes.event_mask = ExposureMask | StructureNotifyMask | VisibilityChangeMask |
                            KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask;
    cover.window =
        XCreateWindow(FDisplay, cover.root, 0, 0, unsigned(cover.width), unsigned(cover.height), 0,
                      CopyFromParent, InputOutput, CopyFromParent,
                      CWOverrideRedirect | CWBackPixel | CWEventMask, &attributes);
    XStoreName(FDisplay, cover.window, FName.c_str());
    XChangeProperty(FDisplay, cover.window, XInternAtom(FDisplay, "_NET_WM_NAME", False),
                    XInternAtom(FDisplay, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(FName.data()), int(FName.size()));
    // Other clients' windows mapped or restacked on the screen, and the screen's size.
    XSelectInput(FDisplay, cover.root, SubstructureNotifyMask | StructureNotifyMask);
    if (FRandrEvent >= 0)
        XRRSelectInput(FDisplay, cover.root, RRScreenChangeNotifyMask);
    cover.draw = XftDrawCreate(FDisplay, cover.window, DefaultVisual(FDisplay, screen),
                               DefaultColormap(FDisplay, screen));
    XMapRaised(FDisplay, cover.window);
    FCovers.push_back(cover);
}

void TLockScreen::Fit(TCover &cover)
{
    XWindowAttributes root;
    if (!XGetWindowAttributes(FDisplay, cover.root, &root))
        return;
    if (root.width == cover.width && root.height == cover.height)
        return;
    cover.width = root.width;
    cover.height = root.height;
    XMoveResizeWindow(FDisplay, cover.window, 0, 0, unsigned(cover.width), unsigned(cover.height));
    XClearArea(FDisplay, cover.window, 0, 0, 0, 0, True);
}

void TLockScreen::Draw(TCover &cover)
{
    XftColor white;
    if (!XftColorAllocName(FDisplay, DefaultVisual(FDisplay, cover.screen),
                           DefaultColormap(FDisplay, cover.screen), "white", &white))
        return;
    for (const TArea &area : Monitors(FDisplay, cover.root, cover.width, cover.height)) {
        const int nameSize = std::clamp(area.height / 9, 24, 120);
        const int textSize = std::clamp(area.height / 26, 14, 48);
        XftFont *nameFont = XftFontOpen(FDisplay, cover.screen, XFT_FAMILY, XftTypeString, "sans",
                                        XFT_PIXEL_SIZE, XftTypeDouble, double(nameSize), XFT_WEIGHT,
                                        XftTypeInteger, XFT_WEIGHT_BOLD, nullptr);
        XftFont *textFont = XftFontOpen(FDisplay, cover.screen, XFT_FAMILY, XftTypeString, "sans",
                                        XFT_PIXEL_SIZE, XftTypeDouble, double(textSize), nullptr);
        if (nameFont && textFont) {
            const std::vector<std::string> lines =
                Wrap(FDisplay, textFont, Message, area.width * 9 / 10);
            const int lineHeight = textFont->ascent + textFont->descent;
            const int total = nameFont->ascent + nameFont->descent + lineHeight / 2 +
                              int(lines.size()) * lineHeight;
            int y = area.y + (area.height - total) * 2 / 5;
            const auto line = [&](XftFont *font, const std::string &text) {
                const int x = area.x + (area.width - TextWidth(FDisplay, font, text)) / 2;
                XftDrawStringUtf8(cover.draw, &white, font, x, y + font->ascent,
                                  reinterpret_cast<const FcChar8 *>(text.data()), int(text.size()));
                y += font->ascent + font->descent;
            };
            line(nameFont, FName);
            y += lineHeight / 2;
            for (const std::string &text : lines)
                line(textFont, text);
        }
        if (nameFont)
            XftFontClose(FDisplay, nameFont);
        if (textFont)
            XftFontClose(FDisplay, textFont);
    }
    XftColorFree(FDisplay, DefaultVisual(FDisplay, cover.screen),
                 DefaultColormap(FDisplay, cover.screen), &white);
}

bool TLockScreen::Handle(XEvent &event)
{
    const bool screenChanged = FRandrEvent >= 0 && event.type == FRandrEvent + RRScreenChangeNotify;
    if (screenChanged)
        XRRUpdateConfiguration(&event);
    for (TCover &cover : FCovers) {
        if (event.type == Expose && event.xexpose.window == cover.window &&
            event.xexpose.count == 0)
            Draw(cover);
        else if (screenChanged ||
                 (event.type == ConfigureNotify && event.xconfigure.window == cover.root)) {
            Fit(cover);
            // The monitors may have moved within the same size.
            XClearArea(FDisplay, cover.window, 0, 0, 0, 0, True);
        }
    }
    switch (event.type) {
    case MapNotify:
    case UnmapNotify:
    case ConfigureNotify:
    case CirculateNotify:
    case ReparentNotify:
    case VisibilityNotify:
    case DestroyNotify:
        return true;
    default:
        return screenChanged;
    }
}

bool TLockScreen::Shown(const TCover &cover)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(FDisplay, cover.window, &attributes) &&
           attributes.map_state == IsViewable && attributes.x == 0 && attributes.y == 0 &&
           attributes.width == cover.width && attributes.height == cover.height;
}

bool TLockScreen::OnTop(const TCover &cover)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(FDisplay, cover.root, &root, &parent, &children, &count))
        return false;
    // Bottom to top: nothing shown may come after the lock's window.
    bool above = false;
    bool covered = false;
    for (unsigned i = 0; i < count && !covered; ++i) {
        if (children[i] == cover.window) {
            above = true;
            continue;
        }
        XWindowAttributes attributes;
        covered = above && XGetWindowAttributes(FDisplay, children[i], &attributes) &&
                  attributes.map_state == IsViewable && attributes.c_class == InputOutput;
    }
    if (children)
        XFree(children);
    return above && !covered;
}

bool TLockScreen::Grab(const TCover &cover)
{
    // Taken again every time: for a grab already held this changes nothing, and the answer is
    // the server's word that this client holds it.
    const bool keyboard = XGrabKeyboard(FDisplay, cover.window, False, GrabModeAsync, GrabModeAsync,
                                        CurrentTime) == GrabSuccess;
    const bool pointer =
        XGrabPointer(FDisplay, cover.window, False, ButtonPressMask | ButtonReleaseMask,
                     GrabModeAsync, GrabModeAsync, None, None, CurrentTime) == GrabSuccess;
    return keyboard && pointer;
}

bool TLockScreen::Hold()
{
    for (TCover &cover : FCovers) {
        Fit(cover);
        if (!Shown(cover))
            XMapRaised(FDisplay, cover.window);
        else if (!OnTop(cover))
            XRaiseWindow(FDisplay, cover.window);
    }
    // The grabs belong to the first screen's window; the pointer may wander to the others.
    bool held = !FCovers.empty() && Grab(FCovers.front());
    for (const TCover &cover : FCovers)
        held = Shown(cover) && OnTop(cover) && held;
    return held;
}
