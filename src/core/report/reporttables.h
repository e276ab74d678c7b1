#pragma once

#include "core/report/billsreport.h"
#include "core/report/eventsreport.h"

#include <QList>
#include <QString>
#include <QStringList>

// A table of the report as texts: the first column names the row, the others are numbers; the
// last row is the total.
struct TReportTable
{
    QString Title;
    QStringList Header;
    QList<QStringList> Rows;
};

// Per day and per user: the bills' sums, and VAT and VAT base per rate; per payment method with
// "Hotovost v pokladně", per user and method, the document numbers per day and the refunds.
// Amounts in the regional form with two decimals.
QList<TReportTable> CurrencyTables(const TCurrencyReport &currency);

// Per user: cancelled sessions and bills, discounts and lowered counts, from events.csv.
TReportTable EventsTable(const TEventsReport &events);
// Empty when no line was damaged.
QString DamagedEventsText(const TEventsReport &events);
// The report's foot: the event log's head, or that it has none; empty without events.csv.
QString EventHeadText(const TEventsReport &events);

// How the report's heading writes its dates: ISO in the console's report and its files, the
// regional short date in the cash desk's window, beside its regional date fields.
enum class TReportDates
{
    Iso,
    Regional
};
QString ReportTitle(const TBillsReport &report, TReportDates dates = TReportDates::Iso);
// Empty when no line was skipped.
QString SkippedText(const TBillsReport &report);
QString NoBillsText();

QString FormatCents(TCents cents);
