/*
 * Each action reads the selected account from TAccounts when it runs and then follows one of two
 * paths: the direct-sale account, driven through TPrimyProdej, or a station, driven through its
 * panel. Edit and Settle share openDialog and differ in its mode flag and owner window. A
 * settlement made in the dialog ends at the receipt desk, and a cancellation ends in the event
 * log. The user name is passed on when a dialog is built, so SetUserName has to come first.
 */
#include "ui/stations/accountdesk.h"

#include "core/eventlog/eventlog.h"
#include "core/settlement/settlementevents.h"
#include "core/stations/accounts.h"
#include "core/stations/stationname.h"
#include "platform/ui/exceptionreporter.h"
#include "platform/ui/messagebox.h"
#include "ui/receipt/receiptdesk.h"
#include "ui/settlement/sesseditform.h"
#include "ui/stations/pccontainer.h"
#include "ui/stations/pcpanel.h"
#include "ui/stations/primyprodej.h"

TAccountDesk::TAccountDesk(TAccounts &accounts, const TSettings &settings, TPC_Container &stations,
                           TPrimyProdej &directSale, TReceiptDesk &receipts, QWidget *window,
                           PostStatusFn postStatus, TDocumentNumbers *numbers)
    : m_accounts(accounts), m_settings(settings), m_stations(stations), m_directSale(directSale),
      m_receipts(receipts), m_window(window), m_postStatus(std::move(postStatus)),
      m_numbers(numbers)
{}

void TAccountDesk::Sell(int goodsIndex)
{
    Guarded([this, goodsIndex] {
        const int selected = m_accounts.Selected();
        if (selected == TAccounts::DirectSale) {
            m_postStatus(QStringLiteral("Položka přidána na účet přímého prodeje."));
            m_directSale.AddGoods(goodsIndex);
            return;
        }
        // Anything but DirectSale is taken as a 1-based station number with a panel behind it.
        TPC_Panel *panel = m_stations.Panel(selected);
        if (panel->Account().Active()) {
            m_postStatus(QStringLiteral("Položka přidána na účet %1.").arg(StationName(selected)));
            panel->AddGoods(goodsIndex);
        } else {
            m_postStatus(
                QStringLiteral("Akci nelze provést, účet zvoleného počítače není aktivní."));
        }
    });
}

void TAccountDesk::Edit()
{
    Guarded([this] { openDialog(m_window, false); });
}

// Unlike Edit this runs outside Guarded, so an exception from the dialog travels on to the caller.
void TAccountDesk::Settle(QWidget *owner)
{
    openDialog(owner, true);
}

void TAccountDesk::openDialog(QWidget *owner, bool settle)
{
    TSessEditForm dialog(owner, settle, m_accounts, m_settings, m_userName, m_postStatus,
                         m_numbers);
    // Blocks until the dialog closes; the settled entry is then read from the dialog, which must
    // still exist at that point. A null entry means there is no receipt to deal with.
    dialog.exec();
    // The sale is settled whatever becomes of its receipt.
    if (const TJournalEntry *settled = dialog.Settled())
        m_receipts.Settled(*settled);
}

void TAccountDesk::Cancel()
{
    Guarded([this] {
        if (!MessageBox::askYesNo(
                m_window, QStringLiteral("Opravdu si přejete stornovat tento účet bez zaúčtování?"),
                QMessageBox::No))
            return;
        // Read after the answer, so the account cancelled is the one selected once the question
        // has closed.
        const int selected = m_accounts.Selected();
        if (selected == TAccounts::DirectSale) {
            // An empty account cancelled gave nothing away.
            const bool held = m_accounts.DirectSaleAccount().Units() > 0;
            // Like the unit count, the event is taken before Clear, while the account still has
            // its content to describe.
            const TEvent event =
                AccountEvent(EventKind::SessionCancelled, m_accounts.DirectSaleAccount());
            m_directSale.Clear();
            // With 0 units the account is still cleared and the status posted, but no event is
            // written.
            if (held)
                EventLog.Write(event);
            m_postStatus(QStringLiteral("Účet přímého prodeje stornován bez zaúčtování."));
            return;
        }
        TPC_Panel *panel = m_stations.Panel(selected);
        if (!panel->Account().Active())
            return;
        // Built before StopSession for the same reason: it has to describe the session as it ran.
        const TEvent event = AccountEvent(EventKind::SessionCancelled, panel->Account());
        panel->StopSession(true);
        EventLog.Write(event);
        m_postStatus(
            QStringLiteral("Sezení na %1 stornováno bez zaúčtování.").arg(StationName(selected)));
    });
}
