// velmorin-lock: the station agent's lock for an X11 desktop, run as the desktop's user in that
// user's session. It covers every screen and holds the keyboard and the pointer, puts itself back
// whenever another client unmaps, covers or out-grabs it, and says on stdout what it is: "locked"
// while it is mapped, on top and holding both grabs, "unlocked" otherwise, at every change and
// again every half second, so that the agent can tell a lock that hangs. SIGTERM ends it.
#include "lock/lockscreen.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
// How often the lock looks at itself without being told of a change.
constexpr int CheckMs = 100;
constexpr auto RepeatEvery = std::chrono::milliseconds(500);

// A window of another client that went away between two requests is no reason to end.
int IgnoreError(Display *, XErrorEvent *)
{
    return 0;
}

bool Say(bool locked)
{
    return std::printf("%s\n", locked ? "locked" : "unlocked") > 0 && std::fflush(stdout) == 0;
}

int Usage()
{
    std::fprintf(stderr, "Použití: velmorin-lock --station N (1 až 64)\n");
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::printf("Použití: velmorin-lock --station N\nZámek stanice kavárny Velmorin.\n");
        return 0;
    }
    if (argc != 3 || std::strcmp(argv[1], "--station") != 0)
        return Usage();
    char *end = nullptr;
    errno = 0;
    const long station = std::strtol(argv[2], &end, 10);
    if (errno != 0 || *end != '\0' || end == argv[2] || station < 1 || station > 64)
        return Usage();

    sigset_t signals;
    sigemptyset(&signals);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&signals, signal);
    sigprocmask(SIG_BLOCK, &signals, nullptr);
    const int signalFd = signalfd(-1, &signals, SFD_CLOEXEC);
    // A closed stdout (the agent gone) ends the lock by the write, not by SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);

    Display *display = XOpenDisplay(nullptr);
    if (!display || signalFd < 0) {
        std::fprintf(stderr, "velmorin-lock: displej %s nelze otevřít\n", XDisplayName(nullptr));
        return 1;
    }
    XSetErrorHandler(IgnoreError);
    int status = 0;
    {
        TLockScreen lock(display, int(station));
        bool locked = lock.Hold();
        if (!Say(locked))
            status = 1;
        Clock::time_point said = Clock::now();
        Clock::time_point checked = said;
        pollfd watched[2] = {{ConnectionNumber(display), POLLIN, 0}, {signalFd, POLLIN, 0}};
        while (status == 0) {
            const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(
                checked + std::chrono::milliseconds(CheckMs) - Clock::now());
            watched[1].revents = 0;
            // Events already read into Xlib's queue would not wake poll.
            if (XPending(display) == 0)
                poll(watched, 2, int(std::max<long>(0, wait.count())));
            if (watched[1].revents & POLLIN)
                break;
            bool moved = false;
            while (XPending(display) > 0) {
                XEvent event;
                XNextEvent(display, &event);
                moved = lock.Handle(event) || moved;
            }
            if (!moved && Clock::now() - checked < std::chrono::milliseconds(CheckMs))
                continue;
            const bool now = lock.Hold();
            checked = Clock::now();
            if (now != locked || checked - said >= RepeatEvery) {
                locked = now;
                said = checked;
                if (!Say(locked))
                    status = 1;
            }
        }
    }
    XCloseDisplay(display);
    return status;
}
