/*
 * Splits a bill among VAT rates in whole haléře, so that rounding never makes the parts differ
 * from their sum. SplitByRate leads: it shares the goods discount through ShareDiscount, adds the
 * internet to its rate and takes the VAT out of each part with VatOfPart. ToHalere and
 * CashRoundingHalere serve the caller before and after the split.
 */
#include "core/settlement/vatsplit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

int64_t ToHalere(double amount)
{
    return int64_t(std::llround(amount * 100.0));
}

std::vector<int64_t> ShareDiscount(int64_t discount, const std::vector<int64_t> &amounts)
{
    std::vector<int64_t> shares(amounts.size(), 0);
    if (shares.empty())
        return shares;
    int64_t whole = 0;
    for (const int64_t amount : amounts)
        whole += amount;
    // Amounts that sum to 0 give no proportion and would make the division below divide by zero.
    if (whole == 0) {
        shares.front() = discount;
        return shares;
    }
    int64_t given = 0;
    size_t largest = 0;
    for (size_t i = 0; i < amounts.size(); ++i) {
        shares[i] = std::llround(double(discount) * double(amounts[i]) / double(whole));
        given += shares[i];
        if (std::llabs(shares[i]) > std::llabs(shares[largest]))
            largest = i;
    }
    // 100 shared by three equal amounts gives 33 each, and the missing 1 makes the first 34. With
    // 200 each gets 67, one too many in all, and the first drops to 66.
    shares[largest] += discount - given;
    return shares;
}

int64_t VatOfPart(int64_t part, double rate)
{
    // The price already includes the VAT: 12100 at 21 per cent holds 2100.
    return std::llround(double(part) * rate / (100.0 + rate));
}

int64_t CashRoundingHalere(int64_t subtotal, TCashRounding rounding)
{
    if (rounding == TCashRounding::None)
        return 0;
    // As RoundingAmount: a negative sum goes to its whole unit toward zero.
    if (subtotal < 0)
        return -subtotal % 100;
    const int64_t step = rounding == TCashRounding::Whole ? 100 : 50;
    // Integer division drops the remainder, which rounds down only because negative sums have left
    // above. In steps of 50, 11860 goes to 11850 and 11875 to 11900.
    const int64_t target = (subtotal + step / 2) / step * step;
    return target - subtotal;
}

std::vector<TVatPart> SplitByRate(std::vector<TVatPart> goods, int64_t goodsAfterDiscount,
                                  bool hasInternet, double internetRate, int64_t internet)
{
    // Highest rate first, so that of equal shares the higher rate takes the last haléř.
    std::stable_sort(goods.begin(), goods.end(),
                     [](const TVatPart &a, const TVatPart &b) { return a.Rate > b.Rate; });
    std::vector<int64_t> amounts;
    int64_t before = 0;
    for (const TVatPart &part : goods) {
        amounts.push_back(part.Goods);
        before += part.Goods;
    }
    // A surcharge makes this difference negative and is shared the same way. Goods of 10000 and
    // 5000 reduced to 13500 give shares of 1000 and 500.
    const std::vector<int64_t> shares = ShareDiscount(before - goodsAfterDiscount, amounts);
    for (size_t i = 0; i < goods.size(); ++i)
        goods[i].Amount = goods[i].Goods - shares[i];
    // Internet joins after the sharing, so the goods discount never touches it.
    if (hasInternet) {
        auto found = std::find_if(goods.begin(), goods.end(),
                                  [&](const TVatPart &part) { return part.Rate == internetRate; });
        if (found == goods.end())
            found = goods.insert(goods.end(), TVatPart{internetRate, 0, 0, 0, 0});
        found->Amount += internet;
    }
    // A rate added for the internet stands last until this second sort.
    std::stable_sort(goods.begin(), goods.end(),
                     [](const TVatPart &a, const TVatPart &b) { return a.Rate > b.Rate; });
    for (TVatPart &part : goods) {
        part.Vat = VatOfPart(part.Amount, part.Rate);
        // Taken as the remainder, not rounded by itself, so base and VAT add up to the amount
        // exactly.
        part.Base = part.Amount - part.Vat;
    }
    return goods;
}
