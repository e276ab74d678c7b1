#pragma once

#include <QString>

#include <functional>
#include <memory>

class QWidget;
class TDocumentNumbers;
class TJournalEntry;
class TReceiptDesk;
struct TSettings;

// "Vrátit účet…": an administrator refunds a bill of the last 30 days by its document number,
// after a question whose default is "Ne". The refund goes into the journals with the amounts
// negated and a number of its own, its event names both documents, and its receipt is printed
// as the settings say. A bill is refunded at most once.
class TRefundDesk
{
public:
    using PostStatusFn = std::function<void(const QString &)>;

    TRefundDesk(const TSettings &settings, TDocumentNumbers &numbers, TReceiptDesk &receipts,
                PostStatusFn postStatus);
    ~TRefundDesk();

    // Asks for the number and books the refund under `user`; true once it is in the journals.
    bool Refund(QWidget *owner, const QString &user);
    // The same for a number already known (the question still comes).
    bool RefundDocument(QWidget *owner, const QString &user, const QString &document);

private:
    const TSettings &m_settings;
    TDocumentNumbers &m_numbers;
    TReceiptDesk &m_receipts;
    PostStatusFn m_postStatus;
    // A refund that a journal took and another did not: only writing it again finishes it.
    std::unique_ptr<TJournalEntry> m_pending;
    QString m_pendingOf;
};
