#pragma once

#include "core/settlement/settlement.h"

#include <QDateTime>

// The bill that the bill record's and the receipt's tests both print.
namespace BillFixture {

inline const QDateTime At(QDate(2026, 12, 14), QTime(14, 5, 9));

// 2 × 25.50, 1 × 18.90, 0:47:00 of internet, 10 % off the internet, 5 off the goods, 200 in.
inline TSettlementInput stationBill()
{
    TSettlementInput input;
    input.HasInternet = true;
    input.InetTime = 2820 / 86400.0;
    input.Counts = {2, 1, 0};
    input.Prices = {25.50, 18.90, 30.00};
    input.InetDiscount = 10;
    input.InetDiscountKind = dkPercent;
    input.GoodsDiscount = 5;
    input.Received = 200;
    return input;
}

} // namespace BillFixture
