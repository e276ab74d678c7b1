#pragma once

#include "core/report/billsreport.h"
#include "core/report/eventsreport.h"

#include <QString>

// The report for a terminal: each table in aligned columns, names left, numbers right.
// The events' table follows the currencies when events.csv was read.
QString ReportText(const TBillsReport &report, const TEventsReport &events = {});
