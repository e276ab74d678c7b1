#pragma once

#include <QObject>

#include <functional>

class GoodsCatalogue;
class GoodsListModel;
class QAction;
class QMenu;
class QPoint;
class QWidget;
class TGoodsListBox;
struct TSettings;

// The price list on screen and the commands that change it: the goods list, its popup with new,
// edit and delete, and the highlighted item they act on. Only an administrator may change the
// list; while an account is open only by appending, which moves no goods index.
class TGoodsCommands : public QObject
{
    Q_OBJECT

public:
    // The list is built in `listParent`; the popup and the dialogs belong to `window`.
    TGoodsCommands(GoodsCatalogue &goods, TSettings &settings, bool administrator,
                   std::function<bool()> anyAccountOpen,
                   std::function<void(const QString &)> postStatus, QWidget *listParent,
                   QWidget *window);

    TGoodsListBox *List() const { return LB_Zbozi; }
    // The highlighted item, moved by the keyboard or the mouse; -1 for none.
    int Index() const { return m_index; }
    // The catalogue was loaded anew.
    void Refresh();
    // Loads zbozi.dat (and its rates) at the start; damage is told, logged and what was whole
    // kept.
    void Load();
    // Another user logged on.
    void SetAdministrator(bool administrator);

    void NewItem();
    void EditItem();
    void DeleteItem();

Q_SIGNALS:
    // A double-click or Enter on the highlighted item.
    void sellRequested(int goodsIndex);
    // "Nová položka" appended an item, saved in zbozi.dat.
    void itemAppended();

private:
    void ShowPopup(const QPoint &pos);
    void GatePopup();
    void SelectionChanged();
    void Edit(int index);
    // Saves the edited price list and makes it the window's; false (and nothing changes) when it
    // cannot be saved.
    bool Changed(const GoodsCatalogue &edited);

    GoodsCatalogue &m_goods;
    TSettings &m_settings;
    bool m_administrator;
    std::function<bool()> m_anyAccountOpen;
    std::function<void(const QString &)> m_postStatus;
    QWidget *m_window;
    int m_index = -1;

    // Tests and readers find these by their object names.
    TGoodsListBox *LB_Zbozi = nullptr;
    GoodsListModel *m_model = nullptr;
    QMenu *PM_Cenik = nullptr;
    QAction *MI_NewItem = nullptr;
    QAction *MI_EditItem = nullptr;
    QAction *MI_DelItem = nullptr;
};
