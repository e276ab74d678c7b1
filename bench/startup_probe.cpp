// Starts a program and watches it with the X server's DAMAGE extension: the time from just before
// the program is spawned until the window with the expected title has been painted completely
// (the union of the areas drawn into it covers the whole window), then the peak memory and the
// CPU time of all its threads at that moment, taken with the program stopped (SIGSTOP).
//
//   startup_probe [options] TITLE PROGRAM [ARG...]
//     --return-to TITLE2   after TITLE, send Return through XTEST and measure until TITLE2 has
//                          been painted; its time is TITLE's plus the time from the Return
//     --smaps PREFIX       write the resident memory by mapped file at each measured paint to
//                          PREFIX.1 (TITLE) and PREFIX.2 (TITLE2): "RSS-KiB PSS-KiB file"
//     --open-stations N    then press the "Spustit" button of N closed station panels (XTEST)
//     --idle SECONDS       then count the voluntary context switches of every thread over
//                          SECONDS, after 5 s of settling
//
// The program runs with the probe's environment and working folder; its output goes to stderr.
// One line per measured window on stdout: "title=... us=... kib=... cpu_us=... size=WxH".
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

extern char **environ;

namespace {

Display *dpy;
int damageEvent;
pid_t child;

long long nowUs()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000000LL + ts.tv_nsec / 1000;
}

[[noreturn]] void fail(const std::string &why)
{
    std::fprintf(stderr, "startup_probe: %s\n", why.c_str());
    if (child > 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    std::exit(1);
}

// Windows of the program vanish while we look at them; that is not an error here.
int ignoreErrors(Display *, XErrorEvent *)
{
    return 0;
}

std::string windowTitle(Window w)
{
    static const Atom netName = XInternAtom(dpy, "_NET_WM_NAME", False);
    static const Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char *data = nullptr;
    std::string title;
    if (XGetWindowProperty(dpy, w, netName, 0, 1024, False, utf8, &type, &format, &count, &after,
                           &data) == Success &&
        data) {
        title.assign(reinterpret_cast<char *>(data), count);
        XFree(data);
        return title;
    }
    char *name = nullptr;
    if (XFetchName(dpy, w, &name) && name) {
        title = name;
        XFree(name);
    }
    return title;
}

struct Watched
{
    Damage damage = 0;
    Region drawn = nullptr;
    bool mapped = false;
};

std::map<Window, Watched> watched;

// Until TITLE's window has been drawn all over; returns the window, its size and the time.
struct Painted
{
    Window window;
    int width, height;
    long long at;
};

Painted waitPainted(const std::string &title, long long deadline)
{
    for (;;) {
        while (XPending(dpy)) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            if (ev.type == CreateNotify) {
                Watched &w = watched[ev.xcreatewindow.window];
                w.damage = XDamageCreate(dpy, ev.xcreatewindow.window, XDamageReportRawRectangles);
                w.drawn = XCreateRegion();
            } else if (ev.type == MapNotify) {
                auto it = watched.find(ev.xmap.window);
                if (it != watched.end())
                    it->second.mapped = true;
            } else if (ev.type == DestroyNotify) {
                auto it = watched.find(ev.xdestroywindow.window);
                if (it != watched.end()) {
                    XDestroyRegion(it->second.drawn);
                    watched.erase(it);
                }
            } else if (ev.type == damageEvent + XDamageNotify) {
                const long long at = nowUs();
                const auto &d = reinterpret_cast<const XDamageNotifyEvent &>(ev);
                auto it = watched.find(d.drawable);
                if (it == watched.end())
                    continue;
                XRectangle area = d.area;
                XUnionRectWithRegion(&area, it->second.drawn, it->second.drawn);
                const XRectangle &g = d.geometry;
                if (it->second.mapped &&
                    XRectInRegion(it->second.drawn, 0, 0, g.width, g.height) == RectangleIn &&
                    windowTitle(d.drawable) == title)
                    return {d.drawable, g.width, g.height, at};
            }
        }
        int status;
        if (waitpid(child, &status, WNOHANG) == child) {
            child = 0;
            fail("the program ended before \"" + title + "\" was painted");
        }
        const long long left = deadline - nowUs();
        if (left <= 0)
            fail("no painted window \"" + title + "\"");
        pollfd pfd{ConnectionNumber(dpy), POLLIN, 0};
        poll(&pfd, 1, int(std::min(left / 1000 + 1, 50LL)));
    }
}

long long readStatusKib(pid_t pid, const char *field)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    const size_t len = std::strlen(field);
    while (std::getline(in, line)) {
        if (line.compare(0, len, field) == 0)
            return std::atoll(line.c_str() + len);
    }
    return -1;
}

long long cpuUs(pid_t pid)
{
    clockid_t clock;
    timespec ts;
    if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &ts) != 0)
        return -1;
    return ts.tv_sec * 1000000LL + ts.tv_nsec / 1000;
}

// Resident memory by mapped file ([heap], [anon] and the like by their kind).
void writeSmaps(pid_t pid, const std::string &path)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps");
    std::map<std::string, std::pair<long long, long long>> byName; // Rss, Pss in KiB
    std::string line, name;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (first.find('-') != std::string::npos && first.back() != ':') {
            std::string perms, offset, dev, inode;
            words >> perms >> offset >> dev >> inode;
            std::getline(words, name);
            name.erase(0, name.find_first_not_of(' '));
            if (name.empty())
                name = "[anon]";
            const size_t slash = name.rfind('/');
            if (slash != std::string::npos)
                name = name.substr(slash + 1);
        } else if (first == "Rss:") {
            long long kib;
            words >> kib;
            byName[name].first += kib;
        } else if (first == "Pss:") {
            long long kib;
            words >> kib;
            byName[name].second += kib;
        }
    }
    std::vector<std::pair<std::string, std::pair<long long, long long>>> rows(byName.begin(),
                                                                              byName.end());
    std::sort(rows.begin(), rows.end(),
              [](const auto &a, const auto &b) { return a.second.first > b.second.first; });
    std::ofstream out(path);
    for (const auto &[file, kib] : rows) {
        if (kib.first > 0)
            out << kib.first << ' ' << kib.second << ' ' << file << '\n';
    }
}

std::string smapsPrefix;

void report(const std::string &title, const Painted &p, long long us, int which)
{
    kill(child, SIGSTOP);
    int status;
    waitpid(child, &status, WUNTRACED);
    if (!smapsPrefix.empty())
        writeSmaps(child, smapsPrefix + '.' + std::to_string(which));
    const long long kib = readStatusKib(child, "VmHWM:");
    const long long cpu = cpuUs(child);
    std::printf("title=%s us=%lld kib=%lld cpu_us=%lld size=%dx%d\n", title.c_str(), us, kib, cpu,
                p.width, p.height);
    std::fflush(stdout);
}

void pressKey(KeySym sym)
{
    const KeyCode code = XKeysymToKeycode(dpy, sym);
    XTestFakeKeyEvent(dpy, code, True, CurrentTime);
    XTestFakeKeyEvent(dpy, code, False, CurrentTime);
    XFlush(dpy);
}

void click(Window w, int x, int y, unsigned button)
{
    int rx, ry;
    Window ignored;
    XTranslateCoordinates(dpy, w, DefaultRootWindow(dpy), x, y, &rx, &ry, &ignored);
    XTestFakeMotionEvent(dpy, -1, rx, ry, CurrentTime);
    XTestFakeButtonEvent(dpy, button, True, CurrentTime);
    XTestFakeButtonEvent(dpy, button, False, CurrentTime);
    XSync(dpy, False);
}

// The station panels' colours: closed, closed and selected.
constexpr unsigned long Closed = 0xFFBFBF, ClosedSelected = 0xFF7D7D;

// The top-left inside the border of the first closed panel whose button is in view.
bool findClosedPanel(Window w, int width, int height, int &px, int &py)
{
    XImage *image = XGetImage(dpy, w, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!image)
        return false;
    bool found = false;
    for (int y = 0; y + 30 < height && !found; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y) & 0xFFFFFF;
            if (pixel != Closed && pixel != ClosedSelected)
                continue;
            // A panel cut off at the top shows its colour without its border above it.
            const unsigned long above = y > 0 ? XGetPixel(image, x, y - 1) & 0xFFFFFF : 0;
            const unsigned long left = x > 0 ? XGetPixel(image, x - 1, y) & 0xFFFFFF : 0;
            if (above == pixel || left == pixel)
                continue;
            px = x;
            py = y;
            found = true;
            break;
        }
    }
    XDestroyImage(image);
    return found;
}

unsigned long pixelAt(Window w, int x, int y)
{
    XImage *image = XGetImage(dpy, w, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return 0;
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel;
}

// Presses "Spustit" on closed panels (at 75,6 inside a 160 x 80 panel) until `count` are open,
// scrolling the grid down with the wheel when none is in view; returns how many it opened.
int openStations(const Painted &main, int count)
{
    int opened = 0, scrolls = 0;
    // The wheel turns over the first panel found, at the top of the grid's view.
    int wheelX = -1, wheelY = -1;
    while (opened < count && scrolls < 100) {
        int x, y;
        if (!findClosedPanel(main.window, main.width, main.height, x, y)) {
            if (wheelX < 0)
                break;
            click(main.window, wheelX, wheelY, 5);
            ++scrolls;
            usleep(100000);
            continue;
        }
        if (wheelX < 0) {
            wheelX = x + 40;
            wheelY = y + 30;
        }
        // The border is 2 pixels wide; the button is 75 x 20 at 75,6.
        click(main.window, x - 2 + 110, y - 2 + 15, 1);
        const long long deadline = nowUs() + 3000000;
        unsigned long pixel;
        while ((pixel = pixelAt(main.window, x, y)) == Closed || pixel == ClosedSelected) {
            if (nowUs() > deadline)
                fail("a station did not open");
            usleep(10000);
        }
        ++opened;
    }
    return opened;
}

struct ThreadSwitches
{
    std::string name;
    long long voluntary;
};

std::map<int, ThreadSwitches> threadSwitches(pid_t pid)
{
    std::map<int, ThreadSwitches> result;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR *dir = opendir(tasks.c_str());
    if (!dir)
        return result;
    while (dirent *entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        const int tid = std::atoi(entry->d_name);
        std::ifstream status(tasks + "/" + entry->d_name + "/status");
        std::string line;
        ThreadSwitches t{"", -1};
        while (std::getline(status, line)) {
            if (line.compare(0, 5, "Name:") == 0)
                t.name = line.substr(line.find_first_not_of(" \t", 5));
            else if (line.compare(0, 24, "voluntary_ctxt_switches:") == 0)
                t.voluntary = std::atoll(line.c_str() + 24);
        }
        result[tid] = t;
    }
    closedir(dir);
    return result;
}

void measureIdle(int seconds)
{
    sleep(5);
    const auto before = threadSwitches(child);
    sleep(unsigned(seconds));
    const auto after = threadSwitches(child);
    long long total = 0;
    for (const auto &[tid, t] : after) {
        const auto it = before.find(tid);
        const long long wakes = t.voluntary - (it == before.end() ? 0 : it->second.voluntary);
        total += wakes;
        std::printf("thread tid=%d name=%s wakes=%lld%s\n", tid, t.name.c_str(), wakes,
                    it == before.end() ? " (new)" : "");
    }
    for (const auto &[tid, t] : before) {
        if (!after.count(tid))
            std::printf("thread tid=%d name=%s ended\n", tid, t.name.c_str());
    }
    std::printf("idle seconds=%d threads=%zu wakes=%lld per_s=%.3f\n", seconds, after.size(), total,
                double(total) / seconds);
}

} // namespace

int main(int argc, char *argv[])
{
    std::string returnTo;
    int stations = 0, idle = 0;
    int i = 1;
    for (; i + 1 < argc && std::strncmp(argv[i], "--", 2) == 0; i += 2) {
        const std::string option = argv[i];
        if (option == "--return-to")
            returnTo = argv[i + 1];
        else if (option == "--smaps")
            smapsPrefix = argv[i + 1];
        else if (option == "--open-stations")
            stations = std::atoi(argv[i + 1]);
        else if (option == "--idle")
            idle = std::atoi(argv[i + 1]);
        else
            fail("unknown option " + option);
    }
    if (argc - i < 2)
        fail("usage: startup_probe [options] TITLE PROGRAM [ARG...]");
    const std::string title = argv[i];
    char **program = argv + i + 1;

    dpy = XOpenDisplay(nullptr);
    if (!dpy)
        fail("cannot open the display");
    XSetErrorHandler(ignoreErrors);
    int damageError, major, minor, xtestEvent, xtestError;
    if (!XDamageQueryExtension(dpy, &damageEvent, &damageError))
        fail("the X server has no DAMAGE");
    if (!XTestQueryExtension(dpy, &xtestEvent, &xtestError, &major, &minor))
        fail("the X server has no XTEST");
    XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
    // The keys come from the server's XTEST keyboard. Its first key announces a new keyboard to
    // every client, and each reloads its keymap (measured: 1.4 ms more to the main window); a
    // person's Return comes from the keyboard in use. So a Shift goes first, before the program.
    pressKey(XK_Shift_L);
    XSync(dpy, False);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
    const long long start = nowUs();
    if (posix_spawn(&child, program[0], &actions, nullptr, program, environ) != 0)
        fail(std::string("cannot start ") + program[0]);

    const Painted first = waitPainted(title, start + 30000000);
    const long long firstUs = first.at - start;
    report(title, first, firstUs, 1);
    Painted last = first;
    if (!returnTo.empty()) {
        kill(child, SIGCONT);
        XSetInputFocus(dpy, first.window, RevertToParent, CurrentTime);
        XSync(dpy, False);
        const long long enter = nowUs();
        pressKey(XK_Return);
        last = waitPainted(returnTo, enter + 30000000);
        report(returnTo, last, firstUs + (last.at - enter), 2);
    }
    kill(child, SIGCONT);
    if (stations > 0)
        std::printf("stations opened=%d\n", openStations(last, stations));
    if (idle > 0)
        measureIdle(idle);

    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return 0;
}
