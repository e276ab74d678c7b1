/*
 * Turns a sale into the texts and bytes the journal keeps, and those into its line.
 */
#include "core/eet/eetsaleentry.h"

#include "core/eet/eetdata.h"
#include "core/eet/eetfields.h"
#include "core/eet/eetjournal.h"

QByteArray TEetSaleEntry::journalLine() const
{
    return EetJournal::SaleLine(key, datTrzby, celkTrzba, data);
}

TEetSaleEntry MakeEetSaleEntry(const TEetSale &sale, const TEetSettings &settings)
{
    TEetSaleEntry entry;
    const TEetDataResult data = BuildEetData(sale, settings);
    if (!data.ok()) {
        // Only `error` is filled here, so a caller has to ask ok() before it uses journalLine().
        entry.error = data.error;
        return entry;
    }
    entry.key = sale.poradCis;
    entry.datTrzby = EetFields::FormatDateTime(sale.datTrzby);
    entry.celkTrzba = EetFields::FormatAmount(sale.celkTrzba);
    entry.data = data.data;
    return entry;
}
