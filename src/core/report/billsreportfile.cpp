/*
 * Streams the bills file, then the event log if a path is given, through their builders, and
 * returns both reports with the status of each read.
 */
#include "core/report/billsreportfile.h"

#include "core/eventlog/eventhead.h"

TBillsReportRead ReadBillsReport(const QString &path, const QDate &from, const QDate &to,
                                 const std::atomic<bool> *cancel, const QString &eventsPath)
{
    TBillsReportRead read;
    TBillsReportBuilder builder(from, to);
    read.file = ReadFileInChunks(path, ReportChunkBytes, [&](const char *data, qsizetype size) {
        // A false answer stops the reading, for a cancel and for a refused report alike.
        return !(cancel && *cancel) && builder.Add(data, size);
    });
    read.report = builder.Finish();
    read.eventsFile.status = ReadStatus::Missing;
    if (eventsPath.isEmpty())
        return read;
    // Before the log: lines appended meanwhile are read too, and the head never counts more.
    const TEventHeadRead head = ReadEventHead(eventsPath);
    TEventsReportBuilder events(from, to);
    read.eventsFile =
        ReadFileInChunks(eventsPath, ReportChunkBytes, [&](const char *data, qsizetype size) {
            return !(cancel && *cancel) && events.Add(data, size);
        });
    // Unless the log was read to its end, read.events keeps its defaults: Read stays false and no
    // events table is shown.
    if (read.eventsFile.status == ReadStatus::Ok) {
        read.events = events.Finish();
        if (head.status == TEventHeadRead::Read)
            read.events.Head = head.head.Summary();
    }
    return read;
}
