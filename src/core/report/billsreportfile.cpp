/*
 * Feeds two logs, a chunk at a time, through their builders and returns both results together. The
 * bills are read before the events log is opened, and each read ends early once `cancel` is set or
 * its builder wants no more.
 */
#include "core/report/billsreportfile.h"

TBillsReportRead ReadBillsReport(const QString &path, const QDate &from, const QDate &to,
                                 const std::atomic<bool> *cancel, const QString &eventsPath)
{
    TBillsReportRead read;
    TBillsReportBuilder builder(from, to);
    read.file = ReadFileInChunks(path, ReportChunkBytes, [&](const char *data, qsizetype size) {
        return !(cancel && *cancel) && builder.Add(data, size);
    });
    read.report = builder.Finish();
    read.eventsFile.status = ReadStatus::Missing;
    if (eventsPath.isEmpty())
        return read;
    TEventsReportBuilder events(from, to);
    read.eventsFile =
        ReadFileInChunks(eventsPath, ReportChunkBytes, [&](const char *data, qsizetype size) {
            return !(cancel && *cancel) && events.Add(data, size);
        });
    // With a status other than Ok, `events` keeps its default Read of false, and the writers leave
    // its table out.
    if (read.eventsFile.status == ReadStatus::Ok)
        read.events = events.Finish();
    return read;
}
