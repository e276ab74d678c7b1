#include "ui/receipt/receiptdesk.h"

#include "core/receipt/receipttext.h"
#include "core/settlement/journals.h"
#include "platform/ui/messagebox.h"
#include "ui/receipt/receiptspooler.h"

TReceiptDesk::TReceiptDesk(QWidget *owner, const TSettings &settings, PostStatusFn postStatus)
    : m_owner(owner), m_settings(settings), m_postStatus(std::move(postStatus)),
      m_spooler(std::make_unique<TReceiptSpooler>(
          [this](const QString &status) { m_postStatus(status); }))
{}

TReceiptDesk::~TReceiptDesk() = default;

void TReceiptDesk::Settled(const TJournalEntry &entry)
{
    m_accountNo = entry.Bill().AccountNo;
    m_lines = ReceiptLines(entry.Bill(), entry.Time(), m_settings.ReceiptHeader,
                           ReceiptColumns(m_settings.ReceiptPaper));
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
    if (m_lines.isEmpty()) {
        m_postStatus(QStringLiteral("Od spuštění nebyl vyúčtován žádný účet, není co tisknout."));
        return;
    }
    print();
}

void TReceiptDesk::print()
{
    m_spooler->Print({m_lines, m_accountNo, m_settings.ReceiptPrinter, m_settings.ReceiptPaper});
}
