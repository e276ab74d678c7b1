#pragma once

#include "core/report/billsreport.h"
#include "core/report/eventsreport.h"
#include "core/report/reporttables.h"

#include <QString>

// The report for a terminal: each table in aligned columns, names left, numbers right.
// The events' table follows the currencies when events.csv was read, then the `extra` tables.
QString ReportText(const TBillsReport &report, const TEventsReport &events = {},
                   const QList<TReportTable> &extra = {});
