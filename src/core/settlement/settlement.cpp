/*
 * Computes a bill from goods counts and prices, internet time, discounts and the cash received.
 * ComputeLines has to run first, because ComputeTotals starts from its goods sum. From there each
 * step builds on the one before: discounts, subtotal, rounding, total, then VAT and change.
 */
#include "core/settlement/settlement.h"

#include "core/stations/tariff.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Every step below is one float64 operation in a fixed order, so that the bill matches to the
// last bit wherever it is computed again.

double ApplyDiscount(double price, double discount, TDiscountKind kind)
{
    // Ten percent off 250 goes through 2.5 and 25 to 225. Any other kind subtracts an amount with
    // no floor at zero, so 30 off 20 gives -10.
    if (kind == dkPercent) {
        const double hundredth = price / 100.0;
        const double off = hundredth * discount;
        return price - off;
    }
    return price - discount;
}

double RoundingAmount(double x)
{
    // Returns what must be added to reach a half or whole unit: 12.20 gives about -0.20, 12.25
    // gives 0.25 (to 12.50) and 12.75 gives 0.25 (to 13).
    const double whole = std::trunc(x);
    const double fraction = x - whole;
    double target;
    if (fraction < 0.25)
        target = whole;
    else if (fraction >= 0.75)
        target = whole + 1.0;
    else
        target = whole + 0.5;
    return target - x;
}

void ComputeLines(const TSettlementInput &input, TSettlementTotals &totals)
{
    // The longer list sets the number of lines; a missing count or price is taken as 0.
    const size_t lines = std::max(input.Counts.size(), input.Prices.size());
    totals.LineTotals.assign(lines, 0.0);
    totals.GoodsSum = 0.0;
    // Summed in 64 bits so that two counts of 2000000000 reach 4000000000 before the cap to
    // 2147483647. Negative counts lower the goods sum but are left out of the units.
    int64_t units = 0;
    for (size_t i = 0; i < lines; ++i) {
        const int32_t count = i < input.Counts.size() ? input.Counts[i] : 0;
        const double price = i < input.Prices.size() ? input.Prices[i] : 0.0;
        totals.LineTotals[i] = price * double(count);
        const double line = double(count) * price;
        totals.GoodsSum = line + totals.GoodsSum;
        if (count > 0)
            units += count;
    }
    // Absurd counts saturate instead of overflowing.
    totals.GoodsUnits = int32_t(std::min<int64_t>(units, std::numeric_limits<int32_t>::max()));
}

void ComputeTotals(const TSettlementInput &input, TSettlementTotals &totals,
                   const TSettings &settings)
{
    if (input.HasInternet) {
        totals.InetTariff = InternetPrice(input.InetTime, settings);
        totals.InetAmount =
            ApplyDiscount(totals.InetTariff, input.InetDiscount, input.InetDiscountKind);
    } else {
        totals.InetTariff = 0.0;
        totals.InetAmount = 0.0;
    }
    totals.GoodsAmount =
        ApplyDiscount(totals.GoodsSum, input.GoodsDiscount, input.GoodsDiscountKind);
    totals.Subtotal = totals.InetAmount + totals.GoodsAmount;
    totals.Rounding = RoundingAmount(totals.Subtotal);
    totals.Total = totals.Subtotal + totals.Rounding;
    // The VAT contained in a gross amount: rate / (100 + rate) of it.
    const double dph = settings.DPH;
    // With a total of 119 and a rate of 19 this is 2261, which divided by 119 gives VAT 19 and a
    // base of 100.
    const double grossTimesRate = totals.Total * dph;
    totals.Vat = grossTimesRate / (100.0 + dph);
    totals.VatBase = totals.Total - totals.Vat;
    // Negative while too little cash has been received, and CanSettle is then false; the exact
    // amount settles with change 0.
    totals.Change = input.Received - totals.Total;
    totals.CanSettle = input.Received >= totals.Total;
}

TSettlementTotals ComputeSettlement(const TSettlementInput &input, const TSettings &settings)
{
    TSettlementTotals totals;
    ComputeLines(input, totals);
    ComputeTotals(input, totals, settings);
    return totals;
}
