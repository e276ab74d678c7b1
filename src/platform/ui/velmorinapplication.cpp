#include "platform/ui/velmorinapplication.h"

#include "platform/ui/exceptionreporter.h"

VelmorinApplication::VelmorinApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool VelmorinApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ExceptionReporter::reportCurrent();
        return false;
    }
}
