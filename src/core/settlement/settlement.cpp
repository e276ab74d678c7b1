/*
 * Computes a bill from counts, prices, internet time, discounts and payment. ComputeLines fills
 * the line totals and the goods sum, and ComputeTotals builds on that sum to get the discounted
 * amounts, rounding, VAT and change, so it must run second. VAT is either taken out of the rounded
 * total at one rate, in floating point, or split by rate in whole haléře, with the rounding left
 * outside. ComputeSettlement runs both steps in order on fresh totals.
 */
#include "core/settlement/settlement.h"

#include "core/settlement/vatsplit.h"
#include "core/stations/tariff.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Every step below is one float64 operation in a fixed order, so that the bill matches to the
// last bit wherever it is computed again.

double ApplyDiscount(double price, double discount, TDiscountKind kind)
{
    // 80 at 25 percent: 0.8 times 25 is 20 off, leaving 60. Any other kind takes `discount` off as
    // an amount, and the result is not held at zero.
    if (kind == dkPercent) {
        const double hundredth = price / 100.0;
        const double off = hundredth * discount;
        return price - off;
    }
    return price - discount;
}

// Returns what must be added to reach the nearest half: 10.20 gives -0.20, 10.30 gives 0.20 and
// 10.80 gives 0.20. Exactly .25 and .75 go up.
double RoundingAmount(double x)
{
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

double CashRoundingAmount(double x, TCashRounding rounding)
{
    switch (rounding) {
    case TCashRounding::Half:
        return RoundingAmount(x);
    // To whole units, with a half going up: 10.50 gives 0.50 and 10.40 gives -0.40.
    case TCashRounding::Whole: {
        const double whole = std::trunc(x);
        const double target = x - whole >= 0.5 ? whole + 1.0 : whole;
        return target - x;
    }
    case TCashRounding::None:
        break;
    }
    return 0.0;
}

void ComputeLines(const TSettlementInput &input, TSettlementTotals &totals)
{
    // The lists may differ in length; a missing count or price reads as 0, so such a line adds
    // nothing.
    const size_t lines = std::max(input.Counts.size(), input.Prices.size());
    totals.LineTotals.assign(lines, 0.0);
    totals.GoodsSum = 0.0;
    int64_t units = 0;
    for (size_t i = 0; i < lines; ++i) {
        const int32_t count = i < input.Counts.size() ? input.Counts[i] : 0;
        const double price = i < input.Prices.size() ? input.Prices[i] : 0.0;
        totals.LineTotals[i] = price * double(count);
        const double line = double(count) * price;
        // Added in line order, since another order could change the last bit of the sum.
        totals.GoodsSum = line + totals.GoodsSum;
        // Negative counts lower the sum but not the units: counts of 3 and -1 make 3 units.
        if (count > 0)
            units += count;
    }
    // Absurd counts saturate instead of overflowing.
    totals.GoodsUnits = int32_t(std::min<int64_t>(units, std::numeric_limits<int32_t>::max()));
}

namespace {

// The parts in haléře: each rate's goods share the goods discount, internet is at its own rate,
// and the cash rounding is added to the total outside them.
void ComputeByRate(const TSettlementInput &input, TSettlementTotals &totals,
                   const TSettings &settings)
{
    std::vector<TVatPart> goods;
    for (size_t i = 0; i < input.Counts.size(); ++i) {
        if (input.Counts[i] == 0)
            continue;
        // A line without a rate of its own takes the default goods rate. Rates are matched
        // exactly, so equal ones share a part.
        const double rate = i < input.Rates.size() ? input.Rates[i] : settings.DefaultGoodsRate();
        const double price = i < input.Prices.size() ? input.Prices[i] : 0.0;
        auto found = std::find_if(goods.begin(), goods.end(),
                                  [rate](const TVatPart &part) { return part.Rate == rate; });
        if (found == goods.end())
            found = goods.insert(goods.end(), TVatPart{rate, 0, 0, 0, 0});
        // Collected before the discount; the discounted goods amount goes to SplitByRate
        // separately, to be shared among these parts.
        found->Goods += ToHalere(price) * input.Counts[i];
    }
    const int64_t goodsAmount = ToHalere(totals.GoodsAmount);
    // A discount on no goods still belongs to some rate: the first.
    if (goods.empty() && goodsAmount != 0)
        goods.push_back({settings.DefaultGoodsRate(), 0, 0, 0, 0});
    const int64_t inetAmount = ToHalere(totals.InetAmount);
    const std::vector<TVatPart> parts =
        SplitByRate(goods, goodsAmount, input.HasInternet, settings.DphInternet, inetAmount);

    int64_t subtotal = 0;
    int64_t vat = 0;
    totals.VatRows.clear();
    for (const TVatPart &part : parts) {
        subtotal += part.Amount;
        vat += part.Vat;
        totals.VatRows.push_back(
            {part.Rate, part.Amount / 100.0, part.Base / 100.0, part.Vat / 100.0});
    }
    // A card payment is charged exactly, so only other payments are rounded.
    const int64_t rounding = input.Payment == TPayment::Card
                                 ? 0
                                 : CashRoundingHalere(subtotal, settings.ZaokrouhleniHotovosti);
    // The amounts are written back in whole haléře, replacing the unrounded ones from
    // ComputeTotals.
    totals.InetAmount = inetAmount / 100.0;
    totals.GoodsAmount = goodsAmount / 100.0;
    totals.Subtotal = subtotal / 100.0;
    totals.Rounding = rounding / 100.0;
    totals.Total = (subtotal + rounding) / 100.0;
    totals.Vat = vat / 100.0;
    // Base and VAT add up to Subtotal, not Total: with a subtotal of 121.30 and a rounding of
    // 0.20, Total is 121.50 but they make 121.30.
    totals.VatBase = (subtotal - vat) / 100.0;
}

} // namespace

// Needs GoodsSum from ComputeLines. InetTariff keeps the price before the discount, and InetAmount
// the price after it.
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
    // The split by rate is used only for a VAT payer; with Neplatce set, the other branch gives
    // zero VAT, the whole total as base and no rows.
    if (settings.DphPodlePolozek && !settings.Neplatce) {
        ComputeByRate(input, totals, settings);
    } else {
        totals.Subtotal = totals.InetAmount + totals.GoodsAmount;
        totals.Rounding = input.Payment == TPayment::Card
                              ? 0.0
                              : CashRoundingAmount(totals.Subtotal, settings.ZaokrouhleniHotovosti);
        totals.Total = totals.Subtotal + totals.Rounding;
        totals.VatRows.clear();
        if (settings.Neplatce) {
            totals.Vat = 0.0;
            totals.VatBase = totals.Total;
        } else {
            // The VAT contained in a gross amount: rate / (100 + rate) of it.
            const double dph = settings.DPH;
            // A total of 121 at 21 percent: 2541 / 121 is 21 of VAT, and the base is the remaining
            // 100. Total already includes the rounding here.
            const double grossTimesRate = totals.Total * dph;
            totals.Vat = grossTimesRate / (100.0 + dph);
            totals.VatBase = totals.Total - totals.Vat;
            totals.VatRows.push_back({dph, totals.Total, totals.VatBase, totals.Vat});
        }
    }
    // A card pays the exact total, so Change is 0 and the bill can be settled. With cash, Change
    // is negative while too little has been received.
    totals.Received = input.Payment == TPayment::Card ? totals.Total : input.Received;
    totals.Change = totals.Received - totals.Total;
    totals.CanSettle = totals.Received >= totals.Total;
}

TSettlementTotals ComputeSettlement(const TSettlementInput &input, const TSettings &settings)
{
    TSettlementTotals totals;
    ComputeLines(input, totals);
    ComputeTotals(input, totals, settings);
    return totals;
}
