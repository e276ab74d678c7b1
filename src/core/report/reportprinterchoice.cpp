/*
 * Picks the printer to propose for a report by trying candidates in turn, each one compared with
 * the printer that receipts go to.
 */
#include "core/report/reportprinterchoice.h"

QString ProposedReportPrinter(const TSettings &settings, const QStringList &printers,
                              const QString &defaultPrinter)
{
    // Receipts go to the default printer when the settings name none.
    const QString receipts =
        settings.ReceiptPrinter.isEmpty() ? defaultPrinter : settings.ReceiptPrinter;
    // A remembered printer that is gone, or that now prints the receipts, falls through to the
    // next choice.
    if (!settings.ReportPrinter.isEmpty() && settings.ReportPrinter != receipts &&
        printers.contains(settings.ReportPrinter))
        return settings.ReportPrinter;
    if (!defaultPrinter.isEmpty() && defaultPrinter != receipts &&
        printers.contains(defaultPrinter))
        return defaultPrinter;
    for (const QString &printer : printers) {
        if (printer != receipts)
            return printer;
    }
    return {};
}
