#pragma once

#include "core/settings/settings.h"
#include "core/settlement/billrecord.h"

#include <QDateTime>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QWidget;
class TJournalEntry;
class TReceiptSpooler;

// The receipts of the settled bills: printed as the settings say after each settlement, the
// last one kept for a reprint. Printing never stands in the way of the sale: it runs on a thread
// of its own (receiptspooler.h), and what goes wrong is one line in the status bar.
class TReceiptDesk
{
public:
    using PostStatusFn = std::function<void(const QString &)>;
    TReceiptDesk(QWidget *owner, const TSettings &settings, PostStatusFn postStatus);
    // Waits for the receipts handed over to be printed.
    ~TReceiptDesk();

    // A bill has just been settled as `entry` holds it.
    void Settled(const TJournalEntry &entry);
    // "Tisk poslední účtenky".
    void PrintLast();
    // The last receipt laid out for the paper the settings name now: a reprint after a change
    // of paper fits the new one. Empty before the first settlement.
    QStringList LastLines() const;

private:
    void print();

    QWidget *m_owner;
    const TSettings &m_settings;
    PostStatusFn m_postStatus;
    std::optional<TBillRecord> m_bill;
    QDateTime m_when;
    std::unique_ptr<TReceiptSpooler> m_spooler;
};
