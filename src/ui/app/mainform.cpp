#include "ui/app/mainform.h"

#include "core/settlement/documentnumbers.h"
#include "ui/report/refunddesk.h"

#include "core/app/sbhandler.h"
#include "core/recovery/recovery.h"
#include "core/settings/settingsevents.h"
#include "core/settlement/settlementevents.h"
#include "core/stations/accounts.h"
#include "core/users/userobject.h"
#include "platform/ui/applicationstyle.h"
#include "platform/ui/exceptionreporter.h"
#include "platform/ui/messagebox.h"
#include "ui/about/aboutform.h"
#include "ui/app/leftdecor.h"
#include "ui/app/mainstatusbar.h"
#include "ui/app/menubarstyle.h"
#include "ui/app/menuicon.h"
#include "ui/app/panelwriter.h"
#include "ui/app/textshaping.h"
#include "ui/catalogue/goodscommands.h"
#include "ui/catalogue/goodslistbox.h"
#include "ui/eet/eetdesk.h"
#include "ui/receipt/receiptdesk.h"
#include "ui/report/reportmenu.h"
#include "ui/settings/settingsform.h"
#include "ui/stations/accountdesk.h"
#include "ui/stations/directsalepanel.h"
#include "ui/stations/pccontainer.h"
#include "ui/stations/primyprodej.h"
#include "ui/stations/stationkeys.h"
#include "ui/stations/stationlinksetup.h"
#include "ui/users/logoff.h"
#include "ui/users/usersform.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString Caption = QStringLiteral("Velmorin");

} // namespace

// The name and the administrator flag are set before the body runs, because buildCentre already
// passes the flag to the goods commands, long before applyUser.
TMainForm::TMainForm(const TLoggedOnUser &user, const QString &settingsPath, QWidget *parent)
    : QMainWindow(parent), m_administrator(user.administrator), m_userName(user.name),
      m_placer(*this, {DesignWidth, MinHeight}, {DesignWidth, DesignHeight}),
      m_settingsPath(settingsPath)
{
    // Its texts are the program's own and the data files', laid out without OpenType shaping; the
    // status line is the text to watch when a font or Qt changes (WithoutShaping).
    setFont(WithoutShaping(QFont()));
    FormCreate(user);
}

void TMainForm::FormCreate(const TLoggedOnUser &user)
{
    buildMenus();
    FConfirmClose = true;
    setWindowTitle(Caption);
    resize(DesignWidth, DesignHeight);
    setMinimumSize(DesignWidth, MinHeight);
    buildCentre();

    // Keys that are missing leave the designed layout as it is.
    const SettingsLoadResult settings =
        LoadSettings(m_settingsPath, Settings, {DesignWidth, DesignHeight, NoLeftWidth});
    if (!settings.file.ok)
        MessageBox::error(this, settings.file.error);

    m_goods->Load();
    const auto postStatus = [this](const QString &text) { PostStatus(text); };
    m_receipts = std::make_unique<TReceiptDesk>(this, Settings, postStatus);
    m_documents = std::make_unique<TDocumentNumbers>();
    m_documents->Load();
    m_refunds = std::make_unique<TRefundDesk>(Settings, *m_documents, *m_receipts, postStatus);
    m_reports->SetRefunds(m_refunds.get());
    buildAccounts();
    FRecovery = std::make_unique<TRecovery>(
        *m_accounts, [this](const QString &text) { MessageBox::message(this, text); });
    FRecovery->RestoreAccounts();
    m_stationLink = new TStationLinkSetup(
        *m_accounts, Settings, *PC_Container, PM_Panel, this, [this] { return m_administrator; },
        postStatus);
    m_stationLink->PlaceMenu(menuBar());
    m_stationLink->Start(m_settingsPath, QDir::currentPath());
    TWindowLayout layout = settings.layout;
    // Without a width of its own, the goods column shows the names whole, as far as the grid
    // keeps three stations a row at the designed width.
    m_leftWidthChosen = layout.LB_Width != NoLeftWidth;
    if (!m_leftWidthChosen)
        layout.LB_Width = std::clamp(LB_Zbozi->wholeRowsWidth(), DesignLeftWidth, MaxLeftWidth);
    applyLayout(layout);

    m_statusBar = std::make_unique<TMainStatusBar>(statusBar());
    m_logoff = std::make_unique<TLogoff>(
        this, [this](const TLoggedOnUser &next) { applyUser(next); }, postStatus);
    m_eet = std::make_unique<TEetDesk>(QDir::currentPath(), LoadEetSettings(m_settingsPath));
    m_eet->AttachWindow(this, m_reports->Menu());
    applyUser(user);
    connect(FRecovery.get(), &TRecovery::failingChanged, this,
            [this](const QString &error) { m_statusBar->RecoveryFailing(error); });
    nameControls();
    FStatusLine = std::make_unique<TSBHandler>(LabelPanelWriter(m_statusBar->Message()));
    PostStatus(QStringLiteral("Inicializace..."));
    if (const QString notice = m_eet->StartNotice(); !notice.isEmpty())
        PostStatusAfterStart(notice);
    qApp->installEventFilter(this);
}

TMainForm::~TMainForm()
{
    FormDestroy();
}

void TMainForm::FormDestroy()
{
    qApp->removeEventFilter(this);
    // Every clock ends before the panels it refreshes and the status line go.
    m_stationLink->Stop();
    FRecovery.reset();
    m_accounts.reset();
    m_eet.reset();
    FStatusLine.reset();
}

void TMainForm::buildMenus()
{
    QMenuBar *bar = menuBar();
    // Created after the bar, so it is destroyed after it too.
    auto *barStyle = new TMenuBarStyle(NewApplicationStyle());
    barStyle->setParent(this);
    bar->setStyle(barStyle);

    QMenu *file = bar->addMenu(QStringLiteral("Soubor"));
    MI_Logoff = file->addAction(QStringLiteral("Odhlásit"), this, &TMainForm::MI_LogoffClick);
    SetMenuIcon(file, MI_Logoff, "system-log-out", ":/logoff.svg");
    MI_Close = file->addAction(QStringLiteral("Konec"), this, &TMainForm::MI_CloseClick);
    SetMenuIcon(file, MI_Close, "application-exit", ":/exit.svg");
    file->addSeparator();
    MI_PrintReceipt = file->addAction(QStringLiteral("Tisk poslední účtenky"), this,
                                      [this] { Guarded([this] { m_receipts->PrintLast(); }); });

    QMenu *settings = bar->addMenu(QStringLiteral("Nastavení"));
    MI_Moznosti =
        settings->addAction(QStringLiteral("Možnosti ..."), this, &TMainForm::MI_MoznostiClick);
    SetMenuIcon(settings, MI_Moznosti, "preferences-system", ":/settings.svg");
    MI_Users =
        settings->addAction(QStringLiteral("Správa uživatelů"), this, &TMainForm::MI_UsersClick);
    SetMenuIcon(settings, MI_Users, "system-users", ":/users.svg");

    m_reports = new TReportMenu(bar, this, Settings);

    // The help menu stands at the right end of the same bar, so the arrows reach it.
    bar->addSeparator();
    QMenu *help = bar->addMenu(QStringLiteral("Nápo&věda"));
    MI_About = help->addAction(QStringLiteral("O aplikaci ..."), this, &TMainForm::MI_AboutClick);
    SetMenuIcon(help, MI_About, "help-about", ":/about.svg");

    // F10 opens the first menu, as on the desktops; Alt alone is the bar's style.
    auto *f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(f10, &QShortcut::activated, bar,
            [bar, file] { bar->setActiveAction(file->menuAction()); });

    PM_Panel = new QMenu(this);
    MI_SessEdit = PM_Panel->addAction(QStringLiteral("Detail účtu (editace)"), this,
                                      &TMainForm::MI_SessEditClick);
    SetMenuIcon(PM_Panel, MI_SessEdit, "document-edit", ":/detail.svg");
    PM_Panel->addSeparator();
    MI_SessCancel = PM_Panel->addAction(QStringLiteral("Stornovat sezení"), this,
                                        &TMainForm::MI_SessCancelClick);
    SetMenuIcon(PM_Panel, MI_SessCancel, "process-stop", ":/cancel.svg");
}

void TMainForm::buildCentre()
{
    auto *centre = new QWidget(this);
    centre->setAutoFillBackground(true);
    QPalette grey = centre->palette();
    grey.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    centre->setPalette(grey);
    auto *row = new QHBoxLayout(centre);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(new TLeftDecor(centre));

    Splitter = new QSplitter(Qt::Horizontal, centre);
    Splitter->setHandleWidth(2);
    Splitter->setChildrenCollapsible(false);
    row->addWidget(Splitter, 1);

    P_Left = new QWidget(Splitter);
    P_Left->setAutoFillBackground(true);
    P_Left->setPalette(QApplication::palette());
    auto *column = new QVBoxLayout(P_Left);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_goods = new TGoodsCommands(
        FGoods, Settings, m_administrator, [this] { return AnyAccountOpen(); },
        [this](const QString &text) { PostStatus(text); }, P_Left, this);
    LB_Zbozi = m_goods->List();
    column->addWidget(LB_Zbozi, 1);
    connect(m_goods, &TGoodsCommands::sellRequested, this,
            [this](int goodsIndex) { m_accountDesk->Sell(goodsIndex); });
    // restore.dat counts by the price list on the disk: it follows an appended item at once.
    connect(m_goods, &TGoodsCommands::itemAppended, this, [this] {
        m_accounts->GoodsAppended();
        FRecovery->SaveAccounts();
    });

    const TDirectSalePanel directSale = TDirectSalePanel::Build(P_Left);
    P_PrimyProdej = directSale.Panel;
    L_PPaccount = directSale.Caption;
    L_PPcena = directSale.Price;
    column->addWidget(P_PrimyProdej);

    connect(Splitter, &QSplitter::splitterMoved, this, &TMainForm::SplitterMoved);

    setCentralWidget(centre);
}

// Tests and readers find the controls by these names.
void TMainForm::nameControls()
{
    const std::pair<QObject *, const char *> controls[] = {
        {P_Left, "P_Left"},
        {P_PrimyProdej, "P_PrimyProdej"},
        {L_PPaccount, "L_PPaccount"},
        {L_PPcena, "L_PPcena"},
        {Splitter, "Splitter"},
        {PM_Panel, "PM_Panel"},
        {MI_Logoff, "MI_Logoff"},
        {MI_Close, "MI_Close"},
        {MI_Moznosti, "MI_Moznosti"},
        {MI_Users, "MI_Users"},
        {MI_About, "MI_About"},
        {MI_PrintReceipt, "MI_PrintReceipt"},
        {MI_SessEdit, "MI_SessEdit"},
        {MI_SessCancel, "MI_SessCancel"},
        {PC_Container, "PC_Container"},
        {menuBar(), "MainMenu"},
    };
    for (const auto &[control, name] : controls)
        control->setObjectName(QString::fromLatin1(name));
}

// The station grid, then the direct-sale account, which takes the selection.
void TMainForm::buildAccounts()
{
    m_accounts = std::make_unique<TAccounts>(Settings.Stanic, FGoods, Settings);
    PC_Container = new TPC_Container(
        *m_accounts, Settings, PM_Panel, [this](const QString &text) { PostStatus(text); },
        [this](QWidget *owner) { m_accountDesk->Settle(owner); }, Splitter);
    Splitter->setStretchFactor(0, 0);
    Splitter->setStretchFactor(1, 1);
    PC_Container->LayoutPanels();
    PC_Container->CaptionPanels();
    m_primyProdej = new TPrimyProdej(
        *m_accounts, Settings, P_PrimyProdej, L_PPcena, PM_Panel,
        [this] { m_accountDesk->Settle(this); }, this);
    m_accountDesk = std::make_unique<TAccountDesk>(
        *m_accounts, Settings, *PC_Container, *m_primyProdej, *m_receipts, this,
        [this](const QString &text) { PostStatus(text); }, m_documents.get());
    m_accounts->setSelectionChanged([this] {
        PC_Container->PaintSelection();
        m_primyProdej->PaintSelection();
    });

    // Every sale from the keyboard: Tab goes from the goods to the grid and the direct-sale
    // panel, Ctrl+0 takes the direct-sale account from anywhere.
    new TStationKeys(*PC_Container, *m_accounts, PM_Panel);
    setTabOrder(LB_Zbozi, PC_Container);
    setTabOrder(PC_Container, P_PrimyProdej);
    // The goods list starts with the focus, as it did when it was the only control to take it.
    LB_Zbozi->setFocus(Qt::OtherFocusReason);
    auto *directSale = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_0), this);
    connect(directSale, &QShortcut::activated, this, [this] {
        m_primyProdej->SetSelected(true);
        P_PrimyProdej->setFocus(Qt::ShortcutFocusReason);
    });
}

void TMainForm::applyUser(const TLoggedOnUser &user)
{
    m_userName = user.name;
    m_administrator = user.administrator;
    MI_Moznosti->setEnabled(m_administrator);
    MI_Users->setEnabled(m_administrator);
    m_reports->SetUser(user.name, m_administrator);
    m_accountDesk->SetUserName(user.name);
    m_goods->SetAdministrator(m_administrator);
    m_statusBar->ShowUser(QStringLiteral("%1 (%2)").arg(user.name, user.roleName));
}

// The outer size: what the window takes of the screen, frame included.
TWindowLayout TMainForm::layout() const
{
    const QSize outer = m_placer.OuterSize();
    return {outer.width(), outer.height(), m_leftWidthChosen ? P_Left->width() : NoLeftWidth};
}

void TMainForm::applyLayout(const TWindowLayout &layout)
{
    // The size goes through the placer and is read back from it, so the window follows what the
    // placer made of the stored values. The minimum then applies to each direction alone: a stored
    // 600 x 900 with a minimum of 800 x 500 gives 800 x 900.
    m_placer.SetStoredSize(QSize(layout.MainWidth, layout.MainHeight));
    resize(m_placer.StoredSize().expandedTo(minimumSize()));
    // A stored width of zero or less becomes 1, and the grid's share is held at 1 in the same way:
    // a column of 300 in a splitter of 100 asks for 300 and 1, never for a negative size.
    const int left = std::max(layout.LB_Width, 1);
    // showEvent reads this width back to repeat the split, so setSizes alone would not be enough
    // here.
    P_Left->resize(left, P_Left->height());
    Splitter->setSizes({left, std::max(Splitter->width() - left, 1)});
}

void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The splitter knows its width only now; the stored goods column width applies to it.
    const int left = P_Left->width();
    if (!m_placer.Shown())
        return;
    // The same split as in applyLayout, now with the real width: a splitter of 1000 and a column
    // of 250 leave 750 for the grid.
    Splitter->setSizes({left, std::max(Splitter->width() - left, 1)});
}

void TMainForm::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    // Moves and resizes are both reported to the placer, whose OuterSize is what layout() hands to
    // the settings file.
    m_placer.MovedOrResized();
}

void TMainForm::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    m_placer.MovedOrResized();
}

bool TMainForm::AnyAccountOpen() const
{
    return m_accounts->AnyAccountOpen();
}

void TMainForm::paintEvent(QPaintEvent *event)
{
    // The placer and the panel layout come before the base class paints.
    m_placer.Painted();
    FormResize();
    QMainWindow::paintEvent(event);
}

// Bound to every repaint, so it also follows every change of size. Panel 0 of the status bar
// takes the rest of the width by its stretch.
void TMainForm::FormResize()
{
    // A repaint that comes before buildAccounts has made the grid finds nothing to lay out.
    if (PC_Container)
        PC_Container->LayoutPanels();
}

// The right-aligned prices follow the new width.
void TMainForm::SplitterMoved()
{
    m_leftWidthChosen = true;
    LB_Zbozi->viewport()->update();
}

void TMainForm::PostStatusAfterStart(const QString &text)
{
    // The text is captured by value because the caller's string may be gone when the timer fires.
    // With the window as context, the call is dropped if the window goes first.
    QTimer::singleShot(TSBHandler::Hold + 2 * TSBHandler::Pause, this,
                       [this, text] { PostStatus(text); });
}

// Needs FStatusLine, which exists from the end of FormCreate until FormDestroy.
void TMainForm::PostStatus(const QString &text)
{
    FStatusLine->PostStatus(text);
}

void TMainForm::MI_SessEditClick()
{
    m_accountDesk->Edit();
}

void TMainForm::MI_SessCancelClick()
{
    m_accountDesk->Cancel();
}

void TMainForm::MI_LogoffClick()
{
    Guarded([this] { m_stationLink->WhileLoggedOff([this] { m_logoff->Run(m_userName); }); });
}

void TMainForm::MI_CloseClick()
{
    // Takes the same way out as the button on the window frame: close() sends the event that
    // closeEvent answers.
    close();
}

void TMainForm::MI_MoznostiClick()
{
    Guarded([this] {
        const auto before = SettingValues(Settings);
        TSettingsForm::Execute(this, Settings, m_accounts->AnySessionRunning());
        LogSettingsChanged(before, Settings);
        LB_Zbozi->pricesChanged();
        update();
        // Now, not only at the end: a display that goes away ends the program without its close.
        const FileResult saved = SaveSettings(m_settingsPath, Settings, layout());
        if (!saved.ok)
            MessageBox::error(this, saved.error);
    });
}

void TMainForm::MI_UsersClick()
{
    Guarded([this] { TUsersForm::Execute(this, UserObject); });
}

void TMainForm::MI_AboutClick()
{
    Guarded([this] { TAboutForm::Execute(this); });
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    // A refused close has to be ignored explicitly, as Qt would otherwise hide the window. Nothing
    // is saved by FormClose in that case.
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    event->accept();
    FormClose();
}

bool TMainForm::FormCloseQuery()
{
    // There are three outcomes. Yes gives up the open accounts and closes; No keeps the window;
    // the end of the session, whether known beforehand or noticed while the question was open,
    // skips the answer No, saves the accounts and closes.
    if (FConfirmClose) {
        QString question = QStringLiteral("Opravdu si přejete aplikaci ukončit?");
        if (AnyAccountOpen())
            question.prepend(QStringLiteral("Pozor, existují aktivní účty. V případě ukončení "
                                            "programu nebudou zaúčtovány.\r\n"));
        // With open accounts the default is No, so Enter does not throw them away; with none it is
        // Yes.
        if (MessageBox::askYesNo(this, question,
                                 AnyAccountOpen() ? QMessageBox::No : QMessageBox::Yes)) {
            // The open accounts are given up: nothing brings them back at the next start.
            if (const FileResult removed = FRecovery->RemoveFile(); !removed)
                MessageBox::error(this, QStringLiteral("%1\nSmazání souboru se zopakuje při "
                                                       "ukončení programu.")
                                            .arg(removed.error));
            // Runs even if the file could not be removed, since the user has given the accounts up
            // either way.
            LogAbandonedAccounts(*m_accounts);
            return true;
        }
        // Unless the session ended while the question was on screen: then its rule applies.
        if (FConfirmClose)
            return false;
    }
    // The session ends: restore.dat keeps the open accounts as they stand now.
    FRecovery->SaveAccounts();
    return true;
}

void TMainForm::FormClose()
{
    // The second attempt that the message in FormCloseQuery promised. Each step here reports its
    // own failure and lets the next one run, so a file that cannot be deleted does not keep the
    // goods or the settings from being saved.
    if (const FileResult removed = FRecovery->RetryRemoval(); !removed)
        MessageBox::error(this, QStringLiteral("%1\nÚčty, které byly při ukončení programu "
                                               "opuštěny, se při příštím spuštění znovu otevřou.")
                                    .arg(removed.error));
    const FileResult goods = FGoods.SaveGoods();
    if (!goods.ok)
        MessageBox::error(this, goods.error);
    // The layout is taken now, while the window still has its final size and column width.
    const FileResult settings = SaveSettings(m_settingsPath, Settings, layout());
    if (!settings.ok)
        MessageBox::error(this, settings.error);
}

// The window sees every key before the focused control.
void TMainForm::FormKeyDown(int key)
{
    // The key indicators sit in the status bar and ask for the key state when they paint. update()
    // only schedules that, so the state is read after this event has been dealt with.
    if (key == Qt::Key_NumLock || key == Qt::Key_CapsLock)
        statusBar()->update();
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    // Releases count as well as presses, so a state that changes only when the key comes up is
    // shown too.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        FormKeyDown(static_cast<QKeyEvent *>(event)->key());
    } else if (event->type() == QEvent::WindowActivate && watched == this) {
        // A lock key may have been pressed while another program had the keyboard, so the
        // indicators are drawn again when this window becomes active. The filter sees other
        // windows being activated as well, hence the test of watched.
        statusBar()->update();
    }
    // The filter only looks on: the base class's answer is passed back, so the key still reaches
    // its control.
    return QMainWindow::eventFilter(watched, event);
}
