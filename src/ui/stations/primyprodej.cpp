#include "ui/stations/primyprodej.h"

#include "core/settings/settings.h"
#include "core/stations/accounts.h"
#include "platform/core/regionalsettings.h"
#include "platform/ui/exceptionreporter.h"
#include "platform/ui/fixedcolours.h"
#include "ui/catalogue/goodslistbox.h"
#include "ui/stations/hinttooltip.h"
#include "ui/stations/selectionframe.h"
#include "ui/stations/stationaccessible.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>

namespace {

const QColor Selected(129, 207, 112);
const QColor NotSelected(186, 228, 177);

} // namespace

TPrimyProdej::TPrimyProdej(TAccounts &accounts, const TSettings &settings, QWidget *panel,
                           QLabel *priceLabel, QMenu *panelPopup, OpenSettlementFn openSettlement,
                           QObject *parent)
    : QObject(parent), m_accounts(accounts), m_settings(settings), FPanel(panel),
      L_PPcena(priceLabel), m_panelPopup(panelPopup), m_openSettlement(std::move(openSettlement)),
      m_frame(new TSelectionFrame(panel))
{
    MakeStationAccessible(*FPanel);
    FPanel->setAutoFillBackground(true);
    // By Tab or Ctrl+0 only: a click leaves the keys with the goods list, where Enter sells.
    FPanel->setFocusPolicy(Qt::TabFocus);
    // The frame shows whether the keys work this panel.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *from, QWidget *to) {
        // Focus moves anywhere in the application arrive here, and only those that leave or reach
        // this panel change its frame.
        if (from == FPanel || to == FPanel)
            PaintSelection();
    });
    FPanel->setAccessibleName(QStringLiteral("Účet přímého prodeje"));
    FPanel->setAcceptDrops(true);
    // Presses and drops on the labels reach the panel, which the labels leave them to.
    FPanel->installEventFilter(this);
    Account().setChanged([this] { showState(); });
    // The callback runs only on later changes, so the present state is shown once by hand; the
    // direct-sale account then becomes the selected one.
    showState();
    SetSelected(true);
}

TDirectSaleAccount &TPrimyProdej::Account()
{
    return m_accounts.DirectSaleAccount();
}

void TPrimyProdej::SetSelected(bool value)
{
    // Passing false changes only the look: the accounts keep their selection until something else
    // is selected there.
    if (value)
        m_accounts.Select(TAccounts::DirectSale);
    showSelection(value);
}

void TPrimyProdej::PaintSelection()
{
    showSelection(m_accounts.Selected() == TAccounts::DirectSale);
}

// The colour, and what a screen reader is told: goods on the account count as open.
void TPrimyProdej::showSelection(bool selected)
{
    SetFixedBackground(FPanel, selected ? Selected : NotSelected);
    m_frame->setMark(!selected            ? TSelectionMark::None
                     : FPanel->hasFocus() ? TSelectionMark::Focused
                                          : TSelectionMark::Selected);
    SetStationState(*FPanel, Account().HasPopup(), selected);
}

void TPrimyProdej::AddGoods(int index)
{
    Account().AddGoods(index);
}

void TPrimyProdej::Settle()
{
    // An empty account, or one whose total is 0, opens no dialog, so a double-click or Enter on it
    // has no effect.
    if (Account().GoodsTotal() > 0 && m_openSettlement)
        m_openSettlement();
}

void TPrimyProdej::Clear()
{
    Account().Clear();
}

void TPrimyProdej::showState()
{
    const TDirectSaleAccount &account = Account();
    L_PPcena->setText(QStringLiteral("Zboží: %1 (%2 ks)")
                          .arg(FormatMoney(account.GoodsTotal(), m_settings.Mena))
                          .arg(account.Units()));
    FPanel->setToolTip(HintToolTip(account.Hint()));
    FPanel->setAccessibleDescription(L_PPcena->text());
    // Goods added or removed can change whether the account counts as open, which a screen reader
    // is told; the colour depends on the selection alone and stays.
    SetStationState(*FPanel, account.HasPopup(), m_accounts.Selected() == TAccounts::DirectSale);
}

bool TPrimyProdej::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != FPanel)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Any mouse button selects, so a right-click has selected the account before its menu
        // opens.
        SetSelected(true);
        return true;
    case QEvent::MouseButtonDblClick:
        // Qt delivers the first press of a double-click as an ordinary press, so the direct-sale
        // account is already selected when the dialog opens for it.
        Guarded([this] { Settle(); });
        return true;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so this one cast fits both events. The
        // panel accepts only data that holds a goods item.
        auto *drag = static_cast<QDragMoveEvent *>(event);
        drag->setAccepted(TGoodsListBox::draggedIndex(drag->mimeData()) >= 0);
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const int index = TGoodsListBox::draggedIndex(drop->mimeData());
        // The index is checked again, and a drop without a goods item is consumed without being
        // accepted.
        if (index >= 0) {
            drop->acceptProposedAction();
            Guarded([&] { AddGoods(index); });
        }
        return true;
    }
    case QEvent::ContextMenu:
        if (Account().HasPopup())
            m_panelPopup->popup(static_cast<QContextMenuEvent *>(event)->globalPos());
        return true;
    case QEvent::KeyPress: {
        // Enter settles the direct-sale account as a double-click does; a held key once.
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const bool popup = key->key() == Qt::Key_Menu ||
                           (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier);
        // Repeats of a held Enter match none of the three branches and are consumed, so they
        // neither settle again nor reach another widget. The same happens to a menu key while the
        // account has no popup.
        if (enter && !key->isAutoRepeat()) {
            SetSelected(true);
            Guarded([this] { Settle(); });
        } else if (popup && Account().HasPopup()) {
            // A key press has selected nothing yet, unlike a click, so the account is selected
            // before its menu opens. There is no mouse position to go by, so the menu opens at the
            // panel's centre.
            SetSelected(true);
            m_panelPopup->popup(FPanel->mapToGlobal(FPanel->rect().center()));
        } else if (!enter && !popup) {
            // Other keys, Tab among them, go on to the panel's own handling.
            return false;
        }
        return true;
    }
    default:
        return false;
    }
}
