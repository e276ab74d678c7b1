#pragma once

#include "core/settings/settings.h"
#include "core/settlement/settlement.h"

#include <QString>

#include <cstdint>
#include <vector>

// One row of the VAT table: rate, base, VAT.
struct TVatRowTexts
{
    QString Rate;
    QString Base;
    QString Vat;
};

// Everything the settlement dialog shows of a bill, formatted here so that it only places them.
struct TSettlementTexts
{
    std::vector<QString> UnitPrices; // per goods index
    std::vector<QString> LineTotals; // per goods index
    QString InetTime;                // the time of day of the span; the zero time without internet
    QString InetAmount;
    QString GoodsUnits;
    QString GoodsAmount;
    QString Rounding;
    QString Total;
    QString VatRate;
    QString VatBase;
    QString Vat;
    QString Change;
    std::vector<TVatRowTexts> VatRows; // a row per rate used; none for a seller without VAT
};

TSettlementTexts SettlementTexts(const TSettlementInput &input, const TSettlementTotals &totals,
                                 const TSettings &settings = Settings);

// "%.2f %s" with the currency.
QString MoneyText(double amount, const TSettings &settings = Settings);
// A line's unit price and total before the first computation: "-.-- " and the currency.
QString NoAmountText(const TSettings &settings = Settings);
// "%d ks".
QString UnitsText(int32_t units);
// "%.2f %%" of the VAT rate.
QString VatRateText(const TSettings &settings = Settings);
QString VatRateText(double rate);
// The label beside a discount: the currency for an amount, "%" for per cent.
QString DiscountKindText(TDiscountKind kind, const TSettings &settings = Settings);
// "Peníze nazpět: %.2f %s".
QString ChangeDueText(double change, const TSettings &settings = Settings);
