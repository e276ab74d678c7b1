#pragma once

#include "core/eventlog/event.h"
#include "core/settings/settings.h"
#include "core/settlement/billrecord.h"
#include "core/settlement/settlement.h"
#include "core/users/userobject.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

class GoodsCatalogue;
class TAccounts;
class TDirectSaleAccount;
class TStationAccount;

// The events of the actions at the counter, built from what each action changed and written to
// EventLog, so that each place that acts needs one call.

// What an open account holds (internet so far, goods, total), taken before it ends and written
// once it has: a cancelled session, an account given up.
TEvent AccountEvent(const QString &kind, const TStationAccount &station);
TEvent AccountEvent(const QString &kind, const TDirectSaleAccount &sale);

// The settled bill, and before it each discount it gave, in the kind and value typed.
void LogSettlement(const TBillRecord &bill, const TSettlementInput &input,
                   const TSettings &settings = Settings);
// A bill cancelled in the settlement dialog, with its totals.
void LogBillCancelled(const QString &place, const QString &accountNo,
                      const TSettlementTotals &totals);
// Every goods count that an edit lowered.
void LogCountsLowered(const QString &place, const QString &accountNo, const GoodsCatalogue &goods,
                      const std::vector<int32_t> &before, const std::vector<int32_t> &after);
// Every open account, given up by ending the program.
void LogAbandonedAccounts(const TAccounts &accounts);
// The accounts reopened at the start, when there are any.
void LogRestoredAccounts(const TAccounts &accounts);

// An item added (index -1), changed or deleted (the edited list is shorter).
void LogGoodsEdit(const GoodsCatalogue &before, const GoodsCatalogue &after, int index);

// The settings as settings.ini names them and writes their values, to compare a change against.
QList<std::pair<QString, QString>> SettingValues(const TSettings &settings);
// One setting kept outside TSettings (the station port): logged when it changed.
void LogSettingChanged(const QString &name, const QString &before, const QString &after);
void LogSettingsChanged(const QList<std::pair<QString, QString>> &before, const TSettings &after);

// The staff accounts after an edit against those before it; `origin` gives for each account
// now its index in `before`, or -1 for a new one. Passwords are compared by digest, never shown.
void LogUserChanges(const QList<TUserRecord> &before, const QList<TUserRecord> &after,
                    const std::vector<int> &origin);

// A data file set aside as damaged.
void LogFileDamaged(const QString &file, const QString &message);
