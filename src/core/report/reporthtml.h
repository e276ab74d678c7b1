#pragma once

#include "core/report/billsreport.h"
#include "core/report/eventsreport.h"
#include "core/report/reporttables.h"

#include <QByteArray>

// The report as one self-contained UTF-8 HTML page: the tables and a bar chart of the days'
// totals drawn with CSS, nothing fetched from anywhere.
QByteArray ReportHtml(const TBillsReport &report, const TEventsReport &events = {},
                      TReportDates dates = TReportDates::Iso);
