/*
 * Turns the journal's state into a four-column table with a row for each sale that lacks a
 * confirmation and whose local day lies in the range, both ends included.
 */
#include "core/eet/eetreporttable.h"

TReportTable EetUnconfirmedTable(const TEetJournalState &state, const QDate &from, const QDate &to)
{
    TReportTable table;
    table.Title = QStringLiteral("Tržby bez potvrzení EET (POK)");
    table.Header = {QStringLiteral("Doklad"), QStringLiteral("Čas tržby"), QStringLiteral("Částka"),
                    QStringLiteral("Stav")};
    int count = 0;
    for (const TEetSaleRecord &sale : state.sales()) {
        const QDateTime time = sale.saleTime().toLocalTime();
        if (sale.status == TEetStatus::Confirmed || time.date() < from || time.date() > to)
            continue;
        // The error text goes in last, so a percent sign within it is not taken for a placeholder.
        const QString status =
            sale.status == TEetStatus::Refused
                ? QStringLiteral("odmítnuto (kód %1): %2").arg(sale.errorCode).arg(sale.errorText)
                : QStringLiteral("čeká");
        table.Rows << QStringList{sale.key, time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                                  sale.celkTrzba, status};
        ++count;
    }
    // The count stands in the amount column and is no sum of money; with nothing found this row
    // alone remains, showing 0.
    table.Rows << QStringList{QStringLiteral("Celkem"), QString(), QString::number(count),
                              QString()};
    return table;
}
