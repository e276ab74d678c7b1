#pragma once

#include "core/report/billsreport.h"

#include <QString>

// The report for a terminal: each table in aligned columns, names left, numbers right.
QString ReportText(const TBillsReport &report);
