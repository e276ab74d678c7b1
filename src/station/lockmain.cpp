// velmorin-lock: the station agent's lock window for an X11 desktop. The agent starts it to lock
// and ends it with SIGTERM to unlock; "locked" on stdout says that every screen is covered and
// the keyboard and the pointer are held.
#include "platform/ui/sessionendwatcher.h"
#include "station/lockwindow.h"

#include "core/stationlink/linkmessage.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <X11/Xlib.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velmorin-lock"));
    QApplication::setQuitOnLastWindowClosed(false);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Zámek stanice kavárny Velmorin"));
    parser.addHelpOption();
    const QCommandLineOption stationOption(
        QStringLiteral("station"), QStringLiteral("Číslo stanice (1 až 64)."), QStringLiteral("N"));
    parser.addOption(stationOption);
    parser.process(app);
    bool ok = false;
    const int station = parser.value(stationOption).toInt(&ok);
    if (!ok || station < 1 || station > LinkMessage::MaxStation) {
        std::fprintf(stderr, "Zadejte --station N (1 až %d).\n", LinkMessage::MaxStation);
        return 2;
    }

    SessionEndWatcher ending;
    QObject::connect(&ending, &SessionEndWatcher::sessionEnding, [] { QApplication::exit(0); });

    std::vector<std::unique_ptr<TLockWindow>> windows;
    QTimer grab;
    bool told = false;
    grab.setInterval(100);
    QObject::connect(&grab, &QTimer::timeout, [&] {
        const bool shown = std::all_of(windows.begin(), windows.end(), [](const auto &window) {
            return window->windowHandle() && window->windowHandle()->isExposed();
        });
        if (windows.empty() || !shown || !windows.front()->Grab())
            return;
        grab.stop();
        if (!told) {
            told = true;
            std::printf("locked\n");
            std::fflush(stdout);
        }
    });
    // A window mapped later goes above the lock: without a window manager nothing keeps it on
    // top but raising it again. (QWidget::raise sends nothing for this window.)
    QTimer raise;
    auto *x11 = app.nativeInterface<QNativeInterface::QX11Application>();
    QObject::connect(&raise, &QTimer::timeout, [&] {
        for (const auto &window : windows)
            XRaiseWindow(x11->display(), ::Window(window->winId()));
        XFlush(x11->display());
    });
    if (x11)
        raise.start(500);
    const auto cover = [&](QScreen *screen) {
        windows.push_back(std::make_unique<TLockWindow>(station, screen));
        windows.back()->show();
        grab.start();
    };
    for (QScreen *screen : QGuiApplication::screens())
        cover(screen);
    QObject::connect(&app, &QGuiApplication::screenAdded, cover);
    // The grabs belong to the first window: when its screen goes, the next one takes them.
    QObject::connect(&app, &QGuiApplication::screenRemoved, [&](QScreen *screen) {
        std::erase_if(windows, [screen](const auto &window) { return window->screen() == screen; });
        grab.start();
    });
    return QApplication::exec();
}
