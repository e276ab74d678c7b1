#include "core/report/billsreportfile.h"

TBillsReportRead ReadBillsReport(const QString &path, const QDate &from, const QDate &to,
                                 const std::atomic<bool> *cancel)
{
    constexpr qsizetype ChunkBytes = 1024 * 1024;
    TBillsReportBuilder builder(from, to);
    TBillsReportRead read;
    read.file = ReadFileInChunks(path, ChunkBytes, [&](const char *data, qsizetype size) {
        return !(cancel && *cancel) && builder.Add(data, size);
    });
    read.report = builder.Finish();
    return read;
}
