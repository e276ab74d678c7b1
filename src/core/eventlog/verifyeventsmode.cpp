/*
 * Checks the chain of the event log from the command line and gives the outcome as text and exit
 * status. IsVerifyEventsRun only tells whether the arguments ask for this; RunVerifyEvents parses
 * them again, finds the file and has the chain walked. Results go to stdout, errors to stderr.
 */
#include "core/eventlog/verifyeventsmode.h"

#include "core/eventlog/event.h"
#include "core/eventlog/eventchain.h"
#include "platform/core/commandline.h"
#include "platform/core/filelocations.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

namespace {

// The bytes are written as they are, so a percent sign in a path is not read as a format.
void Print(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

} // namespace

// Decodes argv itself, since no application object exists yet to supply the arguments.
bool IsVerifyEventsRun(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return ParseCommandLine(arguments).action == TCommandLine::Action::VerifyEvents;
}

int RunVerifyEvents(int argc, char *argv[])
{
    const QCoreApplication application(argc, argv);
    const TCommandLine commandLine = ParseCommandLine(QCoreApplication::arguments());
    if (commandLine.action != TCommandLine::Action::VerifyEvents) {
        Print(stderr, QStringLiteral("velmorin: %1\n").arg(commandLine.text));
        return 2;
    }
    // Read where the cash desk keeps it; the folder is neither made nor entered.
    const QString dataFolder = FileLocationsOfRun(commandLine.dataDir).dataFolder;
    const QString path =
        QDir(dataFolder.isEmpty() ? QDir::currentPath() : dataFolder).filePath(EventsFile);
    const TEventChainResult result = VerifyEventChain(path);
    switch (result.Status) {
    case EventChainStatus::Intact:
        Print(stdout, QStringLiteral("%1: v pořádku\n").arg(path));
        return 0;
    case EventChainStatus::Broken:
        // The chain shows that this line does not follow from the one before, but not which of the
        // three causes it was.
        Print(stdout, QStringLiteral("%1: řádek %2 byl změněn, vložen, nebo před ním chybí "
                                     "řádek\n")
                          .arg(path)
                          .arg(result.Line));
        return 1;
    // A torn last line gives the same exit status as a broken chain; only the text tells them
    // apart.
    case EventChainStatus::TornLine:
        Print(stdout,
              QStringLiteral("%1: poslední řádek %2 je neúplný\n").arg(path).arg(result.Line));
        return 1;
    case EventChainStatus::Unreadable:
        break;
    }
    Print(stderr, QStringLiteral("velmorin: %1\n").arg(result.Error));
    return 3;
}
