#pragma once

#include "core/settings/settings.h"
#include "core/settlement/billrecord.h"
#include "core/settlement/journals.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <memory>

class TDocumentNumbers;

// How many days back a bill can still be refunded.
inline constexpr int RefundDays = 30;

// A settled bill looked up in bills.csv by its document number, to be refunded.
struct TRefundLookup
{
    enum Status
    {
        Found,
        NotFound,        // no bill of that number (or one from before the numbers)
        TooOld,          // settled more than RefundDays ago
        AlreadyRefunded, // a refund names it
        IsRefund,        // the number is a refund's own
        Unreadable,      // bills.csv cannot be read
    };
    Status status = NotFound;
    TBillRecord bill; // Found: as bills.csv holds it (no goods lines: it keeps only their sum)
    QDateTime when;   // when it was settled
    QString error;    // Unreadable: the system's reason
};

// Reads bills.csv at `billsPath` for the bill numbered `document`, settled on `today` or in the
// RefundDays days before it, and for a refund that already names it.
TRefundLookup FindBillToRefund(const QString &billsPath, const QString &document,
                               const QDate &today);

// Why a bill cannot be refunded, for the message box; empty for Found.
QString RefundRefusal(const TRefundLookup &lookup, const QString &document);

// A bills.csv line as the record it was written from; false for a line that is not a whole bill.
// Lines from before payments and document numbers read as cash at their one rate.
bool ParseBillLine(QByteArrayView line, TBillRecord &bill, QDateTime &when);

// The refund of a found bill on its way into the journals: log.txt, log.csv and bills.csv in
// their shapes with the amounts negated, and its own document number from `numbers`. `now`
// stands in for the local clock.
std::unique_ptr<TJournalEntry> RefundEntry(const TRefundLookup &lookup, const QString &user,
                                           const TSettings &settings, const QString &folder,
                                           TDocumentNumbers *numbers,
                                           std::function<QDateTime()> now = {});
