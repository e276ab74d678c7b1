#include "ui/receipt/receiptdesk.h"

#include "core/receipt/receipttext.h"
#include "core/settlement/journals.h"
#include "platform/ui/messagebox.h"
#include "ui/receipt/receiptprinter.h"

TReceiptDesk::TReceiptDesk(QWidget *owner, const TSettings &settings, PostStatusFn postStatus)
    : m_owner(owner), m_settings(settings), m_postStatus(std::move(postStatus))
{}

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
    return ReceiptLines(*m_bill, m_when, m_settings.ReceiptHeader,
                        ReceiptColumns(m_settings.ReceiptPaper));
}

void TReceiptDesk::print()
{
    const QString accountNo = m_bill->AccountNo;
    const QString error =
        PrintReceipt(LastLines(), QStringLiteral("Účtenka #%1").arg(accountNo), m_settings);
    m_postStatus(error.isEmpty() ? QStringLiteral("Účtenka #%1 odeslána na tiskárnu %2.")
                                       .arg(accountNo, ReceiptTarget(m_settings).printer)
                                 : error);
}
