/*
 * Turns the counter's money actions into event log entries, each with a kind, a place, an account,
 * an amount and a line of text. The Log functions write through EventLog themselves, while
 * AccountEvent only builds an event from an open account and leaves the moment of writing to its
 * caller. totalsText gives open accounts and cancelled bills the same wording; a settled bill has
 * its own, longer one.
 */
#include "core/settlement/settlementevents.h"

#include "core/catalogue/goodscatalogue.h"
#include "core/eventlog/eventlog.h"
#include "core/stations/accounts.h"
#include "platform/core/regionalsettings.h"

namespace {

QString totalsText(double internet, double goods, double total)
{
    return QStringLiteral("internet %1, zboží %2, celkem %3")
        .arg(FormatFixed(internet), FormatFixed(goods), FormatFixed(total));
}

} // namespace

QString EventAccount(const QString &accountNo)
{
    return accountNo.isEmpty() ? QString() : u'#' + accountNo;
}

TEvent AccountEvent(const QString &kind, const TStationAccount &station)
{
    // Read once, so that the amount and the text of the event agree even if a later call to
    // InetPrice would give another value.
    const double internet = station.InetPrice();
    const double total = internet + station.GoodsTotal();
    // The fields are filled by position, so a change to TEvent's order must be followed here and
    // in the overload below. The first two are left empty.
    return {{},
            {},
            kind,
            BillPlace(station.StationNo()),
            EventAccount(station.AccountNo()),
            total,
            totalsText(internet, station.GoodsTotal(), total)};
}

TEvent AccountEvent(const QString &kind, const TDirectSaleAccount &sale)
{
    return {{},
            {},
            kind,
            BillPlace(0),
            EventAccount(sale.AccountNo()),
            sale.GoodsTotal(),
            totalsText(0, sale.GoodsTotal(), sale.GoodsTotal())};
}

void LogSettlement(const TBillRecord &bill, const TSettlementInput &input,
                   const TSettings &settings)
{
    auto discount = [&](const QString &what, double value, TDiscountKind kind, double taken) {
        // A discount of 0 leaves no event; a negative one, which is a surcharge, still does.
        if (value == 0)
            return;
        const QString unit = kind == dkPercent ? QStringLiteral("%") : settings.Mena;
        // The amount is the money taken off, the text the value as typed: 10 % off 50 is logged
        // with 5 as its amount and 10 with "%" in its text.
        EventLog.Write(EventKind::Discount, bill.Account, EventAccount(bill.AccountNo), taken,
                       QStringLiteral("%1: %2 %3").arg(what, FormatFixed(value), unit));
    };
    discount(QStringLiteral("internet"), input.InetDiscount, input.InetDiscountKind,
             bill.InetDiscount);
    discount(QStringLiteral("zboží"), input.GoodsDiscount, input.GoodsDiscountKind,
             bill.GoodsDiscount);
    const QString document =
        bill.Doklad.isEmpty() ? QString() : QStringLiteral("doklad %1, ").arg(bill.Doklad);
    // The document part is joined on after arg() has filled the template, so a '%' and digit
    // within it can't be taken for a place marker.
    EventLog.Write(EventKind::BillSettled, bill.Account, EventAccount(bill.AccountNo), bill.Total,
                   document + QStringLiteral("%1, internet %2, zboží %3, slevy %4, zaokrouhlení %5")
                                  .arg(PaymentName(bill.Payment), FormatFixed(bill.InetTariff),
                                       FormatFixed(bill.GoodsSum),
                                       FormatFixed(bill.InetDiscount + bill.GoodsDiscount),
                                       FormatFixed(bill.Rounding)));
}

void LogRefund(const TBillRecord &refund)
{
    EventLog.Write(EventKind::BillRefunded, refund.Account, EventAccount(refund.AccountNo),
                   refund.Total,
                   QStringLiteral("doklad %1 k dokladu %2, %3")
                       .arg(refund.Doklad, refund.RefundOf, PaymentName(refund.Payment)));
}

void LogBillCancelled(const QString &place, const QString &accountNo,
                      const TSettlementTotals &totals)
{
    EventLog.Write(EventKind::BillCancelled, place, EventAccount(accountNo), totals.Total,
                   totalsText(totals.InetAmount, totals.GoodsAmount, totals.Total));
}

void LogCountsLowered(const QString &place, const QString &accountNo, const GoodsCatalogue &goods,
                      const std::vector<int32_t> &before, const std::vector<int32_t> &after)
{
    for (size_t i = 0; i < before.size(); ++i) {
        // Goods past the end of `after` count as 0. A count going from 5 to 3 at a price of 20 is
        // logged with the amount 40.
        const int32_t now = i < after.size() ? after[i] : 0;
        // The second test keeps ItemPrice and ItemName within the catalogue when `before` is
        // longer than it.
        if (now >= before[i] || int(i) >= goods.GoodsCount())
            continue;
        const double price = goods.ItemPrice(int(i));
        EventLog.Write(EventKind::CountLowered, place, EventAccount(accountNo),
                       (before[i] - now) * price,
                       goods.ItemName(int(i)) + QStringLiteral(": ") + QString::number(before[i]) +
                           EventArrow + QString::number(now));
    }
}

void LogAbandonedAccounts(const TAccounts &accounts)
{
    // Stations are numbered from 1; place 0 belongs to the direct sale, which follows the loop.
    for (int station = 1; station <= accounts.StationCount(); ++station) {
        if (accounts.Station(station).Active())
            EventLog.Write(AccountEvent(EventKind::AccountAbandoned, accounts.Station(station)));
    }
    if (accounts.DirectSaleAccount().HoldsGoods())
        EventLog.Write(AccountEvent(EventKind::AccountAbandoned, accounts.DirectSaleAccount()));
}
