#pragma once

#include "core/report/billsreport.h"
#include "platform/core/fileio.h"

#include <atomic>

struct TBillsReportRead
{
    ReadResult file; // Missing: no bill has been settled with this data folder yet
    TBillsReport report;
};

// The report of the bills.csv at `path`, read 1 MiB at a time so that its memory does not grow
// with the file. A `cancel` that becomes true stops the reading (the report is then partial).
TBillsReportRead ReadBillsReport(const QString &path, const QDate &from, const QDate &to,
                                 const std::atomic<bool> *cancel = nullptr);
