#pragma once

#include "core/report/billsreport.h"
#include "core/report/eventsreport.h"
#include "platform/core/fileio.h"

#include <atomic>

inline constexpr qsizetype ReportChunkBytes = 1024 * 1024;

struct TBillsReportRead
{
    ReadResult file; // Missing: no bill has been settled with this data folder yet
    TBillsReport report;
    ReadResult eventsFile; // Missing: no table of the events
    TEventsReport events;
};

// The report of the bills.csv at `path` and, given `eventsPath`, of that event log, each read
// 1 MiB at a time so that its memory does not grow with the files. A `cancel` that becomes true
// stops the reading (the report is then partial).
TBillsReportRead ReadBillsReport(const QString &path, const QDate &from, const QDate &to,
                                 const std::atomic<bool> *cancel = nullptr,
                                 const QString &eventsPath = QString());
