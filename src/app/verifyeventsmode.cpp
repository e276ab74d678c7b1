/*
 * Checks the event log's chain and turns the result into one line of text and an exit status.
 * VerifyEventChain does the checking; RunVerifyEvents finds the file and words the outcome.
 * Findings about the log go to standard output with status 0 or 1, while a log that cannot be read
 * is told on standard error with status 3, so a script can tell a bad log from a check that did
 * not take place.
 */
#include "app/verifyeventsmode.h"

#include "app/commandline.h"
#include "core/eventlog/event.h"
#include "core/eventlog/eventchain.h"
#include "core/eventlog/eventhead.h"
#include "platform/core/filelocations.h"

#include <QDir>

#include <cstdio>

namespace {

void Print(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

} // namespace

int RunVerifyEvents(const TCommandLine &commandLine)
{
    // Read where the cash desk keeps it; the folder is neither made nor entered.
    const QString dataFolder = FileLocationsOfRun(commandLine.dataDir).dataFolder;
    // An empty data folder name stands for the current folder.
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
    // Here the result counts the lines missing from the end, so Missing is printed and not Line.
    case EventChainStatus::Cut:
        Print(stdout,
              QStringLiteral("%1: chybí %2 řádků na konci\n").arg(path).arg(result.Missing));
        return 1;
    case EventChainStatus::HeadMismatch:
        Print(stdout, QStringLiteral("%1: řádek %2 nesouhlasí s hlavou logu %3\n")
                          .arg(path)
                          .arg(result.Line)
                          .arg(EventHeadPath(path)));
        return 1;
    // Counted as a failure although no line is at fault: without a usable head nobody can tell
    // whether lines were cut from the end. An empty Error means the head is absent; otherwise the
    // text gives the reason.
    case EventChainStatus::NoHead:
        Print(stdout,
              result.Error.isEmpty()
                  ? QStringLiteral("%1: chybí hlava logu %2, konec logu nelze ověřit\n")
                        .arg(path, EventHeadPath(path))
                  : QStringLiteral("%1: konec logu nelze ověřit: %2\n").arg(path, result.Error));
        return 1;
    // Leaves the switch for the standard error message below; every other status has returned by
    // then.
    case EventChainStatus::Unreadable:
        break;
    }
    Print(stderr, QStringLiteral("velmorin: %1\n").arg(result.Error));
    return 3;
}
