/*
 * Checks the chain of the event log from the console and turns the outcome into one printed line
 * and an exit status. The path comes from the command line's data folder, VerifyEventChain does
 * the reading, and the switch maps its status to the message and the number.
 */
#include "app/verifyeventsmode.h"

#include "app/commandline.h"
#include "core/eventlog/event.h"
#include "core/eventlog/eventchain.h"
#include "platform/core/filelocations.h"

#include <QDir>

#include <cstdio>

namespace {

void Print(FILE *stream, const QString &text)
{
    // The length written is that of the converted bytes: an accented letter may take more than
    // one.
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

} // namespace

int RunVerifyEvents(const TCommandLine &commandLine)
{
    // Read where the cash desk keeps it; the folder is neither made nor entered.
    const QString dataFolder = FileLocationsOfRun(commandLine.dataDir).dataFolder;
    // An empty data folder stands for the current one.
    const QString path =
        QDir(dataFolder.isEmpty() ? QDir::currentPath() : dataFolder).filePath(EventsFile);
    const TEventChainResult result = VerifyEventChain(path);
    switch (result.Status) {
    case EventChainStatus::Intact:
        Print(stdout, QStringLiteral("%1: v pořádku\n").arg(path));
        return 0;
    case EventChainStatus::Broken:
        Print(stdout, QStringLiteral("%1: řádek %2 byl změněn, vložen, nebo před ním chybí "
                                     "řádek\n")
                          .arg(path)
                          .arg(result.Line));
        return 1;
    case EventChainStatus::TornLine:
        Print(stdout,
              QStringLiteral("%1: poslední řádek %2 je neúplný\n").arg(path).arg(result.Line));
        return 1;
    case EventChainStatus::Unreadable:
        // No verdict was reached, so the message goes to stderr and not among the results on
        // stdout.
        break;
    }
    Print(stderr, QStringLiteral("velmorin: %1\n").arg(result.Error));
    return 3;
}
