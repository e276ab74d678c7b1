/*
 * Tests the main window TMainForm together with the dialogs and files behind it: the goods list
 * and its popup, the settings, the event log, logoff, closing, and work on a full or read-only
 * disk. Goods, settings and bills a test needs are written before the window or command that reads
 * them. Modal dialogs block their caller, so their answer is queued with a zero timer before the
 * call that opens them. Several data files go by relative name, so a test that works on another
 * disk changes the current folder and must change it back. Messages land in the fixture's
 * m_questions.
 */
#include "core/eventlog/eventlog.h"
#include "core/recovery/restorefile.h"
#include "core/settings/settings.h"
#include "core/settlement/billrecord.h"
#include "core/stations/accounts.h"
#include "core/users/userobject.h"
#include "eventlogsupport.h"
#include "fulldisk.h"
#include "mainformfixture.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/sessionend.h"
#include "platform/ui/validateedit.h"
#include "testsupport.h"
#include "ui/app/mainform.h"
#include "ui/catalogue/goodscommands.h"
#include "ui/catalogue/goodslistbox.h"
#include "ui/catalogue/itemeditform.h"
#include "ui/eventlog/eventlogform.h"
#include "ui/settlement/moneybackform.h"
#include "ui/settlement/sesseditform.h"
#include "ui/stations/pccontainer.h"
#include "ui/stations/pcpanel.h"
#include "ui/users/logonform.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QtTest>

#include <optional>

// moc needs QObject to be the first base. The fixture is a private base whose members, such as
// m_dir, m_questions and settingsPath(), the tests use directly.
class TestMainForm : public QObject, TMainFormFixture
{
    Q_OBJECT

    static TLoggedOnUser administrator()
    {
        return {QStringLiteral("Administrátor"), QStringLiteral("admin"), true};
    }

    // Writes goods numbered from 0 with prices rising from 10: a count of 3 gives 10, 11 and 12.
    // It has to run before the form is built, which loads the price list at its start.
    static void writeGoods(int count)
    {
        GoodsCatalogue goods;
        for (int i = 0; i < count; ++i)
            goods.AddItem(QStringLiteral("Zboží %1").arg(i), 10 + i);
        QVERIFY(goods.SaveGoods().ok);
    }

    static TGoodsListBox *goodsList(const TMainForm &form)
    {
        return control<TGoodsListBox>(form, "LB_Zbozi");
    }
    static bool enabled(const TMainForm &form, const char *action)
    {
        return control<QAction>(form, action)->isEnabled();
    }

    // Answers the goods item dialog that opens next with a name and, when given, a price.
    static void fillItemDialog(const QString &name, std::optional<double> price = std::nullopt)
    {
        // The timer fires inside the dialog's own event loop, when activeModalWidget() is that
        // dialog. Name and price are captured by value because this function has returned by then.
        QTimer::singleShot(0, [name, price] {
            auto *dialog = qobject_cast<TItemEditForm *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->findChild<TValidateEdit *>(QStringLiteral("E_NazevZbozi"))->setText(name);
            // Without a price the edit keeps whatever the dialog put there.
            if (price)
                dialog->findChild<TValidateEdit *>(QStringLiteral("JVVE_Cost"))->setValue(*price);
            dialog->findChild<QPushButton *>(QStringLiteral("BB_Save"))->click();
        });
    }

    // Sets the telephone, the receipt paper (58 mm) and the receipt's first line in the settings
    // dialog and closes it; the process-wide settings are put back afterwards.
    static void changeThreeSettings(TMainForm &form)
    {
        // Queued first, because MI_MoznostiClick() below returns only after the dialog has been
        // closed.
        QTimer::singleShot(0, [] {
            QWidget *dialog = QApplication::activeModalWidget();
            QVERIFY(dialog);
            dialog->findChild<TValidateEdit *>(QStringLiteral("JVVE_Phone"))
                ->setText(QStringLiteral("602123456"));
            dialog->findChild<QComboBox *>(QStringLiteral("CB_ReceiptPaper"))->setCurrentIndex(0);
            dialog->findChild<TValidateEdit *>(QStringLiteral("JVVE_ReceiptHeader1"))
                ->setText(QStringLiteral("Kavárna"));
            dialog->close();
        });
        form.MI_MoznostiClick();
        // Reset only after the click has returned: by then the changes are logged and written to
        // settings.ini, which two tests look at.
        Settings.Telefon.clear();
        Settings.ReceiptPaper = TReceiptPaper::Roll80;
        Settings.ReceiptHeader[0].clear();
    }

    // A press on the goods list at a row, or below the last row for -1.
    static void pressGoods(TMainForm &form, int row, Qt::MouseButton button)
    {
        TGoodsListBox *list = goodsList(form);
        QWidget *viewport = list->viewport();
        // For -1 the point lies 5 pixels above the lower edge of the viewport, which is below the
        // last row as long as the list is short.
        const QPoint point = row >= 0 ? list->visualRect(list->model()->index(row, 0)).center()
                                      : QPoint(10, viewport->height() - 5);
        // An item view takes its mouse input through the viewport, and visualRect() is in viewport
        // coordinates too.
        QTest::mousePress(viewport, button, {}, point);
        QTest::mouseRelease(viewport, button, {}, point);
    }

private Q_SLOTS:
    void initTestCase() { StartCase(); }
    void init() { StartTest(); }
    void cleanupTestCase() { EndCase(); }

    void startsAsDesigned()
    {
        writeGoods(3);
        TMainForm form(administrator(), settingsPath());
        form.show();
        QCOMPARE(form.windowTitle(), QStringLiteral("Velmorin"));
        QCOMPARE(goodsList(form)->model()->rowCount(), 3);
        QCOMPARE(control<QLabel>(form, "SB_User")->text(), QStringLiteral("Administrátor (admin)"));
        // No item is chosen until the user picks one, and -1 stands for that throughout.
        QCOMPARE(form.Goods().Index(), -1);
        QVERIFY(control<QMenu>(form, "M_Reporty")->isEnabled());
        QVERIFY(m_questions.isEmpty());
    }

    // Without a stored width the goods column shows every name and price whole, as far as three
    // stations still fit a row; a stored width is kept as it is.
    void goodsColumnShowsNamesWhole_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<int>("width"); // 0: just wide enough for the rows
        QTest::newRow("short names") << "Pivo" << QByteArray() << 180;
        QTest::newRow("a long name") << "Minerální voda perlivá" << QByteArray() << 0;
        QTest::newRow("stored width")
            << "Minerální voda perlivá" << QByteArray("[Layout]\r\nLB_Width=190\r\n") << 190;
    }
    void goodsColumnShowsNamesWhole()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, ini);
        QFETCH(int, width);
        // An empty ini writes no file at all, so the form starts without a stored width.
        if (!ini.isEmpty())
            WriteBytes(settingsPath(), ini);
        GoodsCatalogue goods;
        goods.AddItem(QStringLiteral("Káva"), 45);
        goods.AddItem(name, 999.5);
        QVERIFY(goods.SaveGoods().ok);
        TMainForm form(administrator(), settingsPath());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        TGoodsListBox *list = goodsList(form);
        const int shown = control<QWidget>(form, "P_Left")->width();
        if (width != 0) {
            QCOMPARE(shown, width);
            return;
        }
        // How wide the long name is depends on the font, so this row checks bounds instead of a
        // number.
        QVERIFY2(shown > 180, qPrintable(QString::number(shown)));
        // A name too long for the column needs to reach only MaxLeftWidth: the smaller of the two
        // widths is what must be met.
        QVERIFY(shown >= std::min(list->wholeRowsWidth(), TMainForm::MaxLeftWidth));
        // The panel being wide enough does not say that the list inside it is, so the list is
        // measured as well.
        QVERIFY(list->width() >= std::min(list->wholeRowsWidth(), TMainForm::MaxLeftWidth));
    }

    // Only a width the user chose reaches settings.ini: a column sized for the names at one
    // start is sized again at the next, for the names it then has.
    void goodsColumnWidthStoredOnlyWhenChosen_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<int>("drag");
        QTest::addColumn<QString>("stored"); // empty: no LB_Width key
        QTest::newRow("never moved") << QByteArray() << 0 << QString();
        QTest::newRow("stored earlier")
            << QByteArray("[Layout]\r\nLB_Width=190\r\n") << 0 << QStringLiteral("190");
        // The word "moved" is a marker and not a width: the file must then hold the width measured
        // after the drag.
        QTest::newRow("moved by the user") << QByteArray() << 40 << QStringLiteral("moved");
    }
    void goodsColumnWidthStoredOnlyWhenChosen()
    {
        QFETCH(QByteArray, ini);
        QFETCH(int, drag);
        QFETCH(QString, stored);
        if (!ini.isEmpty())
            WriteBytes(settingsPath(), ini);
        writeGoods(2);
        int width = 0;
        {
            TMainForm form(administrator(), settingsPath());
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            if (drag != 0) {
                auto *splitter = control<QSplitter>(form, "Splitter");
                // Handle 0 of a QSplitter is always hidden; handle 1 lies between the first two
                // widgets.
                QWidget *handle = splitter->handle(1);
                const QPoint from = handle->rect().center();
                // The drag is made of real mouse events, so the form sees it as the user's choice
                // and not as its own sizing.
                QTest::mousePress(handle, Qt::LeftButton, {}, from);
                QTest::mouseMove(handle, from + QPoint(drag, 0));
                QTest::mouseRelease(handle, Qt::LeftButton, {}, from + QPoint(drag, 0));
            }
            // Read while the form still exists, for the comparison with the file it leaves behind.
            width = control<QWidget>(form, "P_Left")->width();
            QVERIFY(form.close());
        }
        const QByteArray saved = ReadBytes(settingsPath());
        if (stored.isEmpty())
            QVERIFY2(!saved.contains("LB_Width"), saved.constData());
        else if (stored == u"moved")
            QVERIFY2(saved.contains("LB_Width=" + QByteArray::number(width)), saved.constData());
        else
            QVERIFY2(saved.contains("LB_Width=" + stored.toLatin1()), saved.constData());
    }

    // The window's own texts are laid out without shaping; a dialog over it, which may show a path
    // in any script, keeps the shaping.
    void shapingLeftToDialogs()
    {
        TMainForm form(administrator(), settingsPath());
        const auto shaped = [](const QWidget &widget) {
            // The flag is read from the font each widget really ends up with, inherited or its
            // own.
            return !(widget.font().styleStrategy() & QFont::PreferNoShaping);
        };
        QVERIFY(!shaped(form));
        QVERIFY(!shaped(*goodsList(form)));
        QVERIFY(!shaped(*control<QLabel>(form, "SB_User")));
        QVERIFY(!shaped(*form.menuBar()));
        // The box has the form as its parent but is a window of its own, and the flag must not
        // reach it.
        const QMessageBox box(&form);
        QVERIFY(shaped(box));
    }

    // A text from before the window (a failed backup) comes after the start's own message.
    void postStatusAfterStart()
    {
        const QString failure = QStringLiteral("Zálohu datových souborů nelze vytvořit: plný disk");
        TMainForm form(administrator(), settingsPath());
        // Posted before show(), the case in question: the text has to wait and not be overwritten
        // by the start's message.
        form.PostStatusAfterStart(failure);
        form.show();
        // The two waits run in this order, so a failure text shown too early would leave the first
        // one without its match.
        QTRY_COMPARE_WITH_TIMEOUT(control<QLabel>(form, "SB_Message")->text(),
                                  QStringLiteral("Inicializace..."), 3000);
        QTRY_COMPARE_WITH_TIMEOUT(control<QLabel>(form, "SB_Message")->text(), failure, 5000);
    }

    // The offscreen screen (800 wide) is narrower than the window's minimum: the window takes the
    // whole free width, stays inside the free area, and that outer size is stored again.
    void tooSmallScreenTakesTheWholeWidth()
    {
        // The stored size is wrong both ways: 3000 is wider than the screen and 100 is lower than
        // MinHeight.
        WriteBytes(settingsPath(),
                   "[Layout]\r\nMainWidth=3000\r\nMainHeight=100\r\nLB_Width=250\r\n");
        TMainForm form(administrator(), settingsPath());
        form.show();
        const QRect available = form.screen()->availableGeometry();
        // These two lines check what the test relies on, a screen too narrow for the design but
        // high enough for it.
        QVERIFY(available.width() < TMainForm::DesignWidth);
        QVERIFY(available.height() >= TMainForm::DesignHeight);
        QCOMPARE(form.frameGeometry().width(), available.width());
        QVERIFY(form.frameGeometry().height() >= TMainForm::MinHeight);
        QVERIFY(available.contains(form.frameGeometry()));
        // The stored column width is kept although the window itself had to shrink.
        QCOMPARE(control<QWidget>(form, "P_Left")->width(), 250);
        QVERIFY(form.close());
        const QByteArray ini = ReadBytes(settingsPath());
        // The stored size includes the window frame. Saving the inner size instead would make the
        // window differ by the frame at the next start.
        QVERIFY2(ini.contains("MainWidth=" + QByteArray::number(available.width())), ini);
        QVERIFY2(ini.contains("MainHeight=" + QByteArray::number(form.frameGeometry().height())),
                 ini);
    }

    // One menu bar, so the arrows move across all four menus; help at its right end.
    void menusInOneBarWithHelpAtTheRightEnd()
    {
        TMainForm form(administrator(), settingsPath());
        form.show();
        QMenuBar *bar = control<QMenuBar>(form, "MainMenu");
        QStringList titles;
        for (QAction *action : bar->actions())
            if (!action->isSeparator())
                titles << action->text();
        QCOMPARE(titles, (QStringList{QStringLiteral("Soubor"), QStringLiteral("Nastavení"),
                                      QStringLiteral("Reporty"), QStringLiteral("Nápo&věda")}));
        // Help is the last action. Its right edge may end up to 10 pixels short of the bar, which
        // leaves room for the style's margins.
        const QRect help = bar->actionGeometry(bar->actions().constLast());
        QVERIFY2(help.right() >= bar->width() - 10, qPrintable(QString::number(help.right())));
        QVERIFY(bar->actionGeometry(bar->actions().constFirst()).left() < 10);
        QVERIFY(bar->style()->styleHint(QStyle::SH_MenuBar_AltKeyNavigation, nullptr, bar));
        // Each entry has its icon once its menu has opened.
        for (const char *entry : {"MI_Close", "MI_Moznosti", "MI_Users", "MI_About", "MI_NewItem",
                                  "MI_EditItem", "MI_DelItem", "MI_SessEdit", "MI_SessCancel"}) {
            QAction *action = control<QAction>(form, entry);
            // An action may belong to several menus. Each one is opened and hidden again, as the
            // icons are set when a menu opens.
            for (QObject *owner : action->associatedObjects())
                if (auto *menu = qobject_cast<QMenu *>(owner)) {
                    menu->popup(form.mapToGlobal(QPoint(20, 20)));
                    menu->hide();
                }
            QVERIFY2(!action->icon().isNull(), entry);
        }
    }

    // The keyboard moves the highlight and the goods index with it; Enter sells the highlighted
    // item as a double-click does; Shift+F10 opens the popup gated by the same index.
    void keyboardSelection()
    {
        writeGoods(3);
        TMainForm form(administrator(), settingsPath());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        TGoodsListBox *list = goodsList(form);
        list->setFocus();
        QCOMPARE(form.Goods().Index(), -1);
        // With no current row the first Down lands on row 0.
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(form.Goods().Index(), 0);

        // The click sets a known starting point, so two presses of Down must end on row 2.
        pressGoods(form, 0, Qt::LeftButton);
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(form.Goods().Index(), 2);
        // The highlight and the index are separate states; this checks that they agree.
        QCOMPARE(list->selectionModel()->selectedIndexes().value(0).row(), 2);

        QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
        auto *popup = control<QMenu>(form, "PM_Cenik");
        QTRY_VERIFY(popup->isVisible());
        QVERIFY(enabled(form, "MI_EditItem"));
        QVERIFY(enabled(form, "MI_DelItem"));
        popup->close();

        // Removes item 2, the last one. Items 0 and 1 remain, and item 1 is looked up on the disk
        // to show that the right one went.
        form.Goods().DeleteItem();
        GoodsCatalogue onDisk;
        onDisk.LoadGoods();
        QCOMPARE(onDisk.GoodsCount(), 2);
        QCOMPARE(onDisk.ItemName(1), QStringLiteral("Zboží 1"));

        // Two items are left, so two presses end on row 1.
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(form.Goods().Index(), 1);
        QTest::keyClick(list, Qt::Key_Return);
        // One count for each item of the price list: none of item 0 and one piece of item 1.
        QCOMPARE(form.Accounts().DirectSaleAccount().GoodsCounts(), (std::vector<int32_t>{0, 1}));
        QVERIFY(m_questions.isEmpty());
    }

    void goodsPopupGating_data()
    {
        QTest::addColumn<bool>("admin");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("newItem");
        QTest::addColumn<bool>("editDelete");
        // Changing and deleting need both an administrator and a chosen item. Adding needs only
        // the administrator, since it refers to no row.
        QTest::newRow("admin on an item") << true << 1 << true << true;
        QTest::newRow("admin below the items") << true << -1 << true << false;
        QTest::newRow("user on an item") << false << 1 << false << false;
        QTest::newRow("user below the items") << false << -1 << false << false;
    }
    void goodsPopupGating()
    {
        QFETCH(bool, admin);
        QFETCH(int, row);
        writeGoods(2);
        TLoggedOnUser user = administrator();
        user.administrator = admin;
        TMainForm form(user, settingsPath());
        form.show();
        QCOMPARE(enabled(form, "MI_Moznosti"), admin);
        QCOMPARE(enabled(form, "MI_Users"), admin);
        // The whole report is the administrator's; a cashier sees their own takings only.
        QCOMPARE(control<QAction>(form, "MI_DailyReport")->isVisible(), admin);
        QCOMPARE(control<QAction>(form, "MI_OwnTakings")->isVisible(), !admin);

        // The press picks the item first, and below the rows it clears the index to -1; the popup
        // is then gated by that index.
        pressGoods(form, row, Qt::RightButton);
        QCOMPARE(form.Goods().Index(), row);
        // A simulated press does not bring the context menu event with it, so the signal is sent
        // by hand. Its position need not match the row, because the index was set by the press.
        Q_EMIT goodsList(form)->customContextMenuRequested(QPoint(10, 10));
        auto *popup = control<QMenu>(form, "PM_Cenik");
        QTRY_VERIFY(popup->isVisible());
        QTEST(enabled(form, "MI_NewItem"), "newItem");
        QTEST(enabled(form, "MI_EditItem"), "editDelete");
        QTEST(enabled(form, "MI_DelItem"), "editDelete");
        popup->close();
    }

    // "Moje tržba dnes": the cashier's own bills of today from bills.csv, nobody else's and
    // none of yesterday's.
    void ownTakingsToday()
    {
        const QDate today = QDate::currentDate();
        const auto bill = [](const QString &user, double total) {
            TBillRecord record;
            record.AccountNo = QStringLiteral("2612140001");
            record.Account = BillPlace(1);
            record.User = user;
            // Goods, total and money received are the same amount, a plain bill paid exactly.
            record.GoodsSum = record.Total = record.Received = total;
            record.VatRate = 21;
            record.Currency = QStringLiteral("Kč");
            return record;
        };
        const QString jana = QStringLiteral("Jana");
        // Two of the four bills must not count: the 99 of yesterday and the 7 of Petr. That leaves
        // 40 + 2,50 = 42,50 in two bills.
        QVERIFY(WriteBytes(
            QStringLiteral("bills.csv"),
            BillsHeader() + BillLine(bill(jana, 99), QDateTime(today.addDays(-1), QTime(23, 0))) +
                BillLine(bill(jana, 40), QDateTime(today, QTime(8, 0))) +
                BillLine(bill(QStringLiteral("Petr"), 7), QDateTime(today, QTime(9, 0))) +
                BillLine(bill(jana, 2.5), QDateTime(today, QTime(10, 0)))));
        TMainForm form({jana, QStringLiteral("user"), false}, settingsPath());
        control<QAction>(form, "MI_OwnTakings")->trigger();
        QCOMPARE(m_questions.size(), 1);
        // Cuts off the title in front of the first bar and compares the text alone.
        QCOMPARE(m_questions.first().section(u'|', 1),
                 QStringLiteral("Tržba uživatele Jana dnes (%1):\nÚčtů: 2, celkem 42,50 Kč")
                     .arg(today.toString(QStringLiteral("d.M.yyyy"))));
    }

    // "Log událostí" opens one window over the data folder's events.csv, again and again.
    void eventLogWindowOpensOnce()
    {
        TMainForm form(administrator(), settingsPath());
        form.show();
        control<QAction>(form, "MI_EventLog")->trigger();
        // The second trigger finds the window still open and must not add another.
        control<QAction>(form, "MI_EventLog")->trigger();
        const QList<TEventLogForm *> windows = form.findChildren<TEventLogForm *>();
        QCOMPARE(windows.size(), 1);
        QVERIFY(windows.first()->isVisible());
        QCOMPARE(windows.first()->day(), QDate::currentDate());
        windows.first()->close();
        // The closed window leaves the form's children through the event loop, so the check waits
        // for it. Only then does a new trigger have to build a fresh one.
        QTRY_VERIFY(form.findChildren<TEventLogForm *>().isEmpty());
        control<QAction>(form, "MI_EventLog")->trigger();
        QCOMPARE(form.findChildren<TEventLogForm *>().size(), 1);
    }

    void deleteWritesCatalogueAtOnce()
    {
        writeGoods(4);
        TMainForm form(administrator(), settingsPath());
        form.show();
        pressGoods(form, 1, Qt::LeftButton);
        form.Goods().DeleteItem();
        // The row that was chosen no longer exists, so the index returns to -1 and does not slip
        // to the next item.
        QCOMPARE(form.Goods().Index(), -1);
        QCOMPARE(goodsList(form)->model()->rowCount(), 3);
        GoodsCatalogue onDisk;
        onDisk.LoadGoods();
        QCOMPARE(onDisk.GoodsCount(), 3);
        // With item 1 gone the later ones move up: index 1 now holds what was item 2.
        QCOMPARE(onDisk.ItemName(1), QStringLiteral("Zboží 2"));
        // Deleting asks nothing, so the change is on the disk without a confirmation.
        QVERIFY(m_questions.isEmpty());
    }

    void newItemWritesCatalogueAtOnce()
    {
        TMainForm form(administrator(), settingsPath());
        form.show();
        // The blanks around the name are there to be trimmed, and the file must hold "Káva" alone.
        fillItemDialog(QStringLiteral("  Káva "), 25.5);
        form.Goods().NewItem();
        QCOMPARE(goodsList(form)->model()->rowCount(), 1);
        GoodsCatalogue onDisk;
        onDisk.LoadGoods();
        QCOMPARE(onDisk.GoodsCount(), 1);
        QCOMPARE(onDisk.ItemName(0), QStringLiteral("Káva"));
        QCOMPARE(onDisk.ItemPrice(0), 25.5);
    }

    // Price-list changes and settings are logged with their old and new values once made.
    void adminChangesLogged()
    {
        writeGoods(2);
        EventLog.SetFolder(m_dir.path());
        EventLog.Reset();
        // The log is pointed at the test's folder before the form exists, so no change made
        // through the form can miss it.
        TMainForm form(administrator(), settingsPath());
        form.show();
        fillItemDialog(QStringLiteral("Káva"), 25.5);
        form.Goods().NewItem();
        // The list now holds Zboží 0, Zboží 1 and Káva. Row 0 is renamed to Čaj with a price of
        // 12, and row 1 is deleted after that.
        pressGoods(form, 0, Qt::LeftButton);
        fillItemDialog(QStringLiteral("Čaj"), 12);
        form.Goods().EditItem();
        pressGoods(form, 1, Qt::LeftButton);
        form.Goods().DeleteItem();
        changeThreeSettings(form);
        // The log is turned away before the file is read, so nothing more can be added to it.
        EventLog.SetFolder(QString());
        QStringList seen;
        for (const QStringList &row : EventRows(EventsFile))
            seen << row.value(2) + u'|' + row.value(6);
        // The rows follow the order of the changes. Each changed setting has a row of its own, and
        // an old value that was empty leaves nothing before the arrow.
        QCOMPARE(seen,
                 (QStringList{QStringLiteral("Nová položka|Káva (25,50)"),
                              QStringLiteral("Změna položky|Zboží 0 (10,00) -> Čaj (12,00)"),
                              QStringLiteral("Smazání položky|Zboží 1 (11,00)"),
                              QStringLiteral("Změna nastavení|Telefon:  -> 602123456"),
                              QStringLiteral("Změna nastavení|Uctenka/Papir: 80 mm -> 58 mm"),
                              QStringLiteral("Změna nastavení|Uctenka/Radek1:  -> Kavárna")}));
    }

    // With accounts open the administrator may append an item (no index moves) but not change or
    // delete one; the open accounts count it as 0 and restore.dat follows at once.
    void newItemWhileAccountsAreOpen()
    {
        writeGoods(2);
        TMainForm form(administrator(), settingsPath());
        form.show();
        TAccounts &accounts = form.Accounts();
        // Two accounts are open with different goods: station 2 has one piece of item 1, the
        // direct sale one piece of item 0.
        accounts.Station(2).StartSession();
        accounts.Station(2).AddGoods(1);
        accounts.DirectSaleAccount().AddGoods(0);
        pressGoods(form, 1, Qt::RightButton);
        Q_EMIT goodsList(form)->customContextMenuRequested(QPoint(10, 10));
        auto *popup = control<QMenu>(form, "PM_Cenik");
        QTRY_VERIFY(popup->isVisible());
        QVERIFY(enabled(form, "MI_NewItem"));
        QVERIFY(!enabled(form, "MI_EditItem"));
        QVERIFY(!enabled(form, "MI_DelItem"));
        popup->close();

        fillItemDialog(QStringLiteral("Káva"), 30);
        form.Goods().NewItem();
        QCOMPARE(goodsList(form)->model()->rowCount(), 3);
        // The counts go by position in the price list. Appending adds a 0 at the end and leaves
        // the earlier positions alone, which is why a new item is allowed here and a delete is
        // not.
        QCOMPARE(accounts.Station(2).GoodsCounts(), (std::vector<int32_t>{0, 1, 0}));
        QCOMPARE(accounts.DirectSaleAccount().GoodsCounts(), (std::vector<int32_t>{1, 0, 0}));
        // Station 1 has no session, so there are no counts to lengthen.
        QVERIFY(accounts.Station(1).GoodsCounts().empty());

        // On the disk before anything else happens: the file counts three goods.
        const RestoreFile::Contents saved =
            RestoreFile::Parse(ReadBytes(QStringLiteral("restore.dat")));
        // The file must agree with the price list in the number of goods, or its counts would not
        // fit the list when they are read back.
        QCOMPARE(saved.goodsCount, 3);
        QCOMPARE(saved.stations.size(), size_t(1));
        QCOMPARE(*saved.stations[0].counts, (std::vector<int32_t>{0, 1, 0}));

        accounts.Station(2).AddGoods(2);
        // One piece of item 1 at 11 and one of the new item at 30 make 41, so the open account
        // already knows the new price.
        QCOMPARE(accounts.Station(2).GoodsTotal(), 41.0);
        QVERIFY(m_questions.isEmpty());
    }

    // "Odhlásit": the logon comes back over the window and stays until someone logs on (closing
    // it brings it back); the accounts stay open with their clocks running, the next bill bears
    // the new cashier's name and the new role's commands apply at once.
    void logoffHandsOverTheOpenAccounts()
    {
        writeGoods(2);
        // UserObject is the store of the whole process. It is set before the form, since the logon
        // that the form opens takes its accounts from it.
        UserObject = TUserObject(m_dir.filePath(QStringLiteral("users.dat")));
        UserObject.Load();
        TUserRecord petra;
        petra.UserName = QStringLiteral("Petra");
        petra.Enabled = 1;
        petra.PasswordHash = "p";
        petra.Role = urUser;
        UserObject.AddUser(petra);
        TMainForm form(administrator(), settingsPath());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        TAccounts &accounts = form.Accounts();
        accounts.Station(3).StartSession();
        accounts.Station(3).AddGoods(0);
        // Kept for the comparison after the handover: the account has to be the same one and not
        // one opened anew.
        const QString number = accounts.Station(3).AccountNo();

        QStringList logons;
        // Capturing by reference is sound because trigger() below returns only after a logon, and
        // both lambdas have run by then.
        QTimer::singleShot(0, this, [&] {
            auto *logon = qobject_cast<TLogonForm *>(QApplication::activeModalWidget());
            QVERIFY(logon);
            logons << logon->windowTitle();
            QCOMPARE(logon->parentWidget(), &form);
            // Closed without a logon: it comes back.
            logon->reject();
            // Queued after the first dialog is rejected, so it fires in the loop of the logon that
            // replaces it.
            QTimer::singleShot(0, this, [&] {
                auto *again = qobject_cast<TLogonForm *>(QApplication::activeModalWidget());
                QVERIFY(again);
                logons << again->windowTitle();
                // The clocks run meanwhile.
                const TDateTime before = accounts.Station(3).Elapsed();
                QTRY_VERIFY(accounts.Station(3).Elapsed() > before);
                again->CB_Users->setCurrentIndex(
                    again->CB_Users->findText(QStringLiteral("Petra")));
                again->E_Password->setText(QStringLiteral("p"));
                QTest::keyClick(again->E_Password, Qt::Key_Return);
            });
        });
        control<QAction>(form, "MI_Logoff")->trigger();
        // Two titles mean that the logon appeared twice, once before and once after it was closed
        // without an answer.
        QCOMPARE(logons, QStringList(2, QStringLiteral("Přihlášení uživatele")));
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(control<QLabel>(form, "SB_User")->text(), QStringLiteral("Petra (user)"));
        QVERIFY(!enabled(form, "MI_Moznosti"));
        QVERIFY(!enabled(form, "MI_Users"));
        QVERIFY(!enabled(form, "MI_NewItem"));
        // The station is still active with its number and goods, so a logoff settles nothing.
        QVERIFY(accounts.Station(3).Active());
        QCOMPARE(accounts.Station(3).AccountNo(), number);
        QCOMPARE(accounts.Station(3).GoodsCounts(), (std::vector<int32_t>{1, 0}));

        // The bill settled now is Petra's.
        QTimer::singleShot(0, this, [] {
            auto *bill = qobject_cast<TSessEditForm *>(QApplication::activeModalWidget());
            QVERIFY(bill);
            auto *received = bill->findChild<TValidateEdit *>(QStringLiteral("JVVE_PrijCastka"));
            received->setFocus();
            // More than the bill comes to, so there is change to give back.
            received->setText(QStringLiteral("1000"));
            QTest::keyClick(received, Qt::Key_Return);
            QTimer::singleShot(0, [] {
                if (auto *change =
                        qobject_cast<TMoneyBackForm *>(QApplication::activeModalWidget()))
                    change->accept();
            });
            bill->findChild<QPushButton *>(QStringLiteral("BB_EditEnd"))->click();
        });
        // The station is selected before its button is pressed, as the click on the panel would
        // find it in use.
        accounts.Select(3);
        control<TPC_Container>(form, "PC_Container")->Panel(3)->ButtonClick();
        QVERIFY(!accounts.Station(3).Active());
        // The separators on both sides make this match a whole field and not a part of a longer
        // name.
        QVERIFY(ReadBytes(QStringLiteral("log.csv")).contains(";Petra;"));
        QVERIFY(ReadBytes(QStringLiteral("bills.csv")).contains(";PC 03;Petra;"));
    }

    // Price-list changes that cannot be saved are not made: the list on screen is the list on the
    // disk (which restore.dat's accounts count by), and the message says so.
    void priceListChangeThatCannotBeSavedIsTakenBack()
    {
        FullDisk disk;
        if (!disk.mounted())
            QSKIP("needs root to mount a small tmpfs");
        // zbozi.dat goes by relative name, so the current folder has to be on the small disk
        // before writeGoods() runs.
        QDir::setCurrent(QFileInfo(disk.file(QStringLiteral("zbozi.dat"))).path());
        writeGoods(2);
        TMainForm form(administrator(), settingsPath());
        form.show();
        // Filled only now, so that the goods file and the start of the form still had room.
        disk.fill();

        fillItemDialog(QStringLiteral("Káva"));
        form.Goods().NewItem();
        pressGoods(form, 1, Qt::LeftButton);
        form.Goods().DeleteItem();
        // Filtered by the sentence about the price list, so other messages about the full disk do
        // not upset the count.
        const QStringList refused = m_questions.filter(
            QStringLiteral("Změna ceníku se neprovedla, ceník zůstává, jak byl."));
        // One refusal for the new item and one for the delete.
        QCOMPARE(refused.size(), 2);
        QVERIFY2(refused[0].contains(QStringLiteral("zbozi.dat")), qPrintable(refused[0]));
        QCOMPARE(goodsList(form)->model()->rowCount(), 2);
        // The refused delete leaves item 1 chosen, and the second attempt below relies on that.
        QCOMPARE(form.Goods().Index(), 1);

        // With room again, the same delete goes through.
        QVERIFY(QFile::remove(disk.file(QStringLiteral("filler"))));
        form.Goods().DeleteItem();
        QCOMPARE(goodsList(form)->model()->rowCount(), 1);
        GoodsCatalogue onDisk;
        onDisk.LoadGoods();
        QCOMPARE(onDisk.GoodsCount(), 1);
        QCOMPARE(onDisk.ItemName(0), QStringLiteral("Zboží 0"));
        // Later tests use relative names in m_dir. The folder is left while the small disk still
        // exists, since a disk that is someone's current folder cannot simply be unmounted.
        QDir::setCurrent(m_dir.path());
    }

    // The settings reach settings.ini when their dialog closes, not only when the window does: a
    // display that goes away ends the program without its close. A failed write is shown.
    void settingsWrittenWhenTheirDialogCloses_data()
    {
        QTest::addColumn<bool>("writable");
        QTest::newRow("written") << true;
        QTest::newRow("not written") << false;
    }
    void settingsWrittenWhenTheirDialogCloses()
    {
        QFETCH(bool, writable);
        // The folder "missing" does not exist, so a file in it cannot be written.
        const QString path =
            writable ? settingsPath() : m_dir.filePath(QStringLiteral("missing/settings.ini"));
        TMainForm form(administrator(), path);
        form.show();
        // Messages from the start of the form are dropped, so what follows belongs to the settings
        // dialog.
        m_questions.clear();
        changeThreeSettings(form);
        if (writable) {
            QVERIFY(m_questions.isEmpty());
            // Read while the form is still open, so the line cannot come from the save at closing.
            QVERIFY(ReadBytes(path).contains("Telefon=602123456\r\n"));
        } else {
            QCOMPARE(m_questions.size(), 1);
            QVERIFY2(m_questions[0].contains(QStringLiteral("Unable to write to ")),
                     qPrintable(m_questions[0]));
        }
    }

    void closeQuery_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("endWhileAsking");
        QTest::addColumn<bool>("closed");
        QTest::newRow("Yes") << true << true << false << true;
        QTest::newRow("No") << true << false << false << false;
        // The answer of true is not used in this row, as the responder set in the test replies
        // instead.
        QTest::newRow("session end") << false << false << false << true;
        // The box is dismissed unanswered; the session-end rule applies and everything is saved.
        QTest::newRow("session end while asking") << true << true << true << true;
    }
    void closeQuery()
    {
        QFETCH(bool, confirm);
        QFETCH(bool, answer);
        QFETCH(bool, endWhileAsking);
        QFETCH(bool, closed);
        m_answer = answer;
        TMainForm form(administrator(), settingsPath());
        form.show();
        // Without the flag, close() goes ahead and asks nothing, which is how the end of a session
        // has to run.
        if (!confirm)
            form.ClearConfirmClose();
        if (endWhileAsking)
            MessageBox::setResponder([this, &form](const MessageBox::Request &request) {
                Note(request);
                SessionEnd::begin();
                form.ClearConfirmClose();
                return QMessageBox::NoButton;
            });
        // close() tells whether the window accepted it, which is false after a No.
        QCOMPARE(form.close(), closed);
        QCOMPARE(m_questions,
                 confirm
                     ? QStringList{QStringLiteral("Velmorin|Opravdu si přejete aplikaci ukončit?")}
                     : QStringList{});
        // Nothing is open: Yes stays the default.
        QCOMPARE(m_defaults,
                 confirm ? QList{QMessageBox::Yes} : QList<QMessageBox::StandardButton>{});
        // This test writes neither file itself. They appear when the closing goes through and must
        // not after a No.
        QCOMPARE(QFile::exists(settingsPath()), closed);
        QCOMPARE(QFile::exists(QStringLiteral("zbozi.dat")), closed);
    }

    // While restore.dat cannot be written the status bar says so, from the first failure until a
    // write succeeds; accounts given up on a read-only disk are reported, and the removal is tried
    // again as the program ends.
    void recoveryFailuresStayInSight()
    {
        FullDisk disk;
        if (!disk.mounted())
            QSKIP("needs root for a tmpfs of its own");
        const QString restore = disk.file(QStringLiteral("restore.dat"));
        // restore.dat and zbozi.dat both go by relative name, so both now lie on the disk that is
        // switched to read-only.
        QDir::setCurrent(QFileInfo(restore).absolutePath());
        writeGoods(2);
        {
            // The inner block destroys the form before the current folder moves away from this
            // disk.
            TMainForm form(administrator(), settingsPath());
            form.show();
            auto *mark = control<QLabel>(form, "SB_Recovery");
            QVERIFY(mark->isHidden());
            // Made read-only before the session starts, so the very first write of restore.dat
            // fails.
            QVERIFY(disk.setReadOnly(true));
            form.Accounts().Station(1).StartSession();
            QTRY_VERIFY(!mark->isHidden());
            QCOMPARE(mark->text(), QStringLiteral("Otevřené účty nejsou zálohovány!"));
            QCOMPARE(m_questions.size(), 1);
            QVERIFY(m_questions[0].contains(restore));
            QVERIFY(disk.setReadOnly(false));
            // Another change to an account causes the next write. With the disk writable again it
            // succeeds and takes the warning away.
            form.Accounts().Station(1).AddGoods(1);
            QTRY_VERIFY(mark->isHidden());
            QVERIFY(QFile::exists(restore));

            // By now restore.dat exists. Closing gives up the open account and wants the file
            // removed, which a read-only disk refuses.
            QVERIFY(disk.setReadOnly(true));
            m_questions.clear();
            QVERIFY(form.close());
            QCOMPARE(m_questions.size(), 4); // the question, two removals, zbozi.dat
            // The first failed removal is not final, and its message announces the second attempt.
            QVERIFY(m_questions[1].endsWith(
                QStringLiteral("Smazání souboru se zopakuje při ukončení programu.")));
            // The second one is: the file stays on the disk, so the message warns that its
            // accounts will open again at the next start.
            QVERIFY(m_questions[2].endsWith(QStringLiteral(
                "Účty, které byly při ukončení programu opuštěny, se při příštím spuštění znovu "
                "otevřou.")));
            QVERIFY(disk.setReadOnly(false));
        }
        QDir::setCurrent(m_dir.path());
    }
};

QTEST_MAIN(TestMainForm)
#include "tst_mainform.moc"
