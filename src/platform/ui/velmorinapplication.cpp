#include "platform/ui/velmorinapplication.h"

#include "platform/ui/applicationaccessible.h"
#include "platform/ui/exceptionreporter.h"

#include <QIcon>
#include <QPixmap>

VelmorinApplication::VelmorinApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    // The menu bar belongs to the window, with help at its right end, also where the desktop
    // offers a global one; asking the desktop for one would cost the start a bus round trip.
    setAttribute(Qt::AA_DontUseNativeMenuBar);
    InstallApplicationAccessible();

    // Every window carries the menu entry's icon, and the desktop can match the windows to the
    // entry (velmorin.desktop) by name. The sizes of a title bar and a task list only: each window
    // sends all of them to the display.
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64})
        icon.addPixmap(QPixmap(QStringLiteral(":/pictures/velmorin-%1.png").arg(size)));
    setWindowIcon(icon);
    setDesktopFileName(QStringLiteral("velmorin"));
}

bool VelmorinApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ExceptionReporter::reportCurrent();
        return false;
    }
}
