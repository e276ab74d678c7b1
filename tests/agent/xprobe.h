#pragma once

#include <string>

// Looks at an X display from inside the test, as another client of it: fast enough to tell
// within a few milliseconds when a lock has put itself back.
class XProbe
{
public:
    explicit XProbe(const std::string &display);
    ~XProbe();
    XProbe(const XProbe &) = delete;
    XProbe &operator=(const XProbe &) = delete;

    bool Open() const { return FDisplay != nullptr; }
    // Which grabs another client holds: "keyboard pointer" when both (tried on the root window
    // and let go at once).
    std::string Grabs();
    // The top-most shown child of the root window, 0 for none.
    unsigned long Top();
    bool Viewable(unsigned long window);
    // "WxH+X+Y" of a window, of the root window for 0.
    std::string Geometry(unsigned long window);

private:
    struct _XDisplay *FDisplay;
};
