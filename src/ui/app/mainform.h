#pragma once

#include "core/catalogue/goodscatalogue.h"
#include "core/settings/settings.h"
#include "ui/app/windowplacer.h"
#include "ui/users/loggedonuser.h"

#include <QMainWindow>

#include <memory>

class QLabel;
class QMenu;
class QSplitter;
class TAccountDesk;
class TAccounts;
class TGoodsCommands;
class TGoodsListBox;
class TLogoff;
class TMainStatusBar;
class TPC_Container;
class TPrimyProdej;
class TRecovery;
class TReceiptDesk;
class TDocumentNumbers;
class TRefundDesk;
class TReportMenu;
class TSBHandler;
class TStationLinkSetup;

// The cash desk's window: the price list on the left, the direct-sale panel below it, the station
// grid on the right, the menus and the status bar. It builds and wires them; the features are
// carried by its controllers (the accounts, the receipts, the reports, the stations' link, the
// log-off).
class TMainForm : public QMainWindow
{
    Q_OBJECT

public:
    static constexpr int DesignWidth = 880;
    static constexpr int DesignHeight = 600;
    static constexpr int MinHeight = 580;
    static constexpr int DesignLeftWidth = 180;
    static constexpr int MaxLeftWidth = 320;

    explicit TMainForm(const TLoggedOnUser &user, const QString &settingsPath = SettingsPath(),
                       QWidget *parent = nullptr);
    ~TMainForm() override;

    bool AnyAccountOpen() const;
    // The operating system ends the session: the next close asks nothing and keeps restore.dat.
    void ClearConfirmClose() { FConfirmClose = false; }

    TWindowLayout layout() const;
    void PostStatus(const QString &text);
    // For what happened before the window (a failed backup): posted once "Inicializace..." has
    // had its turn on the status line.
    void PostStatusAfterStart(const QString &text);

    TAccounts &Accounts() { return *m_accounts; }
    TPrimyProdej *PrimyProdej() const { return m_primyProdej; }
    TGoodsCommands &Goods() const { return *m_goods; }

public Q_SLOTS:
    void MI_LogoffClick();
    void MI_CloseClick();
    void MI_MoznostiClick();
    void MI_UsersClick();
    void MI_AboutClick();
    void MI_SessEditClick();
    void MI_SessCancelClick();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate(const TLoggedOnUser &user);
    bool FormCloseQuery();
    void FormClose();
    void FormDestroy();
    void FormKeyDown(int key);
    void FormResize();
    void SplitterMoved();

    void buildMenus();
    void buildCentre();
    // The user's name on the bills, the role's commands and the status bar's user panel.
    void applyUser(const TLoggedOnUser &user);
    void buildAccounts();
    void nameControls();
    void applyLayout(const TWindowLayout &layout);

    bool FConfirmClose = true;
    bool m_administrator = false;
    QString m_userName;
    TWindowPlacer m_placer;
    // Only a width the user chose is stored; without one the column fits the names at each start.
    bool m_leftWidthChosen = false;
    QString m_settingsPath;
    GoodsCatalogue FGoods;
    TGoodsCommands *m_goods = nullptr;
    // Declared after the catalogue it refers to; its clocks end before the panels go.
    std::unique_ptr<TAccounts> m_accounts;
    TPrimyProdej *m_primyProdej = nullptr;
    std::unique_ptr<TRecovery> FRecovery;
    // Its link goes before the accounts.
    TStationLinkSetup *m_stationLink = nullptr;
    // Stopped and joined before the status bar goes.
    std::unique_ptr<TSBHandler> FStatusLine;
    std::unique_ptr<TReceiptDesk> m_receipts;
    // The document numbers of the data folder, for the bills and the refunds.
    std::unique_ptr<TDocumentNumbers> m_documents;
    std::unique_ptr<TRefundDesk> m_refunds;
    std::unique_ptr<TAccountDesk> m_accountDesk;
    std::unique_ptr<TLogoff> m_logoff;
    TReportMenu *m_reports = nullptr;
    std::unique_ptr<TMainStatusBar> m_statusBar;

    // The controls; tests and readers find them by these object names.
    TGoodsListBox *LB_Zbozi = nullptr;
    QWidget *P_Left = nullptr;
    QWidget *P_PrimyProdej = nullptr;
    QLabel *L_PPaccount = nullptr;
    QLabel *L_PPcena = nullptr;
    QSplitter *Splitter = nullptr;
    TPC_Container *PC_Container = nullptr;
    QMenu *PM_Panel = nullptr;
    QAction *MI_Logoff = nullptr;
    QAction *MI_Close = nullptr;
    QAction *MI_Moznosti = nullptr;
    QAction *MI_Users = nullptr;
    QAction *MI_About = nullptr;
    QAction *MI_PrintReceipt = nullptr;
    QAction *MI_SessEdit = nullptr;
    QAction *MI_SessCancel = nullptr;
};
