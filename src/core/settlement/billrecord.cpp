/*
 * Makes the record of a settled bill and the line that stands for it in the bills file.
 * MakeBillRecord gathers the input, the computed totals and the settings into a TBillRecord,
 * MakeRefundRecord derives the opposite record from one, and BillLine writes either kind in the
 * column order of BillsHeader. The amounts arrive computed; only the discounts are worked out
 * here.
 */
#include "core/settlement/billrecord.h"

#include "core/stations/stationname.h"
#include "core/stations/tariff.h"
#include "platform/core/cp1250.h"
#include "platform/core/regionalsettings.h"

#include <QStringList>

QString BillPlace(int stationNo)
{
    return stationNo == 0 ? QStringLiteral("přímý prodej") : StationName(stationNo);
}

QString PaymentName(TPayment payment)
{
    return payment == TPayment::Card ? QStringLiteral("kartou") : QStringLiteral("hotově");
}

QString PaymentCaption(TPayment payment)
{
    return payment == TPayment::Card ? QStringLiteral("Kartou") : QStringLiteral("Hotově");
}

bool ParsePaymentName(QStringView text, TPayment &payment)
{
    // The match is exact, so the receipt's "Hotově" is refused; `payment` is then left alone.
    if (text == QStringLiteral("hotově"))
        payment = TPayment::Cash;
    else if (text == QStringLiteral("kartou"))
        payment = TPayment::Card;
    else
        return false;
    return true;
}

QString VatRowsText(const std::vector<TVatRow> &rows)
{
    QStringList parts;
    // With a decimal comma, 21 % on 100 and 12 % on 50 give "21,00:100,00:21,00|12,00:50,00:6,00".
    for (const TVatRow &row : rows)
        parts << FormatFixed(row.Rate) + u':' + FormatFixed(row.Base) + u':' + FormatFixed(row.Vat);
    return parts.join(u'|');
}

TBillRecord MakeBillRecord(const QString &accountNo, const QString &account, const QString &user,
                           const TSettlementInput &input, const TSettlementTotals &totals,
                           const TSettings &settings, const QStringList &goodsNames)
{
    TBillRecord bill;
    bill.AccountNo = accountNo;
    bill.Account = account;
    bill.User = user;
    bill.InetSeconds = input.HasInternet ? ElapsedSeconds(input.InetTime) : 0;
    bill.InetTariff = totals.InetTariff;
    // The discount is kept as money: a tariff of 60 charged at 54 gives 6.
    bill.InetDiscount = totals.InetTariff - totals.InetAmount;
    bill.InetVatRate = settings.DphPodlePolozek ? settings.DphInternet : settings.DPH;
    bill.GoodsSum = totals.GoodsSum;
    bill.GoodsDiscount = totals.GoodsSum - totals.GoodsAmount;
    bill.Rounding = totals.Rounding;
    bill.Total = totals.Total;
    bill.VatRate = settings.DPH;
    bill.Vat = totals.Vat;
    bill.VatBase = totals.VatBase;
    bill.Received = totals.Received;
    bill.Change = totals.Change;
    bill.Payment = input.Payment;
    bill.VatRows = totals.VatRows;
    bill.Currency = settings.Mena;
    bill.InetTime = input.HasInternet ? input.InetTime : 0.0;
    bill.GoodsAmount = totals.GoodsAmount;
    for (size_t i = 0; i < totals.LineTotals.size() && i < input.Counts.size(); ++i) {
        // Items not sold are skipped, but `i` still counts them, so names, prices and rates stay
        // matched to their item.
        if (input.Counts[i] == 0)
            continue;
        // With VAT per item off, each line takes the bill's single rate. With it on, an item
        // beyond the end of Rates takes the default goods rate.
        const double rate = !settings.DphPodlePolozek ? settings.DPH
                            : i < input.Rates.size()  ? input.Rates[i]
                                                      : settings.DefaultGoodsRate();
        bill.Goods.append({i < size_t(goodsNames.size()) ? goodsNames[qsizetype(i)] : QString(),
                           input.Counts[i], i < input.Prices.size() ? input.Prices[i] : 0.0,
                           totals.LineTotals[i], rate});
    }
    return bill;
}

TBillRecord MakeRefundRecord(const TBillRecord &original, const QString &user)
{
    // Starting from a copy keeps the time, currency, payment and VAT rates of the original.
    TBillRecord refund = original;
    refund.User = user;
    // The copy must not carry the original's number, which goes to RefundOf instead.
    refund.Doklad.clear();
    refund.RefundOf = original.Doklad;
    // Adding 0.0 turns the negative zero of a negated 0 into plain zero, so it does not print with
    // a minus sign.
    for (double *amount :
         {&refund.InetTariff, &refund.InetDiscount, &refund.GoodsSum, &refund.GoodsDiscount,
          &refund.Rounding, &refund.Total, &refund.Vat, &refund.VatBase, &refund.GoodsAmount})
        *amount = -*amount + 0.0;
    // The money goes back as it came: the whole total, no change.
    refund.Received = refund.Total;
    // A bill of 87 paid with 100 had 13 in change; its refund has -87 received and 0 change.
    refund.Change = 0;
    for (TBillGoodsLine &line : refund.Goods) {
        // The unit price stays positive: 2 at 30 becomes -2 at 30, which matches the line total of
        // -60.
        line.Count = -line.Count;
        line.Total = -line.Total + 0.0;
    }
    for (TVatRow &row : refund.VatRows) {
        row.Amount = -row.Amount + 0.0;
        row.Base = -row.Base + 0.0;
        row.Vat = -row.Vat + 0.0;
    }
    return refund;
}

QByteArray BillsHeader()
{
    // These 21 names must stay in step with the order in which BillLine adds its fields.
    return ToCp1250(QStringLiteral("účet;datum_čas;místo;uživatel;internet_s;internet_cena;"
                                   "internet_sleva;zboží_součet;zboží_sleva;zaokrouhlení;"
                                   "celkem;sazba_DPH;DPH;základ_DPH;přijato;vráceno;měna;"
                                   "platba;doklad;DPH_sazby;k_dokladu\r\n"));
}

QByteArray BillLine(const TBillRecord &bill, const QDateTime &when)
{
    QStringList line = {
        CsvField(u'#' + bill.AccountNo),
        CsvField(when.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))),
        CsvTextField(bill.Account),
        CsvTextField(bill.User),
    };
    // The order is that of the header from internet_s to vráceno. The rate comes from VatRows, not
    // VatRate, and is left empty without VAT as well.
    const QStringList numbers = {
        QString::number(bill.InetSeconds),
        FormatFixed(bill.InetTariff),
        FormatFixed(bill.InetDiscount),
        FormatFixed(bill.GoodsSum),
        FormatFixed(bill.GoodsDiscount),
        FormatFixed(bill.Rounding),
        FormatFixed(bill.Total),
        // Several rates have no one rate: DPH_sazby holds them.
        bill.VatRows.size() == 1 ? FormatFixed(bill.VatRows.front().Rate) : QString(),
        FormatFixed(bill.Vat),
        FormatFixed(bill.VatBase),
        FormatFixed(bill.Received),
        FormatFixed(bill.Change),
    };
    for (const QString &number : numbers)
        line << CsvField(number);
    // The fields after the currency go in without CsvField, so none of them may contain ';'.
    // VatRowsText keeps to this by using ':' and '|'.
    line << CsvTextField(bill.Currency) << PaymentName(bill.Payment) << bill.Doklad
         << VatRowsText(bill.VatRows) << bill.RefundOf;
    return ToCp1250(line.join(u';') + QStringLiteral("\r\n"));
}
