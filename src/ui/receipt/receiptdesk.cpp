/*
 * Decides whether a settled bill gets a receipt and hands the job to the spooler's thread. Settled
 * and PrintLast both end in print, which lays out the remembered bill with the settings of that
 * moment.
 */
#include "ui/receipt/receiptdesk.h"

#include "core/receipt/receipttext.h"
#include "core/settlement/journals.h"
#include "platform/ui/messagebox.h"
#include "ui/receipt/receiptspooler.h"

// m_postStatus is declared before m_spooler, so it is still alive while the spooler's destructor
// finishes the remaining jobs.
TReceiptDesk::TReceiptDesk(QWidget *owner, const TSettings &settings, PostStatusFn postStatus)
    : m_owner(owner), m_settings(settings), m_postStatus(std::move(postStatus)),
      m_spooler(std::make_unique<TReceiptSpooler>(
          [this](const QString &status) { m_postStatus(status); }))
{}

TReceiptDesk::~TReceiptDesk() = default;

// The bill is remembered before the setting is looked at, so PrintLast works even after Never or a
// refused question.
void TReceiptDesk::Settled(const TJournalEntry &entry)
{
    m_bill = entry.Bill();
    m_when = entry.Time();
    switch (m_settings.ReceiptPrint) {
    case TReceiptPrint::Never:
        return;
    case TReceiptPrint::Ask:
        if (!MessageBox::askYesNo(m_owner, QStringLiteral("Vytisknout účtenku?"), QMessageBox::No))
            return;
        break;
    case TReceiptPrint::Always:
        break;
    }
    print();
}

void TReceiptDesk::PrintLast()
{
    if (!m_bill) {
        m_postStatus(QStringLiteral("Od spuštění nebyl vyúčtován žádný účet, není co tisknout."));
        return;
    }
    print();
}

QStringList TReceiptDesk::LastLines() const
{
    if (!m_bill)
        return {};
    return ReceiptLines(*m_bill, m_when, m_settings, ReceiptColumns(m_settings.ReceiptPaper));
}

// Needs m_bill to be set: Settled has just filled it, and PrintLast checks it first.
void TReceiptDesk::print()
{
    m_spooler->Print(
        {LastLines(), m_bill->AccountNo, m_settings.ReceiptPrinter, m_settings.ReceiptPaper});
}
