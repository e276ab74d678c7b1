#pragma once

#include "core/eventlog/event.h"
#include "core/settings/settings.h"
#include "core/settlement/billrecord.h"
#include "core/settlement/settlement.h"

#include <QString>

#include <vector>

class GoodsCatalogue;
class TAccounts;
class TDirectSaleAccount;
class TStationAccount;

// What the counter's money records in events.csv: each place that acts needs one call.

// An account number as the log's "účet" column shows it: "#" and the number, empty for none.
QString EventAccount(const QString &accountNo);

// What an open account holds (internet so far, goods, total), taken before it ends and written
// once it has: a cancelled session, an account given up.
TEvent AccountEvent(const QString &kind, const TStationAccount &station);
TEvent AccountEvent(const QString &kind, const TDirectSaleAccount &sale);

// The settled bill, and before it each discount it gave, in the kind and value typed.
void LogSettlement(const TBillRecord &bill, const TSettlementInput &input,
                   const TSettings &settings = Settings);
// A refund written to the journals, naming both documents.
void LogRefund(const TBillRecord &refund);
// A bill cancelled in the settlement dialog, with its totals.
void LogBillCancelled(const QString &place, const QString &accountNo,
                      const TSettlementTotals &totals);
// Every goods count that an edit lowered.
void LogCountsLowered(const QString &place, const QString &accountNo, const GoodsCatalogue &goods,
                      const std::vector<int32_t> &before, const std::vector<int32_t> &after);
// Every open account, given up by ending the program.
void LogAbandonedAccounts(const TAccounts &accounts);
