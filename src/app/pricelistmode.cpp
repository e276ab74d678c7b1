/*
 * Exports or imports the price list as one console command. The order matters: the CSV path is
 * made absolute, the data folder is applied, an export target is checked, and only then does the
 * tool run.
 */
#include "app/pricelistmode.h"

#include "app/commandline.h"
#include "core/app/programfiles.h"
#include "core/catalogue/pricelisttool.h"
#include "core/eventlog/eventlog.h"
#include "platform/core/filelocations.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

int RunPriceListMode(const TCommandLine &commandLine)
{
    // Named from the folder the command was given in, before the data folder becomes the
    // working folder.
    const QString csvPath = QFileInfo(commandLine.priceFile).absoluteFilePath();
    const TFileLocations locations = FileLocationsOfRun(commandLine.dataDir);
    if (const FileResult applied = ApplyFileLocations(locations); !applied) {
        std::fprintf(stderr, "velmorin: %s\n", qPrintable(applied.error));
        return 1;
    }
    // Only an export writes to the CSV path, so only an export could overwrite one of the
    // program's own files.
    if (commandLine.action == TCommandLine::Action::ExportPrices &&
        IsProgramFile(csvPath, locations)) {
        std::fprintf(stderr, "velmorin: %s\n", qPrintable(ProgramFileRefusal(csvPath)));
        return 2;
    }
    // Must follow ApplyFileLocations, or the events would go to the folder the command was given
    // in.
    EventLog.SetFolder(QDir::currentPath());
    const TToolOutcome outcome = commandLine.action == TCommandLine::Action::ExportPrices
                                     ? ExportPrices(csvPath, commandLine.utf8)
                                     : ImportPrices(csvPath);
    std::fputs(qPrintable(outcome.text), outcome.status == 0 ? stdout : stderr);
    return outcome.status;
}
