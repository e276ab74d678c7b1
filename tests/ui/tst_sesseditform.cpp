/*
 * Drives the bill dialog with key presses and clicks and checks what it shows, what it leaves on
 * the account and what reaches the journals and the event log. A typical test puts goods on an
 * account, opens the form through dialog(), enters amounts and confirms. Message boxes are
 * answered by a responder that records them in m_messages, and the change-due dialog by a timer
 * that has to be queued before the confirming click. The tests share one temporary folder, which
 * is also the current directory, the global EventLog and the session-end state. init() clears the
 * lists and the files before each test and each data row, while a directory made to block a
 * journal, or a session end that was begun, is undone by the test itself.
 */
#include "core/eventlog/eventhead.h"
#include "core/eventlog/eventlog.h"
#include "core/settlement/documentnumbers.h"
#include "core/stations/accounts.h"
#include "eventlogsupport.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/sessionend.h"
#include "platform/ui/validateedit.h"
#include "testsupport.h"
#include "ui/settlement/moneybackform.h"
#include "ui/settlement/sesseditform.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// Labels are tried first, then buttons, because some names starting with L_ belong to tool
// buttons: L_SlevaInet shows the discount kind and is read through the second lookup. A name that
// is not found gives a text that cannot match an expected amount, so the comparison fails and
// prints the name instead of crashing on a null pointer.
QString text(const QWidget *dialog, const char *name)
{
    if (auto *label = dialog->findChild<QLabel *>(QString::fromLatin1(name)))
        return label->text();
    if (auto *button = dialog->findChild<QAbstractButton *>(QString::fromLatin1(name)))
        return button->text();
    return QStringLiteral("<no %1>").arg(QString::fromLatin1(name));
}

// Gives null when there is no such edit, and the callers dereference the result unchecked, so
// renaming an edit in the form crashes the test instead of failing a comparison.
TValidateEdit *edit(const QWidget *dialog, const QString &name)
{
    return dialog->findChild<TValidateEdit *>(name);
}

// The same object name serves both modes of the bill dialog and the change-due dialog, which is
// why answerChangeDue() can confirm its dialog through this helper too.
QPushButton *button(const QWidget *dialog)
{
    return dialog->findChild<QPushButton *>(QStringLiteral("BB_EditEnd"));
}

// Types a value into an edit and leaves it with Enter, as a cashier does.
void type(TValidateEdit *target, const QString &value)
{
    target->setFocus();
    // The typed keys replace the selection; without it they would be mixed into the value the edit
    // already shows.
    target->selectAll();
    QTest::keyClicks(target, value);
    // The checks that follow a call read totals and button states at once, so the value has to be
    // committed here, not on some later loss of focus.
    QTest::keyClick(target, Qt::Key_Return);
}

} // namespace

// The slots run one after another on a single object, so a member keeps its value until init()
// resets it. Accounts and forms are therefore local to each test, and the accounts are declared
// before the form that refers to them, so that the form goes first.
class TestSessEditForm : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The directory to return to, noted before the tests move into m_dir.
    QString m_startDir;
    // Left at its defaults, which the expected VAT rate of 19,00 % relies on. A test that needs
    // other settings makes its own copy.
    TSettings m_settings;
    // Filled once and not changed afterwards. The order of the items matters: AddGoods(0) and
    // CountEdit0 both mean the first one.
    GoodsCatalogue m_goods;
    // One entry per message box, as "title|text", in the order they were asked.
    QStringList m_messages;
    // The button preselected in each message box, parallel to m_messages.
    QList<QMessageBox::StandardButton> m_defaults;
    // The answer to the next message box, true for Yes. The responder reads it at the moment of
    // the question, so a test may change it between two steps.
    bool m_answer = true;
    QStringList m_status;
    // One entry per answered change-due dialog, as "title|text". The title is expected to be
    // empty, hence the leading bar in the compared texts.
    QStringList m_changeDue;

    // Shown and active, so that focus moves as it does for a cashier.
    std::unique_ptr<TSessEditForm> dialog(TAccounts &accounts, bool settle)
    {
        // The form has no parent, so the returned pointer is its sole owner and a test ends the
        // dialog by leaving the scope.
        auto form = std::make_unique<TSessEditForm>(
            nullptr, settle, accounts, m_settings, QStringLiteral("Jana"),
            [this](const QString &text) { m_status << text; });
        // show() returns at once, so the test goes on to operate the form itself.
        form->show();
        QApplication::setActiveWindow(form.get());
        // A window that stays inactive gives just a warning here; the tests that depend on focus
        // then fail at their own focus checks, with this line in the log as the reason.
        if (!QTest::qWaitForWindowActive(form.get()))
            qWarning("the dialog did not become active");
        return form;
    }

    // Answers the change-due dialog as soon as it shows, noting what it said.
    void answerChangeDue()
    {
        // Call this before the click that brings the dialog up: click() returns after the
        // change-due dialog has closed, so the timer has to fire inside that dialog's event loop.
        // One call answers one dialog. While none is up it queues itself again, so it belongs
        // where a change due is certain to come.
        QTimer::singleShot(0, this, [this] {
            auto *change = qobject_cast<TMoneyBackForm *>(QApplication::activeModalWidget());
            if (!change)
                return answerChangeDue();
            // The text is read before the click, which closes the dialog.
            m_changeDue << change->windowTitle() + u'|' + text(change, "L_MoneyBack");
            button(change)->click();
        });
    }

    // Gives raw bytes, so letters with diacritics are compared in the single-byte encoding of the
    // journals: \xe8 stands for č in "Kč" and \xec for ě in "hotově".
    QByteArray journal(const char *name) const
    {
        return ReadBytes(m_dir.filePath(QString::fromLatin1(name)));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The expected texts have a decimal comma and the currency Kč, so the regional settings
        // are fixed before any form is built.
        PinCzechRegionalSettings();
        m_startDir = QDir::currentPath();
        // From here on relative names lead into m_dir, which the QFile::exists checks on "log.txt"
        // and the other journals rely on.
        QDir::setCurrent(m_dir.path());
        // Prices chosen for easy sums: one of each of the first two makes 35, four of the first
        // make 100.
        m_goods.AddItem(QStringLiteral("Pivo"), 25);
        m_goods.AddItem(QStringLiteral("Chips"), 10);
        // An item that costs nothing makes a bill of 0 that still has goods on it.
        m_goods.AddItem(QStringLiteral("Voda"), 0);
    }
    // Leaves the folder before m_dir is destroyed, since some systems refuse to delete a directory
    // that is somebody's current one.
    void cleanupTestCase() { QDir::setCurrent(m_startDir); }

    // QtTest calls this before each test function and, for data-driven ones, before each row, so a
    // row never sees the sales of the row before it.
    void init()
    {
        m_messages.clear();
        m_defaults.clear();
        m_status.clear();
        m_changeDue.clear();
        m_answer = true;
        // Removing a missing file just returns false. A directory of the same name is not removed
        // by this, so a test that blocks a journal with one has to take it away again.
        QFile::remove(m_dir.filePath(QStringLiteral("log.txt")));
        QFile::remove(m_dir.filePath(QStringLiteral("log.csv")));
        QFile::remove(m_dir.filePath(QStringLiteral("bills.csv")));
        QFile::remove(m_dir.filePath(EventsFile));
        QFile::remove(m_dir.filePath(EventsHeadFile));
        // EventLog outlives the tests, so it is pointed at the folder and reset after its files
        // are gone. Checks on the exact number of rows depend on starting from none.
        EventLog.SetFolder(m_dir.path());
        EventLog.Reset();
        // With a responder set, a message box is answered in code and does not wait for a user,
        // and the test can check afterwards what was asked.
        MessageBox::setResponder([this](const MessageBox::Request &request) {
            m_messages << request.title + u'|' + request.text;
            m_defaults << request.defaultButton;
            return m_answer ? QMessageBox::Yes : QMessageBox::No;
        });
    }

    void settleModeShowsTheBill()
    {
        TAccounts accounts(3, m_goods, m_settings);
        // The dialog works on the selected account. The tests that select nothing get the
        // direct-sale account, which is number 0.
        accounts.Select(2);
        TStationAccount &station = accounts.Station(2);
        station.StartSession();
        station.AddGoods(0);
        station.AddGoods(0);
        station.AddGoods(1);
        QTRY_VERIFY(station.Elapsed() > 0 || station.InetPrice() == 0);
        // The bill is made out for a stopped clock, so the internet time cannot move on between
        // building the form and reading it.
        station.FreezeClock();
        auto form = dialog(accounts, true);

        QCOMPARE(form->windowTitle(),
                 QStringLiteral("Vyúčtování - PC 02  [#%1]").arg(station.AccountNo()));
        // Holds just when the width is at least 342: a width of 400 is compared with 400, a width
        // of 300 with 342 and fails.
        QCOMPARE(form->width(), std::max(342, form->width()));
        QCOMPARE(edit(form.get(), QStringLiteral("CountEdit0"))->value(), 2.0);
        QCOMPARE(edit(form.get(), QStringLiteral("CountEdit2"))->value(), 0.0);
        // Counts pieces, not items: 2 of the first and 1 of the second.
        QCOMPARE(text(form.get(), "L_PocetZbozi"), QStringLiteral("3 ks"));
        // 2 x 25 + 1 x 10 = 60, the goods alone. The grand total is not compared here, as internet
        // time could add to it.
        QCOMPARE(text(form.get(), "L_CenaZbozi"), QStringLiteral("60,00 Kč"));
        QCOMPARE(text(form.get(), "L_DphSazba"), QStringLiteral("19,00 %"));
        QVERIFY(form->findChild<QWidget *>(QStringLiteral("P_Sum"))->isVisible());
        // Nothing has been received yet, so the bill cannot be confirmed.
        QVERIFY(!button(form.get())->isEnabled());
        QCOMPARE(button(form.get())->text(), QStringLiteral("Vyúčtovat"));
        // The cashier can type the money received straight away, without reaching for the mouse.
        QCOMPARE(form->focusWidget(), edit(form.get(), QStringLiteral("JVVE_PrijCastka")));
    }

    // The button follows the money received: below the total, the total itself, above it.
    void receivedAmountEnablesTheButton_data()
    {
        QTest::addColumn<QString>("received");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("change");
        // The bill is 25 + 10 = 35, so this is the nearest amount that does not cover it. The
        // change column stays empty, because the test ends before any change is due.
        QTest::newRow("below") << "34,99" << false << QString();
        QTest::newRow("exact") << "35" << true << "Peníze nazpět: 0,00 Kč";
        // 100 - 35 = 65.
        QTest::newRow("above") << "100" << true << "Peníze nazpět: 65,00 Kč";
    }
    void receivedAmountEnablesTheButton()
    {
        QFETCH(QString, received);
        QFETCH(bool, enabled);
        QFETCH(QString, change);
        TAccounts accounts(1, m_goods, m_settings);
        accounts.DirectSaleAccount().AddGoods(0);
        accounts.DirectSaleAccount().AddGoods(1);
        // Noted now, because settling clears the account and gives it a new number.
        const QString number = accounts.DirectSaleAccount().AccountNo();
        auto form = dialog(accounts, true);
        QCOMPARE(text(form.get(), "L_CenaCelkem"), QStringLiteral("35,00 Kč"));
        // The direct-sale account has no session, so its internet time and price are zero and the
        // total is the goods alone.
        QCOMPARE(text(form.get(), "L_PocetInet"), QStringLiteral("0:00:00"));
        QCOMPARE(text(form.get(), "L_CenaInet"), QStringLiteral("0,00 Kč"));
        type(edit(form.get(), QStringLiteral("JVVE_PrijCastka")), received);
        QCOMPARE(button(form.get())->isEnabled(), enabled);
        // There is no change-due dialog for a bill that cannot be confirmed, so an armed
        // answerChangeDue() would keep waiting for one.
        if (!enabled)
            return;
        answerChangeDue();
        button(form.get())->click();
        QCOMPARE(m_changeDue, QStringList{u'|' + change});
        QVERIFY(form->Saved());
        QVERIFY(!form->isVisible());
        // The whole list is compared, so the sale must be announced exactly once, and under the
        // old number.
        QCOMPARE(m_status, QStringList{QStringLiteral("Učet #%1 byl uložen.").arg(number)});
        // The settled account is cleared before the dialog says so.
        QCOMPARE(accounts.DirectSaleAccount().Units(), 0);
        // A fresh number shows that the next sale cannot be booked under the one just settled.
        QVERIFY(accounts.DirectSaleAccount().AccountNo() != number);
        QVERIFY(journal("log.txt").contains("Vystavil: Jana"));
        QVERIFY(journal("log.csv").contains(";35,00 K\xe8\r\n"));
        // The bill as shown: no internet, 35 paid, the money received and the change.
        QVERIFY(journal("bills.csv").contains(";0;0,00;0,00;35,00;0,00;0,00;35,00;19,00;"));
    }

    // A bill of 0 is confirmed after Enter in the received amount; nothing received, no change.
    void zeroBillAfterEnter()
    {
        TAccounts accounts(1, m_goods, m_settings);
        // The third item costs 0, so the account has a unit on it but nothing to pay.
        accounts.DirectSaleAccount().AddGoods(2);
        auto form = dialog(accounts, true);
        // Zero received would already cover a total of zero, yet the button waits for an Enter, so
        // an untouched form cannot be confirmed.
        QVERIFY(!button(form.get())->isEnabled());
        QTest::keyClick(edit(form.get(), QStringLiteral("JVVE_PrijCastka")), Qt::Key_Return);
        QVERIFY(button(form.get())->isEnabled());
        // The focus has moved to the button, so a second Enter settles the bill.
        QCOMPARE(form->focusWidget(), button(form.get()));
        QTest::keyClick(button(form.get()), Qt::Key_Return);
        QVERIFY(form->Saved());
        QVERIFY(m_changeDue.isEmpty());
        QVERIFY(m_messages.isEmpty());
    }

    // A discount kind clicked twice returns to the currency and to the totals it had.
    void discountKinds()
    {
        TAccounts accounts(1, m_goods, m_settings);
        // 4 x 25 = 100, a base on which a discount of 10 takes off the same in Kč and in %.
        // Switching the kind must therefore leave the total at 90.
        for (int i = 0; i < 4; ++i)
            accounts.DirectSaleAccount().AddGoods(0);
        auto form = dialog(accounts, true);
        type(edit(form.get(), QStringLiteral("JVVE_SlevaZbozi")), QStringLiteral("10"));
        QCOMPARE(text(form.get(), "L_CenaCelkem"), QStringLiteral("90,00 Kč"));
        auto *kind = form->findChild<QToolButton *>(QStringLiteral("L_SlevaZbozi"));
        QTest::mouseClick(kind, Qt::LeftButton);
        QCOMPARE(kind->text(), QStringLiteral("%"));
        QCOMPARE(text(form.get(), "L_CenaCelkem"), QStringLiteral("90,00 Kč"));
        QCOMPARE(text(form.get(), "L_CenaZbozi"), QStringLiteral("90,00 Kč"));
        // Now a percentage: 50 % of 100 leaves 50, and so does 50 Kč after the switch back.
        type(edit(form.get(), QStringLiteral("JVVE_SlevaZbozi")), QStringLiteral("50"));
        QCOMPARE(text(form.get(), "L_CenaCelkem"), QStringLiteral("50,00 Kč"));
        QTest::mouseClick(kind, Qt::LeftButton);
        QCOMPARE(kind->text(), QStringLiteral("Kč"));
        // The keyboard switches it too, and a screen reader hears the kind in its name.
        QVERIFY(kind->focusPolicy() & Qt::TabFocus);
        QTest::keyClick(kind, Qt::Key_Space);
        QCOMPARE(kind->text(), QStringLiteral("%"));
        QCOMPARE(kind->accessibleName(), QStringLiteral("Druh slevy na zboží: %"));
        QCOMPARE(text(form.get(), "L_CenaCelkem"), QStringLiteral("50,00 Kč"));
        QTest::keyClick(kind, Qt::Key_Space);
        QCOMPARE(kind->text(), QStringLiteral("Kč"));
        QCOMPARE(text(form.get(), "L_CenaCelkem"), QStringLiteral("50,00 Kč"));
        // Two switches end at the kind they started from, here Kč, and the total must not drift on
        // the way.
        QTest::mouseClick(kind, Qt::LeftButton);
        QTest::mouseClick(kind, Qt::LeftButton);
        QCOMPARE(text(form.get(), "L_CenaCelkem"), QStringLiteral("50,00 Kč"));
        // A count raised after the money was counted takes the button away again.
        type(edit(form.get(), QStringLiteral("JVVE_PrijCastka")), QStringLiteral("50"));
        QVERIFY(button(form.get())->isEnabled());
        // One more item raises the goods to 110, and the discount of 50 Kč leaves 60. The 50
        // received no longer covers that. Were the kind still %, the total would be 55.
        type(edit(form.get(), QStringLiteral("CountEdit1")), QStringLiteral("1"));
        QCOMPARE(text(form.get(), "L_CenaCelkem"), QStringLiteral("60,00 Kč"));
        QVERIFY(!button(form.get())->isEnabled());
    }

    void cancelQuestion_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("No keeps it open") << false;
        QTest::newRow("Yes closes it") << true;
    }
    void cancelQuestion()
    {
        QFETCH(bool, answer);
        m_answer = answer;
        TAccounts accounts(1, m_goods, m_settings);
        accounts.DirectSaleAccount().AddGoods(0);
        auto form = dialog(accounts, true);
        // close() returns true when the form let itself be closed. The negations turn both sides
        // into plain bools: for No, close() is false and both sides are true.
        QVERIFY(!form->close() == !answer);
        QCOMPARE(m_messages,
                 QStringList{form->windowTitle() +
                             QStringLiteral("|Opravdu si přejete stornovat tento účet?")});
        // An Enter pressed by habit keeps the customer's account.
        QCOMPARE(m_defaults, QList{QMessageBox::No});
        QCOMPARE(form->isVisible(), !answer);
        // Yes clears the account, No leaves the one item on it.
        QCOMPARE(accounts.DirectSaleAccount().Units(), answer ? 0 : 1);
        QVERIFY(!form->Saved());
        QVERIFY(m_status.isEmpty());
        QVERIFY(!QFile::exists(QStringLiteral("log.txt")));
    }

    // A journal that cannot be written keeps the bill open; confirming again writes it once.
    // Once log.txt holds the sale, the bill is frozen: the other journals get the same one.
    void failingJournalIsRetried()
    {
        // A directory named like the journal makes opening it as a file fail, on whatever system
        // and with whatever rights the test runs. Removing the directory later repairs the
        // journal.
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("log.csv")));
        TAccounts accounts(1, m_goods, m_settings);
        accounts.DirectSaleAccount().AddGoods(0);
        auto form = dialog(accounts, true);
        type(edit(form.get(), QStringLiteral("JVVE_PrijCastka")), QStringLiteral("30"));
        // The change is shown before the journals are written, so the dialog comes up even in the
        // attempt that then fails.
        answerChangeDue();
        button(form.get())->click();
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(m_messages[0].contains(QStringLiteral("log.csv")));
        QVERIFY2(m_messages[0].contains(QStringLiteral("proto účet nelze měnit")),
                 qPrintable(m_messages[0]));
        QVERIFY(form->isVisible());
        QVERIFY(!form->Saved());
        // The text journal is written before the blocked one, so the sale is already on record.
        // That is what freezes the bill.
        QVERIFY(journal("log.txt").contains("Vystavil"));

        // The cashier tries a discount, another count, another kind and other money.
        type(edit(form.get(), QStringLiteral("JVVE_SlevaZbozi")), QStringLiteral("5"));
        type(edit(form.get(), QStringLiteral("CountEdit1")), QStringLiteral("2"));
        QTest::mouseClick(form->findChild<QToolButton *>(QStringLiteral("L_SlevaInet")),
                          Qt::LeftButton);
        // 40 would cover the bill as well, but the recorded sale says 30, so the edit has to go
        // back to it.
        type(edit(form.get(), QStringLiteral("JVVE_PrijCastka")), QStringLiteral("40"));
        // The four attempts above must leave no trace: discount 0, count 0, the kind still Kč, 30
        // received, and a total of 25 for the one item.
        QCOMPARE(edit(form.get(), QStringLiteral("JVVE_SlevaZbozi"))->value(), 0.0);
        QCOMPARE(edit(form.get(), QStringLiteral("CountEdit1"))->value(), 0.0);
        QCOMPARE(text(form.get(), "L_SlevaInet"), QStringLiteral("Kč"));
        QCOMPARE(edit(form.get(), QStringLiteral("JVVE_PrijCastka"))->value(), 30.0);
        QCOMPARE(text(form.get(), "L_CenaCelkem"), QStringLiteral("25,00 Kč"));

        QVERIFY(QDir(m_dir.path()).rmdir(QStringLiteral("log.csv")));
        // The first call was used up by the first dialog, so the second attempt needs its own.
        answerChangeDue();
        button(form.get())->click();
        QVERIFY(form->Saved());
        // Both attempts showed the change, the failed one and the retry: 30 - 25 = 5.
        QCOMPARE(m_changeDue.size(), 2);
        QCOMPARE(m_changeDue[1], QStringLiteral("|Peníze nazpět: 5,00 Kč"));
        // The retry skips the journal that already holds the sale.
        QCOMPARE(journal("log.txt").count("Vystavil"), 1);
        // The file did not exist until the retry, so both of its lines come from that single
        // write.
        QCOMPARE(journal("log.csv").count("\r\n"), 2);
        QVERIFY(journal("log.csv").contains(";25,00 K\xe8\r\n"));
        // The total, the VAT and the money: 25 paid of 30 received, 5 back.
        QVERIFY2(journal("bills.csv").contains(";25,00;19,00;3,99;21,01;30,00;5,00;"),
                 journal("bills.csv"));
    }

    // A barcode read into a count (or a count typed too long) stops at 9999, in both modes:
    // no bill of minus billions, no item dropping off the account.
    void countsAreBounded_data()
    {
        QTest::addColumn<bool>("settle");
        QTest::newRow("settle") << true;
        QTest::newRow("edit") << false;
    }
    void countsAreBounded()
    {
        QFETCH(bool, settle);
        TAccounts accounts(2, m_goods, m_settings);
        accounts.Select(2);
        TStationAccount &station = accounts.Station(2);
        station.StartSession();
        // One piece of another item shows that the oversized count next to it leaves the other
        // counts alone.
        station.AddGoods(1);
        station.FreezeClock();
        auto form = dialog(accounts, settle);
        // Thirteen digits, well beyond what a 32-bit count can hold, so the limit has to be
        // applied before the number is narrowed.
        type(edit(form.get(), QStringLiteral("CountEdit0")), QStringLiteral("8594001234567"));
        QCOMPARE(edit(form.get(), QStringLiteral("CountEdit0"))->text(), QStringLiteral("9999"));
        if (settle) {
            // 9999 + 1 pieces. The price is 9999 x 25 + 1 x 10 = 249985.
            QCOMPARE(text(form.get(), "L_PocetZbozi"), QStringLiteral("10000 ks"));
            QVERIFY(text(form.get(), "L_CenaZbozi").startsWith(QStringLiteral("249985,00")));
            // Nothing received does not pay for it.
            QTest::keyClick(edit(form.get(), QStringLiteral("JVVE_PrijCastka")), Qt::Key_Return);
            QVERIFY(!button(form.get())->isEnabled());
            return;
        }
        button(form.get())->click();
        // One count per catalogue item, in catalogue order, including the items with none.
        QCOMPARE(station.GoodsCounts(), (std::vector<int32_t>{9999, 1, 0}));
        // The hint lists the items that have a count, one per line, so the third item is missing
        // from it.
        QCOMPARE(station.Hint(), QStringLiteral("9999x Pivo\r\n1x Chips"));
    }

    // The session ends while the change due is on screen: neither dialog asks, nothing reaches the
    // journals and the bill is not saved.
    void sessionEndOverTheChangeDue()
    {
        TAccounts accounts(1, m_goods, m_settings);
        accounts.DirectSaleAccount().AddGoods(0);
        auto form = dialog(accounts, true);
        type(edit(form.get(), QStringLiteral("JVVE_PrijCastka")), QStringLiteral("30"));
        // Queued before the click for the same reason as in answerChangeDue(): it has to fire
        // while the change-due dialog runs its own event loop. It then finds both dialogs open.
        QTimer::singleShot(0, this, [] { SessionEnd::begin(); });
        button(form.get())->click();
        // The session-end state is global. Left set, it would make the dialogs of later tests
        // behave as if the desktop were closing.
        SessionEnd::reset();
        QVERIFY(!form->isVisible());
        QVERIFY(!form->Saved());
        // The goods stay on the account although the form has closed, unlike after a cancelled
        // bill, which clears it.
        QCOMPARE(accounts.DirectSaleAccount().Units(), 1);
        QVERIFY(m_messages.isEmpty());
        QVERIFY(!QFile::exists(QStringLiteral("log.txt")));
        QVERIFY(!QFile::exists(QStringLiteral("log.csv")));
    }

    void editModeWritesCountsBack()
    {
        TAccounts accounts(4, m_goods, m_settings);
        accounts.Select(4);
        TStationAccount &station = accounts.Station(4);
        station.StartSession();
        station.AddGoods(1);
        // The clock is not frozen in this mode, as the session goes on while its goods are
        // corrected.
        auto form = dialog(accounts, false);
        QCOMPARE(form->windowTitle(),
                 QStringLiteral("Editace účtu - PC 04  [#%1]").arg(station.AccountNo()));
        QVERIFY(!form->findChild<QWidget *>(QStringLiteral("P_Sum"))->isVisible());
        QVERIFY(!edit(form.get(), QStringLiteral("JVVE_PrijCastka"))->isVisible());
        QCOMPARE(button(form.get())->text(), QStringLiteral("Uložit změny"));
        // In the middle, x 112 at the designed width.
        QCOMPARE(button(form.get())->x(), 112 + (form->width() - 342) / 2);
        // No money is involved in an edit, so the button is available from the start.
        QVERIFY(button(form.get())->isEnabled());

        type(edit(form.get(), QStringLiteral("CountEdit1")), QStringLiteral("0"));
        button(form.get())->click();
        QVERIFY(m_messages.isEmpty());
        // Saving an edit changes the counts without ending the session.
        QVERIFY(station.Active());
        QCOMPARE(station.GoodsTotal(), 0.0);
        // With all counts at 0 the hint is empty, not a list of zeros.
        QCOMPARE(station.Hint(), QString());
        QCOMPARE(m_status,
                 QStringList{QStringLiteral("Učet #%1 byl uložen.").arg(station.AccountNo())});

        // Closed without saving, nothing changes.
        auto again = dialog(accounts, false);
        type(edit(again.get(), QStringLiteral("CountEdit0")), QStringLiteral("3"));
        QVERIFY(again->close());
        // The 3 typed above was in the form alone. The account still has the zeros saved before.
        QCOMPARE(station.GoodsCounts(), std::vector<int32_t>(3, 0));
    }

    // A settled bill is logged with its number and total, after each discount it gave.
    void settledBillAndDiscountsLogged()
    {
        TAccounts accounts(1, m_goods, m_settings);
        for (int i = 0; i < 4; ++i)
            accounts.DirectSaleAccount().AddGoods(0);
        // Taken before the settlement, which renumbers the account, and with the # that the event
        // log and bills.csv put before it.
        const QString number = u'#' + accounts.DirectSaleAccount().AccountNo();
        auto form = dialog(accounts, true);
        // The kind is switched before the value is typed, so the 10 below means 10 %: 10,00 off
        // 100, with 90 left to pay.
        QTest::mouseClick(form->findChild<QToolButton *>(QStringLiteral("L_SlevaZbozi")),
                          Qt::LeftButton);
        type(edit(form.get(), QStringLiteral("JVVE_SlevaZbozi")), QStringLiteral("10"));
        type(edit(form.get(), QStringLiteral("JVVE_PrijCastka")), QStringLiteral("90"));
        // The money matches the total exactly, but a cash bill still shows its change of 0,00, so
        // the dialog has to be answered.
        answerChangeDue();
        button(form.get())->click();
        QVERIFY(form->Saved());
        const QList<QStringList> rows = EventRows(EventLog.Path());
        QCOMPARE(rows.size(), 2);
        // Columns 2 to 6 are compared: event, account, bill number, amount and detail. The first
        // two columns are left out. The discount comes before the bill it belongs to.
        QCOMPARE(rows[0].mid(2, 5),
                 (QStringList{QStringLiteral("Sleva"), QStringLiteral("přímý prodej"), number,
                              QStringLiteral("10,00"), QStringLiteral("zboží: 10,00 %")}));
        QCOMPARE(rows[1].mid(2, 4),
                 (QStringList{QStringLiteral("Vyúčtování"), QStringLiteral("přímý prodej"), number,
                              QStringLiteral("90,00")}));
        QVERIFY(journal("bills.csv").contains(number.toLatin1() + ';'));
        QCOMPARE(FirstBrokenEventLine(ReadBytes(EventLog.Path())), 0);
    }

    // What leaves no bill is logged too: a cancelled bill, a journal that failed, counts lowered
    // in edit mode (each item on its own; a raised count is no event).
    void moneyNotBilledIsLogged()
    {
        TAccounts accounts(2, m_goods, m_settings);
        accounts.DirectSaleAccount().AddGoods(0);
        {
            auto form = dialog(accounts, true);
            // First event: a Yes to the cancel question gives up a bill of 25.
            QVERIFY(form->close());
        }
        // Here the very first journal is the blocked one, so nothing holds the sale and the bill
        // stays open to cancelling, unlike one that is partly written.
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("log.txt")));
        // The cancelled bill cleared the account, so this item alone makes the second bill: 10.
        accounts.DirectSaleAccount().AddGoods(1);
        {
            auto form = dialog(accounts, true);
            type(edit(form.get(), QStringLiteral("JVVE_PrijCastka")), QStringLiteral("10"));
            answerChangeDue();
            button(form.get())->click();
            QVERIFY(!form->Saved());
            // With a No the bill is not cancelled, so this close() must not add a second storno
            // row.
            m_answer = false;
            QVERIFY(!form->close());
            m_answer = true;
        }
        // Must come before the remaining steps, as init() cannot remove a directory for the next
        // test.
        QVERIFY(QDir(m_dir.path()).rmdir(QStringLiteral("log.txt")));
        accounts.Select(2);
        TStationAccount &station = accounts.Station(2);
        station.StartSession();
        for (int i = 0; i < 3; ++i)
            station.AddGoods(0);
        station.AddGoods(1);
        {
            auto form = dialog(accounts, false);
            type(edit(form.get(), QStringLiteral("CountEdit0")), QStringLiteral("1"));
            // Raised from 1 to 2, which must leave no row. The lowered count above is the third
            // and last event.
            type(edit(form.get(), QStringLiteral("CountEdit1")), QStringLiteral("2"));
            button(form.get())->click();
        }
        const QList<QStringList> rows = EventRows(EventLog.Path());
        QCOMPARE(rows.size(), 3);
        // The number in column 4 is compared with itself, so it is left open here. Event, account
        // and amount are what is checked.
        QCOMPARE(rows[0].mid(2, 4),
                 (QStringList{QStringLiteral("Storno účtu"), QStringLiteral("přímý prodej"),
                              rows[0][4], QStringLiteral("25,00")}));
        QCOMPARE(rows[1].mid(2, 4),
                 (QStringList{QStringLiteral("Chyba zápisu"), QStringLiteral("přímý prodej"),
                              rows[1][4], QStringLiteral("10,00")}));
        QVERIFY2(rows[1][6].contains(QStringLiteral("log.txt")), qPrintable(rows[1][6]));
        // The amount is the value of the pieces taken off: (3 - 1) x 25 = 50.
        QCOMPARE(rows[2].mid(2, 5),
                 (QStringList{QStringLiteral("Snížení počtu"), QStringLiteral("PC 02"),
                              u'#' + station.AccountNo(), QStringLiteral("50,00"),
                              QStringLiteral("Pivo: 3 -> 1")}));
    }

    // "Pokračovat v sezení" takes "Ukončit" back: no question, nothing written, the edits in the
    // dialog dropped and the clock running on from the session's start.
    void resumeKeepsTheSessionRunning()
    {
        using namespace std::chrono_literals;
        // The clock of this test: the accounts read it through the callback and the test sets it,
        // so minutes pass without waiting. Being atomic, it may be read from another thread while
        // it is set. It is declared before the accounts because the callback refers to it.
        std::atomic<TInstant> now{InstantNow()};
        const TInstant start = now;
        TAccounts accounts(3, m_goods, m_settings, [&now] { return now.load(); });
        accounts.Select(2);
        TStationAccount &station = accounts.Station(2);
        station.StartSession();
        station.AddGoods(1);
        const QString number = station.AccountNo();
        now = start + 600s;
        // Elapsed() is in days, so 600 seconds are about 0.00694. Multiplying by 86400 and
        // rounding removes the error of the fraction. The value may follow the clock with a delay,
        // hence the retrying comparison.
        QTRY_COMPARE(qRound(station.Elapsed() * 86400), 600);
        station.FreezeClock();
        // Five more minutes pass while the bill is on screen. The bill keeps the frozen 0:10:00,
        // but a resumed session has to count them.
        now = start + 900s;
        auto form = dialog(accounts, true);
        auto *resume = form->findChild<QPushButton *>(QStringLiteral("BB_Resume"));
        QVERIFY(resume && resume->isVisible());
        QCOMPARE(resume->text(), QStringLiteral("Pokračovat v sezení"));
        // The button's geometry is relative to its own parent, so it is moved into the form's
        // coordinates before testing that it lies wholly inside.
        QVERIFY(form->rect().contains(
            resume->geometry().translated(resume->parentWidget()->mapTo(form.get(), QPoint()))));
        QCOMPARE(text(form.get(), "L_PocetInet"), QStringLiteral("0:10:00"));
        // These two entries must vanish on resuming: the count of 4 may not reach the account and
        // the 500 counts for nothing.
        type(edit(form.get(), QStringLiteral("CountEdit0")), QStringLiteral("4"));
        type(edit(form.get(), QStringLiteral("JVVE_PrijCastka")), QStringLiteral("500"));

        resume->click();
        QVERIFY(!form->isVisible());
        QVERIFY(!form->Saved());
        QVERIFY(m_messages.isEmpty());
        QCOMPARE(m_status, QStringList{QStringLiteral("Sezení na PC 02 pokračuje.")});
        QVERIFY(station.Active());
        QCOMPARE(station.AccountNo(), number);
        QCOMPARE(station.GoodsCounts(), (std::vector<int32_t>{0, 1, 0}));
        QVERIFY(station.StartTime() == start);
        // 900 and not 600: the time spent over the open bill belongs to the session, as if the
        // clock had never been stopped.
        QTRY_COMPARE(qRound(station.Elapsed() * 86400), 900);
        now = start + 1000s;
        // A further step of the clock shows that it runs again and did not just jump once.
        QTRY_COMPARE(qRound(station.Elapsed() * 86400), 1000);
        QVERIFY(!QFile::exists(QStringLiteral("log.txt")));
        QVERIFY(!QFile::exists(QStringLiteral("bills.csv")));
        // Nothing was cancelled: the owner's storno table stays as it was.
        QCOMPARE(EventRows(EventLog.Path()), QList<QStringList>{});
    }

    // Only a station's bill goes back to its session: not the direct-sale account, not an edit.
    void resumeOnlyForAStationsBill_data()
    {
        // Account 0 is the direct sale, 1 the station. Of the four combinations one offers the
        // button.
        QTest::addColumn<int>("account");
        QTest::addColumn<bool>("settle");
        QTest::addColumn<bool>("offered");
        QTest::newRow("station, settle") << 1 << true << true;
        QTest::newRow("station, edit") << 1 << false << false;
        QTest::newRow("direct sale, settle") << 0 << true << false;
        QTest::newRow("direct sale, edit") << 0 << false << false;
    }
    void resumeOnlyForAStationsBill()
    {
        QFETCH(int, account);
        QFETCH(bool, settle);
        QFETCH(bool, offered);
        TAccounts accounts(1, m_goods, m_settings);
        // Both accounts are prepared for all rows, so the rows differ just in the selection and
        // the mode.
        accounts.Station(1).StartSession();
        accounts.DirectSaleAccount().AddGoods(0);
        accounts.Select(account);
        auto form = dialog(accounts, settle);
        auto *resume = form->findChild<QPushButton *>(QStringLiteral("BB_Resume"));
        // A button that was never made and one that is hidden both count as not offered.
        QCOMPARE(resume != nullptr && resume->isVisible(), offered);
    }

    // Once a journal holds the sale, the bill can only be finished.
    void noResumeOnceAJournalHoldsTheSale()
    {
        // Blocks the second journal, so the sale gets into log.txt and the bill stays open.
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("log.csv")));
        TAccounts accounts(1, m_goods, m_settings);
        accounts.Select(1);
        TStationAccount &station = accounts.Station(1);
        station.StartSession();
        station.AddGoods(0);
        station.FreezeClock();
        auto form = dialog(accounts, true);
        type(edit(form.get(), QStringLiteral("JVVE_PrijCastka")), QStringLiteral("100"));
        answerChangeDue();
        button(form.get())->click();
        // The cause of the failure is gone, yet resuming must stay off: what decides is that
        // log.txt already holds the sale.
        QVERIFY(QDir(m_dir.path()).rmdir(QStringLiteral("log.csv")));
        auto *resume = form->findChild<QPushButton *>(QStringLiteral("BB_Resume"));
        QVERIFY(!resume->isEnabled());
        // click() on a disabled button does nothing, so the form has to stay open and the session
        // with it.
        QMetaObject::invokeMethod(resume, &QPushButton::click);
        QVERIFY(form->isVisible());
        QVERIFY(station.Active());
    }

    // Once a journal holds the sale, no way out gives the bill up: Esc, the window's button and a
    // Yes by habit leave it open with its account; the retry settles it, and the end of the
    // desktop session closes it with the account kept for the next start.
    void partlyWrittenBillCannotBeCancelled_data()
    {
        QTest::addColumn<bool>("station");
        QTest::addColumn<bool>("sessionEnds"); // false: the journal comes back and is retried
        QTest::newRow("station, retried") << true << false;
        QTest::newRow("direct sale, retried") << false << false;
        QTest::newRow("station, the session ends") << true << true;
    }
    void partlyWrittenBillCannotBeCancelled()
    {
        QFETCH(bool, station);
        QFETCH(bool, sessionEnds);
        // A check that fails returns from the row at once, before its clean-up. This line and the
        // next undo what such a row may have left, which is why the result of rmdir is ignored.
        SessionEnd::reset();
        QDir(m_dir.path()).rmdir(QStringLiteral("log.csv"));
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("log.csv")));
        TAccounts accounts(1, m_goods, m_settings);
        accounts.Select(station ? 1 : 0);
        // The cast gives both branches the common base type. The variable must be a reference, so
        // that Units() below reads the live account.
        TGoodsAccount &account = station ? static_cast<TGoodsAccount &>(accounts.Station(1))
                                         : accounts.DirectSaleAccount();
        if (station) {
            accounts.Station(1).StartSession();
            accounts.Station(1).AddGoods(0);
            accounts.Station(1).FreezeClock();
        } else {
            accounts.DirectSaleAccount().AddGoods(0);
        }
        auto form = dialog(accounts, true);
        type(edit(form.get(), QStringLiteral("JVVE_PrijCastka")), QStringLiteral("100"));
        answerChangeDue();
        button(form.get())->click();
        QVERIFY(journal("log.txt").contains("Vystavil"));
        // Drops the message about the failed journal, so that the count below covers just the
        // refusals.
        m_messages.clear();

        m_answer = true;
        // Three ways out are tried in turn: Esc, close() and reject(). Each must be refused with
        // its own message, which makes the 3 entries checked below.
        QTest::keyClick(form.get(), Qt::Key_Escape);
        QVERIFY(form->isVisible());
        QVERIFY(!form->close());
        form->reject();
        QVERIFY(form->isVisible());
        const QString refused = QStringLiteral("Prodej je již zapsán do některého z deníků, proto "
                                               "účet nelze stornovat. Po odstranění příčiny chyby "
                                               "stiskněte znovu „Vyúčtovat“.");
        QCOMPARE(m_messages.size(), 3);
        for (const QString &message : std::as_const(m_messages))
            QCOMPARE(message.section(u'|', 1), refused);
        QCOMPARE(account.Units(), 1);
        if (station)
            QVERIFY(accounts.Station(1).Active());

        if (sessionEnds) {
            SessionEnd::begin();
            // The form may close later, from the event loop, so this waits for it. Without a saved
            // bill the account keeps its unit.
            QTRY_VERIFY(!form->isVisible());
            QVERIFY(!form->Saved());
            QVERIFY(accounts.Station(1).Active());
            QCOMPARE(account.Units(), 1);
            SessionEnd::reset();
        } else {
            QVERIFY(QDir(m_dir.path()).rmdir(QStringLiteral("log.csv")));
            answerChangeDue();
            button(form.get())->click();
            QVERIFY(form->Saved());
            QVERIFY(!form->isVisible());
            // The retry settles the bill, and that clears the account, for a station as well as
            // for the direct sale.
            QCOMPARE(account.Units(), 0);
            QCOMPARE(journal("log.txt").count("Vystavil"), 1);
        }
        // No path through this test may log a cancelled bill, and the failure is logged once: the
        // refusals and the successful retry add no row.
        QCOMPARE(EventRowsOf(EventLog.Path(), QStringLiteral("Storno účtu")), QList<QStringList>{});
        QCOMPARE(EventRowsOf(EventLog.Path(), QStringLiteral("Chyba zápisu")).size(), 1);
        // Cleans up and checks at once. After a session end the blocking directory is still there
        // and rmdir succeeds; after a retry log.csv is a file and rmdir fails.
        QVERIFY(QDir(m_dir.path()).rmdir(QStringLiteral("log.csv")) == sessionEnds);
    }

    // The largest bill still reads whole: every amount fits its label, no amount runs under
    // another control, the counts have room for five digits and the title fits its frame.
    void everythingFits_data()
    {
        QTest::addColumn<bool>("settle");
        QTest::newRow("settle") << true;
        QTest::newRow("edit") << false;
    }
    void everythingFits()
    {
        QFETCH(bool, settle);
        // Its own catalogue, with a long name and a six-digit price, to press on the layout from
        // both sides.
        GoodsCatalogue goods;
        goods.AddItem(QStringLiteral("Minerální voda neperlivá"), 999999.49);
        goods.AddItem(QStringLiteral("Pivo"), 25);
        TAccounts accounts(12, goods, m_settings);
        accounts.Select(12);
        TStationAccount &station = accounts.Station(12);
        station.StartSession();
        station.AddGoods(0);
        station.FreezeClock();
        auto form = dialog(accounts, settle);
        if (settle)
            QCOMPARE(text(form.get(), "L_CenaCelkem"), QStringLiteral("999999,50 Kč"));

        // The title is measured in bold, the wider case, and must leave 64 pixels of the form's
        // width free: at a width of 342 it may take less than 278.
        QFont title = QApplication::font();
        title.setBold(true);
        QVERIFY(QFontMetrics(title).horizontalAdvance(form->windowTitle()) < form->width() - 64);

        // Asks about visibility relative to the form, so what matters is whether a control was
        // hidden within it, as the sum panel is in edit mode.
        const auto visible = [&form](QWidget *widget) { return widget->isVisibleTo(form.get()); };
        for (QLabel *amount : form->findChildren<QLabel *>()) {
            const QString name = amount->objectName();
            // Picks the labels that carry amounts or VAT figures and passes over captions and
            // labels hidden in this mode.
            if (!visible(amount) ||
                !(name.startsWith(QStringLiteral("L_Cena")) ||
                  name.startsWith(QStringLiteral("L_Dph")) ||
                  name == QStringLiteral("PriceLabel") || name == QStringLiteral("TotalLabel")))
                continue;
            // A label cuts off text wider than its contents without any sign of error, so the
            // widths are compared directly.
            QVERIFY2(amount->fontMetrics().horizontalAdvance(amount->text()) <=
                         amount->contentsRect().width(),
                     qPrintable(name + u' ' + amount->text()));
            // Siblings alone are looked at, because geometry() is relative to the parent and two
            // rectangles can be compared only under the same one. Other labels are passed over.
            for (QWidget *other :
                 amount->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
                if (other != amount && visible(other) && !qobject_cast<QLabel *>(other))
                    QVERIFY2(!other->geometry().intersects(amount->geometry()),
                             qPrintable(name + QStringLiteral(" under ") + other->objectName()));
            }
        }
        TValidateEdit *count = edit(form.get(), QStringLiteral("CountEdit0"));
        // Measured with five digits and the unit, one digit more than the largest count of 9999.
        QVERIFY(count->width() >
                count->fontMetrics().horizontalAdvance(QStringLiteral("99999 ks")));
        QVERIFY(count->height() >= count->fontMetrics().height());
        QVERIFY(!count->geometry().intersects(
            form->findChildren<QLabel *>(QStringLiteral("PriceLabel")).first()->geometry()));
        TValidateEdit *received = edit(form.get(), QStringLiteral("JVVE_PrijCastka"));
        if (settle)
            QVERIFY(received->width() >
                    received->fontMetrics().horizontalAdvance(QStringLiteral("999999,99 Kč")));
    }

    // "Kartou" from the keyboard: the terminal takes the total, nothing to type, no change due;
    // the bill is never rounded and gets the next document number.
    void cardTakesTheExactTotal()
    {
        // 25 + 2 x 10 = 45, the exact sum the terminal has to take.
        TAccounts accounts(1, m_goods, m_settings);
        accounts.DirectSaleAccount().AddGoods(0);
        accounts.DirectSaleAccount().AddGoods(1);
        accounts.DirectSaleAccount().AddGoods(1);
        // init() leaves this file alone. An old counter would carry on from its last number, and
        // the bill below is expected to get 000001.
        QFile::remove(m_dir.filePath(DocumentCounterFile));
        TDocumentNumbers numbers(m_dir.path());
        numbers.Load();
        // Built by hand because dialog() passes no document numbers. The form gets a pointer to
        // them, so they are declared first and outlive it.
        auto form = std::make_unique<TSessEditForm>(
            nullptr, true, accounts, m_settings, QStringLiteral("Jana"),
            [this](const QString &text) { m_status << text; }, &numbers);
        form->show();
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QVERIFY(!button(form.get())->isEnabled());
        // The key goes to whatever has the focus, as from a real keyboard, so the shortcut has to
        // work from the money edit.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_K, Qt::AltModifier);
        QVERIFY(form->findChild<QRadioButton *>(QStringLiteral("RB_Kartou"))->isChecked());
        QVERIFY(!edit(form.get(), QStringLiteral("JVVE_PrijCastka"))->isEnabled());
        QVERIFY(button(form.get())->isEnabled());
        // Nothing is left to type, so the focus is already on the button and one Enter settles the
        // bill.
        QCOMPARE(form->focusWidget(), button(form.get()));
        QTest::keyClick(button(form.get()), Qt::Key_Return);
        QVERIFY(form->Saved());
        QVERIFY(m_changeDue.isEmpty());
        // Trimming removes the final line end; otherwise the last element of the split would be
        // empty and not the newest bill.
        const QList<QByteArray> line = journal("bills.csv").trimmed().split('\n').last().split(';');
        QCOMPARE(line[9], QByteArray("0,00"));   // no rounding
        QCOMPARE(line[10], QByteArray("45,00")); // the total
        QCOMPARE(line[14], QByteArray("45,00")); // taken by the terminal
        QCOMPARE(line[17], QByteArray("kartou"));
        QCOMPARE(line[18], QString::number(QDate::currentDate().year()).toLatin1() + "-000001");
    }

    // "Přesně" settles with the total as the money received: nothing typed, no change due.
    void exactSettlesAtOnce()
    {
        TAccounts accounts(1, m_goods, m_settings);
        accounts.DirectSaleAccount().AddGoods(0);
        auto form = dialog(accounts, true);
        // Shift+Tab from the money received reaches "Přesně" as well as Alt+P does.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("BB_Presne"));
        // Pressing it fills in the money and settles in one step, so no further confirmation
        // follows, and no answer to a change-due dialog is prepared.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(form->Saved());
        QVERIFY(m_changeDue.isEmpty());
        const QList<QByteArray> line = journal("bills.csv").trimmed().split('\n').last().split(';');
        QCOMPARE(line[14], QByteArray("25,00")); // received
        QCOMPARE(line[15], QByteArray("0,00"));  // change
        QCOMPARE(line[17], QByteArray("hotov\xec"));
    }

    // With rates per item, a row per rate: goods at theirs, internet at its own.
    void vatRowPerRate()
    {
        // Separate settings, so that the rates per item do not reach the other tests through
        // m_settings.
        TSettings settings;
        settings.DphPodlePolozek = true;
        settings.DphSazby = {21.0, 12.0};
        settings.DphInternet = 21.0;
        settings.ZaokrouhleniHotovosti = TCashRounding::Whole;
        GoodsCatalogue goods;
        // The third argument is the item's own VAT rate, used here instead of a single rate for
        // the whole bill.
        goods.AddItem(QStringLiteral("Pivo"), 45, 21.0);
        goods.AddItem(QStringLiteral("Espresso"), 49, 12.0);
        TAccounts accounts(1, goods, settings);
        accounts.DirectSaleAccount().AddGoods(0);
        accounts.DirectSaleAccount().AddGoods(1);
        accounts.DirectSaleAccount().AddGoods(1);
        // The form is never shown: its texts are complete once it is built. The status callback is
        // empty, as nothing is saved here.
        TSessEditForm form(nullptr, true, accounts, settings, QStringLiteral("Jana"), {});
        // 45 + 2 x 49 = 143, already a whole amount, so rounding cash to whole units leaves it
        // unchanged.
        QCOMPARE(text(&form, "L_CenaCelkem"), QStringLiteral("143,00 Kč"));
        QCOMPARE(text(&form, "L_DphSazba"), QStringLiteral("21,00 %"));
        // Prices include VAT: 45 / 1.21 = 37.19 and the remaining 7.81 is the tax.
        QCOMPARE(text(&form, "L_DphZaklad"), QStringLiteral("37,19 Kč"));
        QCOMPARE(text(&form, "L_DphCastka"), QStringLiteral("7,81 Kč"));
        QCOMPARE(text(&form, "L_DphSazba1"), QStringLiteral("12,00 %"));
        // 98 / 1.12 = 87.50, with a tax of 10.50. Both bases and both taxes add up to the 143 of
        // the bill.
        QCOMPARE(text(&form, "L_DphZaklad1"), QStringLiteral("87,50 Kč"));
        QCOMPARE(text(&form, "L_DphCastka1"), QStringLiteral("10,50 Kč"));
    }

    void twentyEntriesScroll()
    {
        GoodsCatalogue goods;
        for (int i = 0; i < 20; ++i)
            goods.AddItem(QStringLiteral("Zboží %1").arg(i), 1 + i);
        TAccounts accounts(1, goods, m_settings);
        auto form = dialog(accounts, false);
        auto *area = form->findChild<QScrollArea *>(QStringLiteral("ScrollBox"));
        // The list stops growing at this height and scrolls instead, so a long catalogue cannot
        // push the button off the screen.
        QCOMPARE(area->height(), 280);
        QVERIFY(area->verticalScrollBar()->isVisible());
        // The entries out of view exist as well, each with its own edit. The pattern matches the
        // start of the name, as the rest is the item's index.
        QCOMPARE(
            form->findChildren<TValidateEdit *>(QRegularExpression(QStringLiteral("^CountEdit")))
                .size(),
            20);
    }
};

// Supplies main() with a QApplication, which the widgets need. The include after it brings in the
// meta-object code, since a class with Q_OBJECT in a .cpp file has no header for moc to process.
QTEST_MAIN(TestSessEditForm)
#include "tst_sesseditform.moc"
