#pragma once

#include "core/settings/settings.h"
#include "platform/core/oledatetime.h"

#include <cstdint>
#include <vector>

enum TDiscountKind
{
    dkAmount,  // money taken off the price
    dkPercent, // per cent of the price taken off
};

// What a bill is computed from. Counts and Prices hold one entry per goods index.
struct TSettlementInput
{
    bool HasInternet = false; // false for the direct-sale account
    TDateTime InetTime = 0.0;
    std::vector<int32_t> Counts;
    std::vector<double> Prices;
    double InetDiscount = 0.0;
    TDiscountKind InetDiscountKind = dkAmount;
    double GoodsDiscount = 0.0;
    TDiscountKind GoodsDiscountKind = dkAmount;
    double Received = 0.0;
};

// The bill. Nothing is rounded to hundredths; only the texts show two decimals.
struct TSettlementTotals
{
    std::vector<double> LineTotals;
    double GoodsSum = 0.0;
    int32_t GoodsUnits = 0;
    double InetTariff = 0.0;
    double InetAmount = 0.0;
    double GoodsAmount = 0.0;
    double Subtotal = 0.0;
    double Rounding = 0.0;
    double Total = 0.0;
    double Vat = 0.0;
    double VatBase = 0.0;
    double Change = 0.0;
    bool CanSettle = false;
};

// Neither kind is limited: a negative discount is a surcharge, one above the price makes it
// negative. Per cent goes price / 100, times the discount, taken from the price, each as float64.
double ApplyDiscount(double price, double discount, TDiscountKind kind);

// What to add to x to bring it to the half unit, halves up; a negative x is truncated toward
// zero. Decided on the binary fraction: 118.6 goes to 118.5.
double RoundingAmount(double x);

// The goods lines and their sum (LineTotals, GoodsSum, GoodsUnits). A goods index missing from
// Counts or Prices counts as 0.
void ComputeLines(const TSettlementInput &input, TSettlementTotals &totals);

// Everything after the goods lines, from totals.GoodsSum as it stands, which it leaves alone: the
// goods discount always applies to the undiscounted sum however often this runs.
// InternetPrice's range error for an impossible internet time goes through to the caller.
void ComputeTotals(const TSettlementInput &input, TSettlementTotals &totals,
                   const TSettings &settings = Settings);

// The whole bill: ComputeLines, then ComputeTotals. Depends on nothing but its arguments.
TSettlementTotals ComputeSettlement(const TSettlementInput &input,
                                    const TSettings &settings = Settings);
