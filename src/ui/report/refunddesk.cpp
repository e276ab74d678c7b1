/*
 * Refunds a bill found by its document number and writes the refund into the journals. Refund asks
 * for the number and passes it to RefundDocument, which looks the bill up, asks for consent,
 * builds the entry and writes it. An entry that was written only in part stays in m_pending with
 * its number in m_pendingOf, and the next call must finish it before another bill can be refunded.
 * Logging, the status text and the receipt follow only after a full write.
 */
#include "ui/report/refunddesk.h"

#include "core/eventlog/eventlog.h"
#include "core/settlement/documentnumbers.h"
#include "core/settlement/refund.h"
#include "core/settlement/settlementevents.h"
#include "core/settlement/settlementtexts.h"
#include "platform/core/regionalsettings.h"
#include "platform/ui/messagebox.h"
#include "ui/receipt/receiptdesk.h"

#include <QDir>
#include <QInputDialog>

TRefundDesk::TRefundDesk(const TSettings &settings, TDocumentNumbers &numbers,
                         TReceiptDesk &receipts, PostStatusFn postStatus)
    : m_settings(settings), m_numbers(numbers), m_receipts(receipts),
      m_postStatus(std::move(postStatus))
{}

// Defined here because the header only declares TJournalEntry, and unique_ptr needs the complete
// type to delete it.
TRefundDesk::~TRefundDesk() = default;

bool TRefundDesk::Refund(QWidget *owner, const QString &user)
{
    bool ok = false;
    // The field is prefilled with m_pendingOf, so an unfinished refund is offered first; otherwise
    // it starts empty.
    const QString document =
        QInputDialog::getText(owner, QStringLiteral("Vrátit účet"),
                              QStringLiteral("Číslo dokladu vraceného účtu (RRRR-NNNNNN):"),
                              QLineEdit::Normal, m_pendingOf, &ok)
            .trimmed();
    if (!ok || document.isEmpty())
        return false;
    return RefundDocument(owner, user, document);
}

bool TRefundDesk::RefundDocument(QWidget *owner, const QString &user, const QString &document)
{
    // Three cases: nothing pending starts a new refund, another number pending is turned away, and
    // the same number pending skips the lookup and goes to the question about finishing it.
    if (!m_pending || m_pendingOf != document) {
        if (m_pending) {
            MessageBox::error(owner, QStringLiteral("Vrácení účtu s dokladem č. %1 se nezapsalo "
                                                    "do všech deníků; dokončete je nejdříve.")
                                         .arg(m_pendingOf));
            return false;
        }
        const TRefundLookup lookup = FindBillToRefund(QDir::current().absoluteFilePath(BillsFile),
                                                      document, QDate::currentDate());
        if (lookup.status != TRefundLookup::Found) {
            MessageBox::error(owner, RefundRefusal(lookup, document));
            return false;
        }
        const TBillRecord &bill = lookup.bill;
        const QString question =
            QStringLiteral("Opravdu vrátit účet s dokladem č. %1?\n\n%2, %3 %4, vystavil %5\n"
                           "Celkem %6, %7.")
                .arg(document, bill.Account, FormatShortDate(lookup.when.date()),
                     FormatLongTime(lookup.when.time()), bill.User,
                     FormatMoney(bill.Total, bill.Currency),
                     bill.Payment == TPayment::Card ? QStringLiteral("placeno kartou")
                                                    : QStringLiteral("placeno hotově"));
        if (!MessageBox::askYesNo(owner, question, QMessageBox::No))
            return false;
        // The entry is built only after a yes, so a declined question leaves nothing pending. It
        // must be stored before Write, since a partial failure relies on finding it here at the
        // next call.
        m_pending = RefundEntry(lookup, user, m_settings, QString(), &m_numbers);
        m_pendingOf = document;
    } else if (!MessageBox::askYesNo(owner,
                                     QStringLiteral("Dokončit zápis vrácení účtu s dokladem "
                                                    "č. %1?")
                                         .arg(document),
                                     QMessageBox::No)) {
        return false;
    }
    // A repeated attempt calls Write on the same entry object, not on a new one, so the refund
    // keeps the document number it was given.
    const FileResult written = m_pending->Write();
    if (!written.ok) {
        EventLog.Write(EventKind::JournalWriteFailed, m_pending->Bill().Account,
                       u'#' + m_pending->Bill().AccountNo, m_pending->Bill().Total, written.error);
        // Nothing written: the refund can be given up; otherwise it must be finished.
        if (!m_pending->AnyWritten()) {
            m_pending.reset();
            m_pendingOf.clear();
        }
        MessageBox::error(owner, written.error);
        return false;
    }
    // The entry moves to a local before the last steps: the desk is then free for another refund,
    // while the entry lives on until Settled has used it.
    const std::unique_ptr<TJournalEntry> entry = std::move(m_pending);
    m_pendingOf.clear();
    LogRefund(entry->Bill());
    m_postStatus(QStringLiteral("Účet s dokladem č. %1 vrácen opravným dokladem č. %2.")
                     .arg(entry->Bill().RefundOf, entry->Bill().Doklad));
    m_receipts.Settled(*entry);
    return true;
}
