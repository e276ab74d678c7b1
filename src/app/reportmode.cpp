/*
 * Prints the report of a range of days from the bills file and the event log, and writes it as an
 * HTML page too when one is asked for. RunReport settles the dates and paths, has both files read
 * in one call, and checks every outcome before it writes anything. Each failure goes through Fail,
 * which puts the message on standard error and passes the exit status back.
 */
#include "app/reportmode.h"

#include "app/commandline.h"
#include "core/app/programfiles.h"
#include "core/eventlog/event.h"
#include "core/report/billsreportfile.h"
#include "core/report/eventsreport.h"
#include "core/report/reporthtml.h"
#include "core/report/reporttext.h"
#include "core/settlement/billrecord.h"
#include "platform/core/fileio.h"
#include "platform/core/filelocations.h"

#include <QDir>

#include <cstdio>

namespace {

// Converted to the encoding of the locale, which the terminal expects, and written by length
// rather than up to a NUL.
void Print(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

int Fail(int status, const QString &message)
{
    Print(stderr, QStringLiteral("velmorin: %1\n").arg(message));
    return status;
}

// A file that holds more than a report takes.
QString Refused(const QString &path, const QString &reason)
{
    return DescribeFileError(path, QStringLiteral("%1, víc, než má kavárna; soubor se považuje "
                                                  "za poškozený a report se nevytvoří.")
                                       .arg(reason));
}

} // namespace

int RunReport(const TCommandLine &commandLine)
{
    // The end is settled first because the start falls back on it. With neither option the report
    // covers today; with only --to 2024-05-10 it covers that one day; with only --from it runs
    // from that day to today.
    const QDate to = commandLine.reportTo.isValid() ? commandLine.reportTo : QDate::currentDate();
    const QDate from = commandLine.reportFrom.isValid() ? commandLine.reportFrom : to;
    // Tested after the defaults are filled in, so a --from later than today is refused even
    // without --to.
    if (from > to)
        return Fail(2, QStringLiteral("--from %1 je po --to %2.")
                           .arg(from.toString(Qt::ISODate), to.toString(Qt::ISODate)));

    // Read where the cash desk keeps it; the folder is neither made nor entered.
    const TFileLocations locations = FileLocationsOfRun(commandLine.dataDir);
    // Checked before anything is read or written: a page named like one of the program's own files
    // would replace that file.
    if (!commandLine.reportHtml.isEmpty() && IsProgramFile(commandLine.reportHtml, locations))
        return Fail(2, ProgramFileRefusal(commandLine.reportHtml));
    const QString dataFolder = locations.dataFolder;
    // An empty data folder name stands for the current folder, here and for the event log below.
    const QString path =
        QDir(dataFolder.isEmpty() ? QDir::currentPath() : dataFolder).filePath(BillsFile);
    // Who gave what away, from the event log of the same folder; a folder without one has no
    // such table.
    const QString eventsPath =
        QDir(dataFolder.isEmpty() ? QDir::currentPath() : dataFolder).filePath(EventsFile);
    const TBillsReportRead read = ReadBillsReport(path, from, to, nullptr, eventsPath);
    const ReadResult &bills = read.file;
    if (bills.status == ReadStatus::Missing)
        return Fail(1, QStringLiteral("Soubor %1 neexistuje: s touto datovou složkou ještě nebyl "
                                      "vyúčtován žádný účet (jinou vybere --data-dir).")
                           .arg(path));
    if (bills.status != ReadStatus::Ok)
        return Fail(1, bills.error);
    const TBillsReport &report = read.report;
    if (!report.Refused.isEmpty())
        return Fail(1, Refused(path, report.Refused));
    // Missing is let through, as the event log is optional; any other failed read ends the run
    // instead of giving a report that silently lacks its events.
    if (read.eventsFile.status != ReadStatus::Ok && read.eventsFile.status != ReadStatus::Missing)
        return Fail(1, read.eventsFile.error);
    const TEventsReport &events = read.events;
    if (!events.Refused.isEmpty())
        return Fail(1, Refused(eventsPath, events.Refused));
    // The page comes before the printed text, so when it cannot be written standard output stays
    // empty and the status is 1.
    if (!commandLine.reportHtml.isEmpty()) {
        if (const FileResult written =
                WriteFileAtomically(commandLine.reportHtml, ReportHtml(report, events));
            !written)
            return Fail(1, written.error);
    }
    Print(stdout, ReportText(report, events));
    return 0;
}
