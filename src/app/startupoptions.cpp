/*
 * Decides whether a start of the cash desk goes on. Help, version and refused command lines end
 * with a status; an ordinary run has its file locations applied, and a failure there is shown in a
 * message box, so an application object must exist by then.
 */
#include "app/startupoptions.h"

#include "app/commandline.h"
#include "platform/core/filelocations.h"
#include "platform/core/programcommandline.h"
#include "platform/ui/messagebox.h"

#include <cstdio>

std::optional<int> ApplyStartupOptions(const TCommandLine &commandLine)
{
    switch (commandLine.action) {
    case TCommandLine::Action::Run:
        break;
    case TCommandLine::Action::ShowHelp:
    case TCommandLine::Action::ShowVersion:
        std::fputs(qPrintable(commandLine.text), stdout);
        return 0;
    // Console runs; here only with Qt's own options, which they do not take.
    case TCommandLine::Action::Report:
    case TCommandLine::Action::VerifyEvents:
    case TCommandLine::Action::ExportPrices:
    case TCommandLine::Action::ImportPrices:
    case TCommandLine::Action::Refuse:
        return RefuseCommandLine(QStringLiteral("velmorin"), commandLine.text);
    }

    if (const FileResult applied = ApplyFileLocationsOfRun(commandLine.dataDir); !applied) {
        MessageBox::error(
            nullptr,
            QStringLiteral("Složka pro soubory programu není dostupná:\n%1").arg(applied.error));
        return 0;
    }
    // An empty optional, not 0, means go on: main returns whatever value it is given, and 0 would
    // end the program.
    return std::nullopt;
}
