/*
 * Turns the start's recovery into event log entries: a single one that joins all reopened accounts
 * with their places, and one for a damaged file with the reason, if known.
 */
#include "core/recovery/recoveryevents.h"

#include "core/eventlog/eventlog.h"
#include "core/settlement/billrecord.h"
#include "core/settlement/settlementevents.h"
#include "core/stations/accounts.h"

#include <QStringList>

void LogRestoredAccounts(const TAccounts &accounts)
{
    QStringList reopened;
    // Station numbers run from 1 to StationCount inclusive; place 0 is the direct-sale account,
    // handled after the loop.
    for (int station = 1; station <= accounts.StationCount(); ++station) {
        const TStationAccount &account = accounts.Station(station);
        if (account.Active())
            reopened << QStringLiteral("%1 (%2)").arg(EventAccount(account.AccountNo()),
                                                      BillPlace(station));
    }
    // The direct-sale account counts as reopened when it holds goods, where a station counts by
    // Active.
    if (accounts.DirectSaleAccount().HoldsGoods())
        reopened << QStringLiteral("%1 (%2)").arg(
            EventAccount(accounts.DirectSaleAccount().AccountNo()), BillPlace(0));
    if (!reopened.isEmpty())
        EventLog.Write(EventKind::AccountsRestored, {}, {}, std::nullopt,
                       reopened.join(QStringLiteral(", ")));
}

void LogFileDamaged(const QString &file, const QString &message)
{
    EventLog.Write(EventKind::FileDamaged, {}, {}, std::nullopt,
                   message.isEmpty() ? file : file + QStringLiteral(": ") + message);
}
