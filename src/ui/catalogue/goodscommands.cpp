/*
 * Shows the goods catalogue as a list with a popup menu and carries out the commands that append,
 * change or delete goods. The list's press and selection signals keep m_index, the row the
 * commands act on, in step with the highlight. A command edits a copy of the catalogue and hands
 * it to Changed(), which saves it before it replaces the shared one; the edit is logged only after
 * that. SetAdministrator() gates the commands by user, GatePopup() by open accounts and highlight.
 */
#include "ui/catalogue/goodscommands.h"

#include "core/catalogue/catalogueevents.h"
#include "core/catalogue/goodscatalogue.h"
#include "core/catalogue/previouspricelist.h"
#include "core/recovery/recoveryevents.h"
#include "platform/ui/exceptionreporter.h"
#include "platform/ui/messagebox.h"
#include "ui/app/menuicon.h"
#include "ui/catalogue/goodsitemdelegate.h"
#include "ui/catalogue/goodslistbox.h"
#include "ui/catalogue/goodslistmodel.h"
#include "ui/catalogue/itemeditform.h"

#include <QMenu>

TGoodsCommands::TGoodsCommands(GoodsCatalogue &goods, TSettings &settings, bool administrator,
                               std::function<bool()> anyAccountOpen,
                               std::function<void(const QString &)> postStatus, QWidget *listParent,
                               QWidget *window)
    : QObject(window), m_goods(goods), m_settings(settings), m_administrator(administrator),
      m_anyAccountOpen(std::move(anyAccountOpen)), m_postStatus(std::move(postStatus)),
      m_window(window)
{
    LB_Zbozi = new TGoodsListBox(listParent);
    m_model = new GoodsListModel(m_goods, this);
    LB_Zbozi->setModel(m_model);
    LB_Zbozi->setItemDelegate(new GoodsItemDelegate(m_settings, LB_Zbozi));
    LB_Zbozi->setToolTip(QStringLiteral("Pro modifikaci použijte pravé tlačítko..."));
    QPalette info = LB_Zbozi->palette();
    info.setColor(QPalette::Base, info.color(QPalette::ToolTipBase));
    LB_Zbozi->setPalette(info);
    LB_Zbozi->setContextMenuPolicy(Qt::CustomContextMenu);
    // A press below the last item reports -1, and the list sends it before doubleClicked, so a
    // double-click on empty space finds m_index at -1 and sells nothing.
    connect(LB_Zbozi, &TGoodsListBox::pressed, this,
            [this](int goodsIndex, Qt::MouseButton) { m_index = goodsIndex; });
    connect(LB_Zbozi, &TGoodsListBox::doubleClicked, this, [this] {
        if (m_index != -1)
            Q_EMIT sellRequested(m_index);
    });
    // Connected only after setModel(), because setting a model gives the view a new selection
    // model.
    connect(LB_Zbozi->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TGoodsCommands::SelectionChanged);
    connect(LB_Zbozi, &QWidget::customContextMenuRequested, this, &TGoodsCommands::ShowPopup);

    PM_Cenik = new QMenu(window);
    MI_NewItem =
        PM_Cenik->addAction(QStringLiteral("Nová položka"), this, &TGoodsCommands::NewItem);
    SetMenuIcon(PM_Cenik, MI_NewItem, "list-add", ":/add.svg");
    MI_EditItem = PM_Cenik->addAction(QStringLiteral("Upravit"), this, &TGoodsCommands::EditItem);
    SetMenuIcon(PM_Cenik, MI_EditItem, "document-properties", ":/edit.svg");
    MI_DelItem =
        PM_Cenik->addAction(QStringLiteral("Odstranit"), this, &TGoodsCommands::DeleteItem);
    SetMenuIcon(PM_Cenik, MI_DelItem, "edit-delete", ":/delete.svg");
    SetAdministrator(m_administrator);

    const std::pair<QObject *, const char *> controls[] = {
        {LB_Zbozi, "LB_Zbozi"},       {PM_Cenik, "PM_Cenik"},     {MI_NewItem, "MI_NewItem"},
        {MI_EditItem, "MI_EditItem"}, {MI_DelItem, "MI_DelItem"},
    };
    for (const auto &[control, name] : controls)
        control->setObjectName(QString::fromLatin1(name));
}

void TGoodsCommands::Refresh()
{
    m_model->refresh();
}

// The list is refreshed before any message box, so it already shows the result behind the message.
// Only a Damaged status goes on to the log.
void TGoodsCommands::Load()
{
    const GoodsLoadResult goods = m_goods.LoadGoods();
    Refresh();
    if (goods.status != GoodsLoadResult::Loaded)
        MessageBox::message(m_window, goods.message);
    if (goods.status != GoodsLoadResult::Damaged)
        return;
    // The damaged file is recognised by its name in the message text; a message that does not name
    // the rates file is logged against the default file.
    LogFileDamaged(goods.message.contains(GoodsCatalogue::RatesFile) ? GoodsCatalogue::RatesFile
                                                                     : GoodsCatalogue::DefaultFile,
                   goods.message);
    if (!goods.rewritten.ok)
        MessageBox::error(m_window, goods.rewritten.error);
}

// The administrator's commands are gated as the popup opens.
void TGoodsCommands::SetAdministrator(bool administrator)
{
    m_administrator = administrator;
    for (QAction *action : PM_Cenik->actions())
        action->setEnabled(m_administrator);
}

// The commands act on the highlighted item, wherever the keyboard has moved it.
void TGoodsCommands::SelectionChanged()
{
    const QModelIndexList selected = LB_Zbozi->selectionModel()->selectedIndexes();
    m_index = selected.isEmpty() ? -1 : selected.first().row();
}

// Sets all three actions each time, since the previous popup may have left them disabled. With no
// account open and m_index 3 all are enabled; with -1 only the new item is.
void TGoodsCommands::GatePopup()
{
    MI_NewItem->setEnabled(true);
    if (m_anyAccountOpen()) {
        for (QAction *action : {MI_EditItem, MI_DelItem})
            action->setEnabled(false);
        m_postStatus(QStringLiteral("Položky zboží nelze modifikovat pokud existuje jedno nebo "
                                    "více aktivních sezení nebo je otevřen účet přímého prodeje."));
        return;
    }
    MI_EditItem->setEnabled(m_index != -1);
    MI_DelItem->setEnabled(m_index != -1);
}

// For other users the popup still opens, with its actions disabled. The position is in viewport
// coordinates, so the viewport maps it.
void TGoodsCommands::ShowPopup(const QPoint &pos)
{
    if (m_administrator)
        GatePopup();
    PM_Cenik->popup(LB_Zbozi->viewport()->mapToGlobal(pos));
}

void TGoodsCommands::NewItem()
{
    Edit(-1);
}

void TGoodsCommands::EditItem()
{
    Edit(m_index);
}

void TGoodsCommands::Edit(int index)
{
    Guarded([&] {
        // The dialog writes into edited, so cancelling leaves m_goods untouched; before keeps the
        // old state for the log, because Changed() overwrites m_goods.
        const GoodsCatalogue before = m_goods;
        GoodsCatalogue edited = m_goods;
        TItemEditForm dialog(m_window, index, edited, m_settings);
        if (dialog.exec() == QDialog::Accepted && Changed(edited)) {
            LogGoodsEdit(before, edited, index);
            if (index == -1)
                Q_EMIT itemAppended();
        }
    });
}

void TGoodsCommands::DeleteItem()
{
    Guarded([&] {
        const int index = m_index;
        const GoodsCatalogue before = m_goods;
        GoodsCatalogue edited = m_goods;
        edited.DeleteItem(index);
        // Cleared first, or Changed() would highlight whatever item now has the deleted one's
        // index. When saving fails, the item is still there and the index is put back.
        m_index = -1;
        if (Changed(edited))
            LogGoodsEdit(before, edited, index);
        else
            m_index = index;
    });
}

// Every change reaches zbozi.dat at once, so that a crash cannot leave the price list and the
// recovered accounts disagreeing on the goods indexes; a change that cannot be saved is not made.
bool TGoodsCommands::Changed(const GoodsCatalogue &edited)
{
    const FileResult saved = PreviousPriceList::SaveEdit(m_goods, edited);
    if (!saved.ok) {
        MessageBox::error(m_window, saved.error + QStringLiteral("\r\nZměna ceníku se neprovedla, "
                                                                 "ceník zůstává, jak byl."));
        return false;
    }
    // Assigns into the very catalogue the model refers to, so a refresh of the model is enough to
    // show the new goods.
    m_goods = edited;
    m_model->refresh();
    // The item acted on stays highlighted.
    if (m_index >= 0 && m_index < m_model->rowCount())
        LB_Zbozi->setCurrentIndex(m_model->index(m_index, 0));
    return true;
}
