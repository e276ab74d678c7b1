/*
 * Walks bills.csv from its newest line back, gathers the bills the journal state does not know,
 * then appends them oldest first. The work takes two passes because bills are read in the reverse
 * of the order their lines should have in the journal. The state must already hold the journal's
 * contents, since it answers both whether a sale is known and whether registration was on.
 */
#include "core/eet/eetmissingsales.h"

#include "core/eet/eetbillsale.h"
#include "core/eet/eetsaleentry.h"
#include "core/report/billsreport.h"
#include "core/settlement/refund.h"
#include "platform/core/linecutter.h"

#include <QSet>

#include <vector>

TEetMissingSales AddMissingEetSales(const QString &billsPath, const QString &journalPath,
                                    TEetJournalState &state, const TEetSettings &settings,
                                    const QDateTime &now)
{
    TEetMissingSales result;
    const QDateTime since = now.addDays(-EetMissingSalesDays);
    // Lines come in the order they were settled; a day's slack lets a clock set back pass.
    const QDateTime stop = since.addDays(-1);
    std::vector<TEetSale> missing;
    QSet<QString> seen;
    const TLinesRead read = ReadFileLinesFromEnd(
        billsPath, MaxBillLineBytes,
        [&](const char *begin, const char *end, qint64, bool overlong) {
            TBillRecord bill;
            QDateTime when;
            // The header, a torn or a damaged line is no bill.
            if (overlong || !ParseBillLine(QByteArrayView(begin, end - begin), bill, when))
                return true;
            // With `now` at 10 March 12:00, a bill of 2 March 18:00 is passed over and reading
            // goes on, while one of 2 March 11:00 ends it.
            if (when < stop)
                return false;
            if (when < since || bill.Doklad.isEmpty() || seen.contains(bill.Doklad) ||
                state.find(bill.Doklad) || !state.wasOn(when))
                return true;
            // Marked before the amount is looked at, so a bill whose sale comes to zero still
            // hides older lines with its number.
            seen.insert(bill.Doklad);
            const TEetSale sale = EetSaleOfBill(bill, when);
            if (sale.celkTrzba != 0)
                missing.push_back(sale);
            return true;
        });
    if (read.file.status == ReadStatus::Failed)
        result.errors << read.file.error;
    // Oldest first, as they were settled.
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        const TEetSaleEntry entry = MakeEetSaleEntry(*it, settings);
        if (!entry.ok()) {
            result.errors << QStringLiteral("tržba %1: %2").arg(it->poradCis, entry.error);
            continue;
        }
        const QByteArray line = entry.journalLine();
        if (const FileResult written = EetJournal::Append(journalPath, line); !written) {
            result.errors << written.error;
            break;
        }
        // Only after the append has succeeded, so that the state does not hold a sale the file
        // lacks.
        state.apply(line.chopped(1));
        ++result.added;
    }
    return result;
}
