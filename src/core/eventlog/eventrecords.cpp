/*
 * Turns an action at the counter into rows of the event log, each with a kind, a place, an account
 * number, an amount and a line of details. Functions that compare work on a state taken before the
 * action and one taken after it, and write one event per difference found. AccountEvent and
 * SettingValues write nothing themselves: their result is kept while the action runs and used once
 * it has happened. The functions that take TAccounts read the accounts live, so they have to run
 * while those accounts are still open. The small helpers at the top keep numbers, totals and items
 * worded alike across events.
 */
#include "core/eventlog/eventrecords.h"

#include "core/catalogue/goodscatalogue.h"
#include "core/eventlog/eventlog.h"
#include "core/stations/accounts.h"
#include "platform/core/regionalsettings.h"

#include <algorithm>

namespace {

// Windows-1250 has no arrow.
const QString Arrow = QStringLiteral(" -> ");

// An empty account number stays empty, so the field is blank rather than a lone "#".
QString number(const QString &accountNo)
{
    return accountNo.isEmpty() ? QString() : u'#' + accountNo;
}

// The total is the caller's own figure, not a sum made here, so the details agree with the amount
// written beside them.
QString totalsText(double internet, double goods, double total)
{
    return QStringLiteral("internet %1, zboží %2, celkem %3")
        .arg(FormatFixed(internet), FormatFixed(goods), FormatFixed(total));
}

QString itemText(const QString &name, double price)
{
    // Both values go in by one call of arg(): a name that itself holds "%2" is then left as it is,
    // not filled with the price.
    return QStringLiteral("%1 (%2)").arg(name, FormatFixed(price));
}

// The direct sale counts as open here when some item has a count other than 0; an empty list of
// counts gives false.
bool holdsGoods(const TGoodsAccount &account)
{
    const std::vector<int32_t> &counts = account.GoodsCounts();
    return std::any_of(counts.begin(), counts.end(), [](int32_t n) { return n != 0; });
}

QString roleText(TUserRole role)
{
    return TUserObject::RoleName(role, false);
}

} // namespace

TEvent AccountEvent(const QString &kind, const TStationAccount &station)
{
    // Read once, so the total and the details rest on the same internet price. With 30 for
    // internet and 45 for goods, the amount is 75 and the details end in "celkem 75,00".
    const double internet = station.InetPrice();
    const double total = internet + station.GoodsTotal();
    return {{},
            {},
            kind,
            BillPlace(station.StationNo()),
            number(station.AccountNo()),
            total,
            totalsText(internet, station.GoodsTotal(), total)};
}

// The direct sale goes under place 0 and has no internet part, so its goods total is also its
// whole total.
TEvent AccountEvent(const QString &kind, const TDirectSaleAccount &sale)
{
    return {{},
            {},
            kind,
            BillPlace(0),
            number(sale.AccountNo()),
            sale.GoodsTotal(),
            totalsText(0, sale.GoodsTotal(), sale.GoodsTotal())};
}

void LogSettlement(const TBillRecord &bill, const TSettlementInput &input,
                   const TSettings &settings)
{
    // The details show the discount as typed, the amount shows what it took off the bill: 10
    // percent off goods worth 50 gives "zboží: 10,00 %" with the amount 5.
    auto discount = [&](const QString &what, double value, TDiscountKind kind, double taken) {
        // Tested on the value typed, not on the sum taken, so a typed discount that came to
        // nothing is still logged.
        if (value == 0)
            return;
        const QString unit = kind == dkPercent ? QStringLiteral("%") : settings.Mena;
        EventLog.Write(EventKind::Discount, bill.Account, number(bill.AccountNo), taken,
                       QStringLiteral("%1: %2 %3").arg(what, FormatFixed(value), unit));
    };
    discount(QStringLiteral("internet"), input.InetDiscount, input.InetDiscountKind,
             bill.InetDiscount);
    discount(QStringLiteral("zboží"), input.GoodsDiscount, input.GoodsDiscountKind,
             bill.GoodsDiscount);
    // Carries its own comma and space, so a bill without a document number starts its details
    // straight with the payment.
    const QString document =
        bill.Doklad.isEmpty() ? QString() : QStringLiteral("doklad %1, ").arg(bill.Doklad);
    EventLog.Write(EventKind::BillSettled, bill.Account, number(bill.AccountNo), bill.Total,
                   document + QStringLiteral("%1, internet %2, zboží %3, slevy %4, zaokrouhlení %5")
                                  .arg(PaymentName(bill.Payment), FormatFixed(bill.InetTariff),
                                       FormatFixed(bill.GoodsSum),
                                       FormatFixed(bill.InetDiscount + bill.GoodsDiscount),
                                       FormatFixed(bill.Rounding)));
}

void LogBillCancelled(const QString &place, const QString &accountNo,
                      const TSettlementTotals &totals)
{
    EventLog.Write(EventKind::BillCancelled, place, number(accountNo), totals.Total,
                   totalsText(totals.InetAmount, totals.GoodsAmount, totals.Total));
}

// Compares the two lists by item index, so both must follow the item order of `goods`. Going from
// 5 to 2 at a price of 20 is logged as "5 -> 2" with the amount 60; raised and unchanged counts
// are passed over.
void LogCountsLowered(const QString &place, const QString &accountNo, const GoodsCatalogue &goods,
                      const std::vector<int32_t> &before, const std::vector<int32_t> &after)
{
    for (size_t i = 0; i < before.size(); ++i) {
        // An item past the end of the shorter new list counts as lowered to 0.
        const int32_t now = i < after.size() ? after[i] : 0;
        // An index outside the price list has no name or price to write, so it is skipped before
        // either is asked for.
        if (now >= before[i] || int(i) >= goods.GoodsCount())
            continue;
        const double price = goods.ItemPrice(int(i));
        EventLog.Write(
            EventKind::CountLowered, place, number(accountNo), (before[i] - now) * price,
            QStringLiteral("%1: %2 -> %3")
                .arg(goods.ItemName(int(i)), QString::number(before[i]), QString::number(now)));
    }
}

// One event for each open account, with its own amount, where LogRestoredAccounts puts all of them
// into one.
void LogAbandonedAccounts(const TAccounts &accounts)
{
    for (int station = 1; station <= accounts.StationCount(); ++station) {
        if (accounts.Station(station).Active())
            EventLog.Write(AccountEvent(EventKind::AccountAbandoned, accounts.Station(station)));
    }
    if (holdsGoods(accounts.DirectSaleAccount()))
        EventLog.Write(AccountEvent(EventKind::AccountAbandoned, accounts.DirectSaleAccount()));
}

void LogRestoredAccounts(const TAccounts &accounts)
{
    // Gathered first and written as a single event, which has no place, number or amount of its
    // own because it may cover several accounts.
    QStringList reopened;
    for (int station = 1; station <= accounts.StationCount(); ++station) {
        const TStationAccount &account = accounts.Station(station);
        if (account.Active())
            reopened << QStringLiteral("%1 (%2)").arg(number(account.AccountNo()),
                                                      BillPlace(station));
    }
    if (holdsGoods(accounts.DirectSaleAccount()))
        reopened << QStringLiteral("%1 (%2)").arg(number(accounts.DirectSaleAccount().AccountNo()),
                                                  BillPlace(0));
    if (!reopened.isEmpty())
        EventLog.Write(EventKind::AccountsRestored, {}, {}, std::nullopt,
                       reopened.join(QStringLiteral(", ")));
}

void LogGoodsEdit(const GoodsCatalogue &before, const GoodsCatalogue &after, int index)
{
    // An index outside the old list means an addition, and the new item is taken to be the last
    // one of the new list.
    if (index < 0 || index >= before.GoodsCount()) {
        const int added = after.GoodsCount() - 1;
        if (added >= 0)
            EventLog.Write(EventKind::ItemAdded, {}, {}, std::nullopt,
                           itemText(after.ItemName(added), after.ItemPrice(added)));
        return;
    }
    const QString old = itemText(before.ItemName(index), before.ItemPrice(index));
    // Must come before the new list is read at `index`: after a deletion that place holds the next
    // item, or nothing. Deleting index 4 of five items leaves only indexes 0 to 3.
    if (after.GoodsCount() < before.GoodsCount()) {
        EventLog.Write(EventKind::ItemDeleted, {}, {}, std::nullopt, old);
        return;
    }
    const QString now = itemText(after.ItemName(index), after.ItemPrice(index));
    // The texts are compared, not the prices, so a price difference too small to show in the
    // written figure makes no event.
    if (now != old)
        EventLog.Write(EventKind::ItemChanged, {}, {}, std::nullopt, old + Arrow + now);
}

// The order matters: LogSettingsChanged pairs the old and new lists by position and takes the name
// from the new one. A setting left out of this list is not noticed there.
QList<std::pair<QString, QString>> SettingValues(const TSettings &settings)
{
    return {
        {QStringLiteral("Stanic"), QString::number(settings.Stanic)},
        {QStringLiteral("CenaFixed"), FormatFixed(settings.CenaFixed)},
        {QStringLiteral("TimeSlotLength"), QString::number(settings.TimeSlotLength)},
        {QStringLiteral("CenaTimeSlot"), FormatFixed(settings.CenaTimeSlot)},
        {QStringLiteral("DPH"), FormatFixed(settings.DPH)},
        {QStringLiteral("Mena"), settings.Mena},
        {QStringLiteral("Web"), settings.Web},
        {QStringLiteral("Telefon"), settings.Telefon},
        {QStringLiteral("ZaokrouhleniHotovosti"), CashRoundingText(settings.ZaokrouhleniHotovosti)},
        {QStringLiteral("PodlePolozek"), QString::number(settings.DphPodlePolozek)},
        {QStringLiteral("Sazby"), VatRatesText(settings.DphSazby)},
        {QStringLiteral("Internet"), FormatFixed(settings.DphInternet)},
        {QStringLiteral("Neplatce"), QString::number(settings.Neplatce)},
        {QStringLiteral("Nazev"), settings.Prodejce.Nazev},
        {QStringLiteral("Sidlo"), settings.Prodejce.Sidlo},
        {QStringLiteral("ICO"), settings.Prodejce.ICO},
        {QStringLiteral("DIC"), settings.Prodejce.DIC},
        {QStringLiteral("Provozovna"), settings.Prodejce.Provozovna},
    };
}

// `before` has to come from SettingValues, called before the settings were edited. Raising Stanic
// from 10 to 12 gives "Stanic: 10 -> 12"; each changed setting is an event of its own.
void LogSettingsChanged(const QList<std::pair<QString, QString>> &before, const TSettings &after)
{
    const QList<std::pair<QString, QString>> now = SettingValues(after);
    for (qsizetype i = 0; i < now.size() && i < before.size(); ++i) {
        if (now[i].second != before[i].second)
            EventLog.Write(
                EventKind::SettingChanged, {}, {}, std::nullopt,
                QStringLiteral("%1: %2 -> %3").arg(now[i].first, before[i].second, now[i].second));
    }
}

// Accounts are matched through `origin`, not by name, which is how a rename is told from a
// deletion and a new account. With A and B before and an origin of {1, -1}, the first account now
// is B, the second is new, and A is logged as deleted.
void LogUserChanges(const QList<TUserRecord> &before, const QList<TUserRecord> &after,
                    const std::vector<int> &origin)
{
    std::vector<bool> kept(size_t(before.size()), false);
    for (qsizetype i = 0; i < after.size(); ++i) {
        const TUserRecord &now = after[i];
        // An account that `origin` does not reach is treated as new.
        const int from = size_t(i) < origin.size() ? origin[size_t(i)] : -1;
        if (from < 0 || from >= before.size()) {
            EventLog.Write(EventKind::UserCreated, {}, {}, std::nullopt,
                           QStringLiteral("%1 (%2)").arg(now.UserName, roleText(now.Role)));
            continue;
        }
        // Marks the old account as still present; those left unmarked are the deleted ones.
        kept[size_t(from)] = true;
        const TUserRecord &was = before[from];
        auto write = [&](const QString &kind, const QString &details) {
            EventLog.Write(kind, {}, {}, std::nullopt, details);
        };
        // One account can give several events. The rename goes first, since the events after it
        // use the new name.
        if (now.UserName != was.UserName)
            write(EventKind::UserRenamed, was.UserName + Arrow + now.UserName);
        // Compared as on or off, so two different non-zero values are no change.
        if ((now.Enabled != 0) != (was.Enabled != 0))
            write(now.Enabled ? EventKind::UserEnabled : EventKind::UserDisabled, now.UserName);
        if (now.Role != was.Role)
            write(EventKind::UserRoleChanged,
                  QStringLiteral("%1: %2 -> %3")
                      .arg(now.UserName, roleText(was.Role), roleText(now.Role)));
        if (now.PasswordHash != was.PasswordHash)
            write(EventKind::UserPasswordChanged, now.UserName);
    }
    for (qsizetype i = 0; i < before.size(); ++i) {
        if (!kept[size_t(i)])
            EventLog.Write(EventKind::UserDeleted, {}, {}, std::nullopt, before[i].UserName);
    }
}

void LogFileDamaged(const QString &file, const QString &message)
{
    // Without a message the file name stands alone, with no colon after it.
    EventLog.Write(EventKind::FileDamaged, {}, {}, std::nullopt,
                   message.isEmpty() ? file : file + QStringLiteral(": ") + message);
}
