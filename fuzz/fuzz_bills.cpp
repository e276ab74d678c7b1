// bills.csv as the day report reads it: the same report whatever the pieces its bytes come in,
// read from the file as from memory, with sums that add up and limits that hold.
#include "fuzzenv.h"
#include "fuzzinit.h"

#include "core/report/billsreport.h"
#include "core/report/billsreportfile.h"

namespace {

// The direct, piecewise and file readings all get this one range, so a difference between their
// reports cannot come from the dates asked for.
const QDate From(2000, 1, 1);
const QDate To(2099, 12, 31);

// Every amount is compared exactly, with no tolerance. The map sizes are compared along with them
// because the loop below depends on their being equal.
bool sameTotals(const TReportTotals &a, const TReportTotals &b)
{
    if (a.Bills != b.Bills || a.InetTariff != b.InetTariff || a.InetDiscount != b.InetDiscount ||
        a.Goods != b.Goods || a.GoodsDiscount != b.GoodsDiscount || a.Rounding != b.Rounding ||
        a.Total != b.Total || a.VatByRate.size() != b.VatByRate.size())
        return false;
    // Only a's end is tested: the sizes matched above, so j cannot run past b's end.
    for (auto i = a.VatByRate.cbegin(), j = b.VatByRate.cbegin(); i != a.VatByRate.cend();
         ++i, ++j) {
        if (i->first != j->first || i->second.Base != j->second.Base ||
            i->second.Vat != j->second.Vat)
            return false;
    }
    return true;
}

// Groups are compared index by index, so the same groups in a different order count as a
// difference.
template <typename Key>
bool sameGroups(const QList<std::pair<Key, TReportTotals>> &a,
                const QList<std::pair<Key, TReportTotals>> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].first != b[i].first || !sameTotals(a[i].second, b[i].second))
            return false;
    }
    return true;
}

// Skipped lines and the refusal text count as much as the sums, so a piecewise reading must also
// reject the same lines as the whole one.
bool sameReport(const TBillsReport &a, const TBillsReport &b)
{
    if (a.Skipped != b.Skipped || a.FirstSkippedLines != b.FirstSkippedLines ||
        a.Refused != b.Refused || a.Currencies.size() != b.Currencies.size())
        return false;
    for (qsizetype i = 0; i < a.Currencies.size(); ++i) {
        const TCurrencyReport &x = a.Currencies[i];
        const TCurrencyReport &y = b.Currencies[i];
        if (x.Currency != y.Currency || !sameTotals(x.Total, y.Total) ||
            !sameGroups(x.Days, y.Days) || !sameGroups(x.Users, y.Users))
            return false;
    }
    return true;
}

// The groups of a currency add up to its total.
template <typename Key>
void checkSums(const TReportTotals &total, const QList<std::pair<Key, TReportTotals>> &groups)
{
    TReportTotals sum;
    for (const auto &[key, totals] : groups) {
        // A group has to hold at least one bill. The caller has already checked that the
        // currency's own count is above zero, so an empty group list fails the sums below.
        FUZZ_CHECK(totals.Bills > 0);
        sum.Bills += totals.Bills;
        sum.Total += totals.Total;
        sum.Goods += totals.Goods;
        sum.InetTariff += totals.InetTariff;
    }
    // Bills, total, goods and tariff are what must add up here; discounts, rounding and VAT are
    // not summed.
    FUZZ_CHECK(sum.Bills == total.Bills && sum.Total == total.Total);
    FUZZ_CHECK(sum.Goods == total.Goods && sum.InetTariff == total.InetTariff);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = Fuzz::Input(data, size);
    // This report, made from the bytes in one call, is the reference for the two readings further
    // down.
    const TBillsReport whole = ReportBills(bytes, From, To);
    FUZZ_CHECK(whole.FirstSkippedLines.size() <= ReportedSkippedLines);
    FUZZ_CHECK(whole.Skipped >= whole.FirstSkippedLines.size());
    FUZZ_CHECK(whole.Currencies.size() <= MaxReportCurrencies);
    // The currency sums are checked only for a report that was not refused, while the limits above
    // hold either way.
    if (whole.Refused.isEmpty()) {
        for (const TCurrencyReport &currency : whole.Currencies) {
            FUZZ_CHECK(currency.Total.Bills > 0);
            checkSums(currency.Total, currency.Days);
            checkSums(currency.Total, currency.Users);
        }
    }

    TBillsReportBuilder builder(From, To);
    // The input's first byte picks a piece of 1 to 17 bytes: 40 gives 40 % 17 + 1 = 7, so 20 bytes
    // arrive as 7, 7 and 6. The test of size keeps data[0] from being read on an empty input.
    const qsizetype piece = size ? qsizetype(data[0] % 17) + 1 : 1;
    for (qsizetype at = 0; at < bytes.size(); at += piece) {
        // Once Add returns false no more bytes are given, yet Finish is still called and its
        // report must equal the whole one.
        if (!builder.Add(bytes.constData() + at, std::min(piece, bytes.size() - at)))
            break;
    }
    FUZZ_CHECK(sameReport(builder.Finish(), whole));

    Fuzz::ClearFolder();
    Fuzz::WriteFile(QStringLiteral("bills.csv"), bytes);
    const TBillsReportRead read =
        ReadBillsReport(Fuzz::Path(QStringLiteral("bills.csv")), From, To);
    FUZZ_CHECK(read.file.status == ReadStatus::Ok);
    FUZZ_CHECK(sameReport(read.report, whole));
    return 0;
}
