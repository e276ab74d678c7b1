#pragma once

#include <X11/Xft/Xft.h>
#include <X11/Xlib.h>

#include <string>
#include <vector>

// The lock's windows on one X display: one override-redirect window over the whole of each X
// screen, the station's name and the message drawn in the middle of every monitor. Hold() puts
// them back as a lock must be (mapped, above every other window, both grabs taken) and says
// whether they are so now, asked of the server after the repair.
class TLockScreen
{
public:
    TLockScreen(Display *display, int station);
    ~TLockScreen();
    TLockScreen(const TLockScreen &) = delete;
    TLockScreen &operator=(const TLockScreen &) = delete;

    // True when every screen is covered, on top, and the keyboard and the pointer are held.
    bool Hold();
    // Redraws on exposure and follows the screens' size and monitors; true when the event may
    // have moved, hidden or covered a window of the lock (time to Hold again).
    bool Handle(XEvent &event);

private:
    struct TCover
    {
        int screen = 0;
        Window root = 0;
        Window window = 0;
        XftDraw *draw = nullptr;
        int width = 0;
        int height = 0;
    };

    void Create(int screen);
    void Fit(TCover &cover);
    void Draw(TCover &cover);
    bool Shown(const TCover &cover);
    bool OnTop(const TCover &cover);
    bool Grab(const TCover &cover);

    Display *FDisplay;
    std::string FName;
    int FRandrEvent = -1;
    std::vector<TCover> FCovers;
};
