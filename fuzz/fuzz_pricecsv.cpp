// The price list's CSV import: the parse holds to its limits, and a list it accepts, written out
// again in either encoding, reads back as the same list.
#include "fuzzenv.h"
#include "fuzzinit.h"

#include "core/catalogue/goodscatalogue.h"
#include "core/catalogue/pricelistcsv.h"
#include "platform/core/cp1250.h"

#include <cmath>

namespace {

bool sameEntries(const std::vector<PriceListCsv::Entry> &a,
                 const std::vector<PriceListCsv::Entry> &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Prices are compared in whole hundredths: 18.5 becomes 1850, and 2.004 and 2.0 both
        // become 200. Tiny differences from the trip through text therefore do not count.
        if (a[i].name != b[i].name ||
            std::llround(a[i].price * 100) != std::llround(b[i].price * 100))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const PriceListCsv::Contents contents = PriceListCsv::Parse(Fuzz::Input(data, size));
    FUZZ_CHECK(contents.errors.size() <= size_t(PriceListCsv::MaxListedErrors));
    // The error list is capped, so the count may exceed its length but never fall below it.
    FUZZ_CHECK(contents.errorCount >= qsizetype(contents.errors.size()));
    FUZZ_CHECK(contents.entries.size() <= size_t(PriceListCsv::MaxGoods));
    for (const PriceListCsv::LineError &error : contents.errors)
        FUZZ_CHECK(error.line >= 1 && !error.reason.isEmpty());
    // A list with errors or too many goods is not accepted, so only the limits above apply to it.
    if (contents.errorCount > 0 || contents.tooManyGoods)
        return 0;

    GoodsCatalogue goods;
    for (const PriceListCsv::Entry &entry : contents.entries) {
        // Names must already be in the form TrimmedName gives, and not empty, before they enter
        // the catalogue.
        FUZZ_CHECK(entry.name == GoodsCatalogue::TrimmedName(entry.name) && !entry.name.isEmpty());
        FUZZ_CHECK(std::abs(entry.price) <= GoodsCatalogue::MaxPrice);
        goods.AddItem(entry.name, entry.price);
    }
    for (const bool utf8 : {true, false}) {
        const PriceListCsv::Contents again = PriceListCsv::Parse(PriceListCsv::Build(goods, utf8));
        FUZZ_CHECK(again.errorCount == 0 && !again.tooManyGoods);
        // The comparison is with the first parse, not the catalogue, so order and repeated names
        // must survive AddItem, Build and the second parse.
        FUZZ_CHECK(sameEntries(again.entries, contents.entries));
    }
    return 0;
}
