#pragma once

#include "core/settings/settings.h"
#include "core/settlement/settlement.h"
#include "platform/core/csvfield.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <string_view>

inline const QString BillsFile = QStringLiteral("bills.csv");

// One goods item of a bill as the receipt shows it; bills.csv holds only the goods sum.
struct TBillGoodsLine
{
    QString Name;
    int32_t Count = 0;
    double UnitPrice = 0;
    double Total = 0;
    double VatRate = 0; // the rate it is sold at
};

// Everything a confirmed bill showed, for bills.csv and the journals: one line per settlement, so
// that the day's totals can be matched against the cash drawer.
struct TBillRecord
{
    QString AccountNo;
    QString Account; // "PC 01" ... or "přímý prodej"
    QString User;
    uint32_t InetSeconds = 0;
    double InetTariff = 0;
    double InetDiscount = 0; // as an amount
    double InetVatRate = 0;  // the rate internet time is sold at
    double GoodsSum = 0;
    double GoodsDiscount = 0; // as an amount
    double Rounding = 0;
    double Total = 0;
    double VatRate = 0;
    double Vat = 0;
    double VatBase = 0;
    double Received = 0;
    double Change = 0;
    QString Currency;
    QList<TBillGoodsLine> Goods; // the items counted on the bill, in the price list's order
    TPayment Payment = TPayment::Cash;
    QString Doklad;   // the document number, "RRRR-NNNNNN"; given when the journals take the bill
    QString RefundOf; // a refund: the document number of the bill it refunds
    std::vector<TVatRow> VatRows; // highest rate first; none when the seller pays no VAT

    // Kept for log.txt and log.csv, which print them as they are; bills.csv does not write them.
    TDateTime InetTime = 0; // the span itself, to the millisecond
    double GoodsAmount = 0; // not always GoodsSum - GoodsDiscount to the last bit
};

// "hotově" or "kartou", as bills.csv writes them; "Hotově" / "Kartou" as the receipt and the
// dialog show them.
QString PaymentName(TPayment payment);
QString PaymentCaption(TPayment payment);
bool ParsePaymentName(QStringView text, TPayment &payment);

// DPH_sazby: per rate "sazba:základ:DPH", joined by "|"; empty without VAT.
QString VatRowsText(const std::vector<TVatRow> &rows);

// Where a bill was run up: "PC 05" for station 5, "přímý prodej" for 0, the direct-sale account.
QString BillPlace(int stationNo);

TBillRecord MakeBillRecord(const QString &accountNo, const QString &account, const QString &user,
                           const TSettlementInput &input, const TSettlementTotals &totals,
                           const TSettings &settings = Settings,
                           const QStringList &goodsNames = {});

// The refund of `original`: every amount negated, paid back as it was paid, the time of internet
// kept. It gets its own document number from the journals; `RefundOf` names the original's.
TBillRecord MakeRefundRecord(const TBillRecord &original, const QString &user);

// The header line and a bill's line, Windows-1250 with CR LF. Amounts are plain numbers with two
// decimals and the regional separator; the time is ISO 8601 local time. After the 17 columns of
// the first bills.csv come platba, doklad, DPH_sazby and k_dokladu (a refund's original).
QByteArray BillsHeader();
QByteArray BillLine(const TBillRecord &bill, const QDateTime &when);
