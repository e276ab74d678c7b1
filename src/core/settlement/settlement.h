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

// How the customer pays: cash is rounded as the settings say, a card takes the exact total.
enum class TPayment : int32_t
{
    Cash,
    Card,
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
    double Received = 0.0; // a card pays the total, whatever this holds
    TPayment Payment = TPayment::Cash;
    // The VAT rate of each goods index, used when the settings have rates per item; an index
    // missing here takes the settings' first rate.
    std::vector<double> Rates;
};

// One rate's part of a bill: the amount paid at that rate, and its base and VAT.
struct TVatRow
{
    double Rate = 0.0;
    double Amount = 0.0;
    double Base = 0.0;
    double Vat = 0.0;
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
    double Received = 0.0; // the money taken: the total for a card
    // A row per rate used, highest rate first; none for a seller who pays no VAT.
    std::vector<TVatRow> VatRows;
};

// Neither kind is limited: a negative discount is a surcharge, one above the price makes it
// negative. Per cent goes price / 100, times the discount, taken from the price, each as float64.
double ApplyDiscount(double price, double discount, TDiscountKind kind);

// What to add to x to bring it to the half unit, halves up; a negative x is truncated toward
// zero. Decided on the binary fraction: 118.6 goes to 118.5.
double RoundingAmount(double x);

// The amount that brings x to what cash can pay: RoundingAmount for 0,50; halves up to the whole
// unit for 1,00 (a negative x truncated toward zero, as RoundingAmount does); 0 for none.
double CashRoundingAmount(double x, TCashRounding rounding);

// The goods lines and their sum (LineTotals, GoodsSum, GoodsUnits). A goods index missing from
// Counts or Prices counts as 0.
void ComputeLines(const TSettlementInput &input, TSettlementTotals &totals);

// Everything after the goods lines, from totals.GoodsSum as it stands, which it leaves alone: the
// goods discount always applies to the undiscounted sum however often this runs.
// With one rate (the settings' DPH) this is the float64 arithmetic as it always was; with rates
// per item the parts are counted in haléře (TVatSplit) and the cash rounding stays outside them.
// InternetPrice's range error for an impossible internet time goes through to the caller.
void ComputeTotals(const TSettlementInput &input, TSettlementTotals &totals,
                   const TSettings &settings = Settings);

// The whole bill: ComputeLines, then ComputeTotals. Depends on nothing but its arguments.
TSettlementTotals ComputeSettlement(const TSettlementInput &input,
                                    const TSettings &settings = Settings);
