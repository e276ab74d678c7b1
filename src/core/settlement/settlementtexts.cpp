/*
 * Formats a computed bill as the strings a dialog can show, without computing any amount itself.
 * SettlementTexts walks the input and the totals and passes each value to one of the small
 * formatters below it, which also serve callers that need a single text. The currency comes from
 * the settings passed in, so all the money texts of one bill carry the same one.
 */
#include "core/settlement/settlementtexts.h"

#include "platform/core/oledatetime.h"
#include "platform/core/regionalsettings.h"

TSettlementTexts SettlementTexts(const TSettlementInput &input, const TSettlementTotals &totals,
                                 const TSettings &settings)
{
    TSettlementTexts texts;
    const size_t lines = totals.LineTotals.size();
    texts.UnitPrices.reserve(lines);
    texts.LineTotals.reserve(lines);
    for (size_t i = 0; i < lines; ++i) {
        // LineTotals sets the number of rows; goods without an entry in Prices show a price of 0
        // instead of reading past the end.
        const double price = i < input.Prices.size() ? input.Prices[i] : 0.0;
        texts.UnitPrices.push_back(MoneyText(price, settings));
        texts.LineTotals.push_back(MoneyText(totals.LineTotals[i], settings));
    }
    texts.InetTime = FormatSpan(input.HasInternet ? input.InetTime : 0.0);
    texts.InetAmount = MoneyText(totals.InetAmount, settings);
    texts.GoodsUnits = UnitsText(totals.GoodsUnits);
    texts.GoodsAmount = MoneyText(totals.GoodsAmount, settings);
    texts.Rounding = MoneyText(totals.Rounding, settings);
    texts.Total = MoneyText(totals.Total, settings);
    // This is the settings' single rate, even when the bill has several; each entry of VatRows
    // carries its own.
    texts.VatRate = VatRateText(settings);
    texts.VatBase = MoneyText(totals.VatBase, settings);
    texts.Vat = MoneyText(totals.Vat, settings);
    texts.Change = MoneyText(totals.Change, settings);
    for (const TVatRow &row : totals.VatRows)
        texts.VatRows.push_back(
            {VatRateText(row.Rate), MoneyText(row.Base, settings), MoneyText(row.Vat, settings)});
    return texts;
}

QString MoneyText(double amount, const TSettings &settings)
{
    return FormatMoney(amount, settings.Mena);
}

QString NoAmountText(const TSettings &settings)
{
    return QStringLiteral("-.-- ") + settings.Mena;
}

QString UnitsText(int32_t units)
{
    return QString::number(units) + QStringLiteral(" ks");
}

QString VatRateText(const TSettings &settings)
{
    // Hands the double to the overload below, so both rate texts keep one format.
    return VatRateText(settings.DPH);
}

QString VatRateText(double rate)
{
    return FormatFixed(rate, 2) + QStringLiteral(" %");
}

QString DiscountKindText(TDiscountKind kind, const TSettings &settings)
{
    return kind == dkPercent ? QStringLiteral("%") : settings.Mena;
}

QString ChangeDueText(double change, const TSettings &settings)
{
    return QStringLiteral("Peníze nazpět: ") + MoneyText(change, settings);
}
