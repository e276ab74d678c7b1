#pragma once

#include "core/settings/settings.h"

#include <cstdint>
#include <vector>

// A bill split by VAT rate, counted in haléře so that the parts, bases and VAT add up exactly.

// One rate's part: its goods after their share of the discount (and internet at its rate).
struct TVatPart
{
    double Rate = 0.0;
    int64_t Goods = 0; // the goods lines at this rate, before the discount
    int64_t Amount = 0;
    int64_t Base = 0;
    int64_t Vat = 0;
};

// Haléře of an amount, halves away from zero.
int64_t ToHalere(double amount);

// `discount` shared among `amounts` in proportion, each share rounded to the haléř; what the
// rounding leaves goes to the largest share (the first of equal ones), so that the shares add up
// to `discount`. Without amounts to share by, everything goes to the first.
std::vector<int64_t> ShareDiscount(int64_t discount, const std::vector<int64_t> &amounts);

// The VAT contained in `part` at `rate` per cent: part × rate / (100 + rate), to the haléř.
int64_t VatOfPart(int64_t part, double rate);

// What brings `subtotal` to what cash can pay (RoundingAmount's rule for 0,50, halves up for
// 1,00, a negative subtotal truncated toward zero); 0 for none.
int64_t CashRoundingHalere(int64_t subtotal, TCashRounding rounding);

// The parts of a bill. `goods` holds the goods rates (each once, any order) with their lines;
// `goodsAfterDiscount` is the goods part after its discount, shared by the goods rates; internet,
// when there is any, adds `internet` at `internetRate`. The parts come highest rate first, with
// their bases and VAT.
std::vector<TVatPart> SplitByRate(std::vector<TVatPart> goods, int64_t goodsAfterDiscount,
                                  bool hasInternet, double internetRate, int64_t internet);
