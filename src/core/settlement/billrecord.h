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

    // Kept for log.txt and log.csv, which print them as they are; bills.csv does not write them.
    TDateTime InetTime = 0; // the span itself, to the millisecond
    double GoodsAmount = 0; // not always GoodsSum - GoodsDiscount to the last bit
};

// Where a bill was run up: "PC 05" for station 5, "přímý prodej" for 0, the direct-sale account.
QString BillPlace(int stationNo);

TBillRecord MakeBillRecord(const QString &accountNo, const QString &account, const QString &user,
                           const TSettlementInput &input, const TSettlementTotals &totals,
                           const TSettings &settings = Settings,
                           const QStringList &goodsNames = {});

// The header line and a bill's line, Windows-1250 with CR LF. Amounts are plain numbers with two
// decimals and the regional separator; the time is ISO 8601 local time.
QByteArray BillsHeader();
QByteArray BillLine(const TBillRecord &bill, const QDateTime &when);
