/*
 * Carries out a parsed command line that needs no display and gives the exit status. Help and
 * version texts go to standard output with status 0, each working mode has its own function, and
 * the rest ends in RefuseCommandLine with the text the parse left.
 */
#include "app/consolerun.h"

#include "app/commandline.h"
#include "app/pricelistmode.h"
#include "app/reportmode.h"
#include "app/verifyeventsmode.h"
#include "platform/core/programcommandline.h"

#include <cstdio>

int RunConsole(const TCommandLine &commandLine)
{
    switch (commandLine.action) {
    case TCommandLine::Action::ShowHelp:
    case TCommandLine::Action::ShowVersion:
        std::fputs(qPrintable(commandLine.text), stdout);
        return 0;
    case TCommandLine::Action::Report:
        return RunReport(commandLine);
    case TCommandLine::Action::VerifyEvents:
        return RunVerifyEvents(commandLine);
    case TCommandLine::Action::ExportPrices:
    case TCommandLine::Action::ImportPrices:
        return RunPriceListMode(commandLine);
    // The switch has no default, so a compiler that checks enum switches can point out an Action
    // added without a case here.
    case TCommandLine::Action::Run: // not a console run
    case TCommandLine::Action::Refuse:
        break;
    }
    return RefuseCommandLine(QStringLiteral("velmorin"), commandLine.text);
}
