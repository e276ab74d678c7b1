/*
 * Opens the event log window on a small known log and checks the rows of a day, filters, sorting,
 * saving, the warning about a broken chain and the window's manners. Log() builds the lines,
 * writeLog() puts them on the disk with their head, and the form then loads the day and checks the
 * chain on its own while the event loop runs. Rows() waits for the load and reads what the view
 * shows; waitForChain() waits for the check, and each test calls it before its form goes. The
 * file, its head and the folder are shared, so a test writes the log it needs first.
 */
#include "core/eventlog/eventhead.h"
#include "eventfixture.h"
#include "testsupport.h"
#include "ui/eventlog/eventlogform.h"
#include "ui/eventlog/eventlogmodel.h"

#include <QAccessible>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// Three days; the clock was set back on the 15th, so a line of the 14th comes after it.
EventFixture Log()
{
    // The order of the calls is the order in the file, and the tests count on it: lines[n] stands
    // on file line n + 2, after the header. The 14th has the indexes 0, 1 and 4, the 15th has 2, 3
    // and 5, the 16th has 6.
    EventFixture events;
    events.add(QStringLiteral("2026-12-14T08:00:00"), QStringLiteral("Jana"), EventKind::Logon);
    events.add(QStringLiteral("2026-12-14T09:00:00"), QStringLiteral("Jana"),
               EventKind::SessionCancelled, QStringLiteral("PC 05"), QStringLiteral("1"),
               QStringLiteral("45,50"), QStringLiteral("internet 45,50"));
    events.add(QStringLiteral("2026-12-15T07:00:00"), QStringLiteral("Petr"), EventKind::Logon);
    events.add(QStringLiteral("2026-12-15T07:30:00"), QStringLiteral("Petr"), EventKind::Discount,
               QStringLiteral("PC 02"), QStringLiteral("2"), QStringLiteral("5,00"));
    events.add(QStringLiteral("2026-12-14T23:59:00"), QStringLiteral("Petr"),
               EventKind::BillCancelled, QStringLiteral("PC 03"), QStringLiteral("3"),
               QStringLiteral("120,00"));
    events.add(QStringLiteral("2026-12-15T08:00:00"), QStringLiteral("Petr"), EventKind::Discount,
               QStringLiteral("PC 03"), QStringLiteral("4"), QStringLiteral("12,30"));
    events.add(QStringLiteral("2026-12-16T10:00:00"), QStringLiteral("Jana"), EventKind::Logoff);
    return events;
}

// Finds a control at any depth by its object name and type, so a renamed control shows up here. It
// never returns null, and callers use the result unchecked.
template <class T>
T *Control(const QWidget &form, const char *name)
{
    T *found = form.findChild<T *>(QString::fromLatin1(name));
    // Ends the whole test program, not just the one test, with the missing name in the message.
    if (!found)
        qFatal("no control %s", name);
    return found;
}

// The shown rows as "time|user|kind|amount", in the shown order.
QStringList Rows(const TEventLogForm &form)
{
    // Runs the event loop until the day is loaded. On a timeout it returns one telling row, so a
    // check for an empty list cannot pass just because nothing has been loaded yet.
    if (!QTest::qWaitFor([&form] { return !form.loading(); }, 10000))
        return {QStringLiteral("<still loading>")};
    // The model is taken from the view, so the rows come filtered and sorted as the user sees
    // them.
    const QAbstractItemModel *model = Control<QTableView>(form, "TV_Events")->model();
    QStringList rows;
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        // An event without an amount gives an empty last cell, so its row ends in a bare bar, as
        // in "Jana|Přihlášení|".
        for (const int column : {int(TEventLogModel::When), int(TEventLogModel::User),
                                 int(TEventLogModel::Kind), int(TEventLogModel::Amount)})
            cells << model->index(row, column).data().toString();
        rows << cells.join(u'|');
    }
    return rows;
}

} // namespace

class TestEventLogForm : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The working directory from before the run, for cleanupTestCase to go back to.
    QString m_startDir;

    QString path() const { return m_dir.filePath(QStringLiteral("events.csv")); }

    // With the head the cash desk wrote for the whole of Log(), unless told otherwise.
    void writeLog(const QByteArray &bytes, bool head = true)
    {
        // The old head goes too. Otherwise a test that asks for no head would find the one an
        // earlier test left.
        QFile::remove(path());
        QFile::remove(EventHeadPath(path()));
        QVERIFY(WriteBytes(path(), bytes));
        const EventFixture log = Log();
        // The head is made from Log() and not from the bytes given: it says 7 lines and the check
        // of the last one. A shortened file can thus be told from a whole one, with 6 lines left
        // against the 7 in the head.
        if (head)
            QVERIFY(WriteEventHead(path(), {int64_t(log.lines.size()), log.check}).ok);
    }

    // The chain is checked apart from the loading of the day, so a form that has its rows may not
    // know yet whether the log is whole.
    static void waitForChain(TEventLogForm &form)
    {
        QTRY_VERIFY_WITH_TIMEOUT(form.chainKnown(), 5000);
    }
    // For tests that look at the boxes or save before they call Rows(), which does this wait by
    // itself.
    static void waitForDay(TEventLogForm &form)
    {
        QTRY_VERIFY_WITH_TIMEOUT(!form.loading(), 10000);
    }

private slots:
    void initTestCase()
    {
        PinCzechRegionalSettings();
        m_startDir = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
    }
    // Leaves the temporary folder before m_dir is destroyed, as Windows does not remove a
    // directory that is some process's current one.
    void cleanupTestCase() { QDir::setCurrent(m_startDir); }

    // A day's lines, wherever the clock put them, and no other day's; the arrows and the date
    // field move between days.
    void daySwitching()
    {
        writeLog(Log().bytes);
        TEventLogForm form(nullptr, path(), QDate(2026, 12, 14));
        form.show();
        QCOMPARE(Rows(form), (QStringList{
                                 QStringLiteral("2026-12-14 08:00:00|Jana|Přihlášení|"),
                                 QStringLiteral("2026-12-14 09:00:00|Jana|Storno sezení|45,50"),
                                 QStringLiteral("2026-12-14 23:59:00|Petr|Storno účtu|120,00"),
                             }));
        Control<QToolButton>(form, "B_NextDay")->click();
        // The day and the date field change with the click itself; only the rows come later, and
        // Rows() waits for them.
        QCOMPARE(form.day(), QDate(2026, 12, 15));
        QCOMPARE(Control<QDateEdit>(form, "DE_Day")->date(), QDate(2026, 12, 15));
        QCOMPARE(Rows(form).size(), 3);
        Control<QDateEdit>(form, "DE_Day")->setDate(QDate(2026, 12, 16));
        QCOMPARE(Rows(form), QStringList{QStringLiteral("2026-12-16 10:00:00|Jana|Odhlášení|")});
        // Two clicks with no wait between them, from the 16th to the 14th. The rows of the 15th,
        // asked for on the way, must not end up as the ones shown.
        Control<QToolButton>(form, "B_PrevDay")->click();
        Control<QToolButton>(form, "B_PrevDay")->click();
        QCOMPARE(form.day(), QDate(2026, 12, 14));
        QCOMPARE(Rows(form).size(), 3);
        // A day without a line is an empty list and not an error.
        Control<QDateEdit>(form, "DE_Day")->setDate(QDate(2026, 12, 20));
        QVERIFY(Rows(form).isEmpty());

        // A line appended while the window is open is there at the next day shown.
        EventFixture log = Log();
        // The file gets an eighth line under the open window. Four rows on the 14th instead of
        // three show that the file is read again and the day's earlier rows are not reused.
        log.add(QStringLiteral("2026-12-14T23:59:30"), QStringLiteral("Jana"), EventKind::Logoff);
        writeLog(log.bytes);
        Control<QDateEdit>(form, "DE_Day")->setDate(QDate(2026, 12, 14));
        QCOMPARE(Rows(form).size(), 4);
        waitForChain(form);
    }

    // Kind and user narrow the rows together; the user list is the day's users.
    void filters()
    {
        writeLog(Log().bytes);
        TEventLogForm form(nullptr, path(), QDate(2026, 12, 15));
        auto *kind = Control<QComboBox>(form, "CB_Kind");
        auto *user = Control<QComboBox>(form, "CB_User");
        waitForDay(form);
        QCOMPARE(user->count(), 2); // all, Petr
        kind->setCurrentText(EventKind::Discount);
        QCOMPARE(Rows(form), (QStringList{
                                 QStringLiteral("2026-12-15 07:30:00|Petr|Sleva|5,00"),
                                 QStringLiteral("2026-12-15 08:00:00|Petr|Sleva|12,30"),
                             }));
        Control<QToolButton>(form, "B_PrevDay")->click();
        waitForDay(form);
        // There is no discount on the 14th, so no row is shown, and still both users are offered:
        // the list is made from the day's lines before the kind filter.
        QCOMPARE(user->count(), 3); // all, Jana, Petr
        QVERIFY(Rows(form).isEmpty());
        // The first entry of the box stands for all kinds, which leaves the user as the only
        // filter.
        kind->setCurrentIndex(0);
        user->setCurrentText(QStringLiteral("Petr"));
        QCOMPARE(Rows(form),
                 QStringList{QStringLiteral("2026-12-14 23:59:00|Petr|Storno účtu|120,00")});
        // The chosen user stays chosen on a day they did nothing.
        Control<QToolButton>(form, "B_NextDay")->click();
        Control<QToolButton>(form, "B_NextDay")->click();
        QCOMPARE(user->currentText(), QStringLiteral("Petr"));
        QVERIFY(Rows(form).isEmpty());
        // None of the day's one line is shown, as the 16th has only Jana's logoff. The label is
        // polled because its text may come after the rows.
        QTRY_VERIFY(Control<QLabel>(form, "LB_Status")->text().contains(QStringLiteral("0 z 1")));
        QVERIFY(Control<QLabel>(form, "LB_Status")->text().contains(QStringLiteral("0 z 1")));
        waitForChain(form);
    }

    void sortsByAmount()
    {
        writeLog(Log().bytes);
        TEventLogForm form(nullptr, path(), QDate(2026, 12, 14));
        auto *view = Control<QTableView>(form, "TV_Events");
        // Sorted as text, 45,50 would come before 120,00 in descending order, so the first row
        // shows that amounts compare as numbers. The order is asked for before Rows() has waited
        // for the load and has to hold for the rows that come with it.
        view->sortByColumn(TEventLogModel::Amount, Qt::DescendingOrder);
        QCOMPARE(Rows(form).first(), QStringLiteral("2026-12-14 23:59:00|Petr|Storno účtu|120,00"));
        // Rows are read only twice over: the view starts no editor, and the model does not offer
        // the cell for editing.
        QCOMPARE(view->editTriggers(), QAbstractItemView::NoEditTriggers);
        QVERIFY(!(view->model()->flags(view->model()->index(0, 0)) & Qt::ItemIsEditable));
        waitForChain(form);
    }

    // The shown rows, filtered and sorted, as the file has them: the same bytes.
    void savesShownRows()
    {
        const EventFixture log = Log();
        writeLog(log.bytes);
        TEventLogForm form(nullptr, path(), QDate(2026, 12, 15));
        waitForDay(form);
        Control<QComboBox>(form, "CB_Kind")->setCurrentText(EventKind::Discount);
        Control<QTableView>(form, "TV_Events")
            ->sortByColumn(TEventLogModel::Amount, Qt::DescendingOrder);
        const QString saved = m_dir.filePath(QStringLiteral("saved.csv"));
        QVERIFY(form.saveAs(saved).ok);
        // The index 5 is 12,30 and the index 3 is 5,00, so the saved order follows the sort and is
        // the reverse of the log's. The header comes first, so the result is laid out like the
        // log.
        QCOMPARE(ReadBytes(saved), EventsHeader() + log.lines[5] + log.lines[3]);
        // Never over the log itself.
        const FileResult refused = form.saveAs(path());
        QVERIFY(!refused.ok);
        QCOMPARE(ReadBytes(path()), log.bytes);
        // The folder "none" does not exist, so the file cannot be made, and the error has to name
        // the path.
        const FileResult failed = form.saveAs(m_dir.filePath(QStringLiteral("none/saved.csv")));
        QVERIFY(!failed.ok);
        QVERIFY(failed.error.contains(QStringLiteral("none")));
        waitForChain(form);
    }

    // The warning column holds a part of the expected text; an empty one means that no bar may be
    // shown. The changes are made on copies, since QByteArray::replace works in place.
    void warningBar_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("head");
        QTest::addColumn<QString>("warning");
        const EventFixture log = Log();
        QTest::newRow("intact") << log.bytes << true << QString();
        QTest::newRow("no log yet") << QByteArray() << false << QString();
        QTest::newRow("line removed")
            << QByteArray(log.bytes).replace(log.lines[1], "") << true << QStringLiteral("řádek 3");
        QTest::newRow("amount edited") << QByteArray(log.bytes).replace(";120,00;", ";12,00;")
                                       << true << QStringLiteral("řádek 6");
        QTest::newRow("torn") << log.bytes.chopped(9) << true << QStringLiteral("řádek 8");
        // The six lines left still make an unbroken chain. Only the head, which says 7, tells that
        // one is missing at the end.
        QTest::newRow("last line removed") << log.bytes.chopped(log.lines.last().size()) << true
                                           << QStringLiteral("chybí 1 řádků na konci");
        QTest::newRow("cut to its header")
            << EventsHeader() << true
            << QStringLiteral("chybí %1 řádků na konci").arg(log.lines.size());
        QTest::newRow("no head") << log.bytes << false << QStringLiteral("chybí hlava logu");
    }
    void warningBar()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, head);
        QFETCH(QString, warning);
        if (bytes.isEmpty())
            QFile::remove(path());
        else
            writeLog(bytes, head);
        TEventLogForm form(nullptr, path(), QDate(2026, 12, 14));
        // The form has to be shown, as a child of a hidden window is never visible and the check
        // of the bar below would fail.
        form.show();
        // The window is there with its rows before the chain is checked.
        QCOMPARE(Rows(form).isEmpty(), bytes.size() <= EventsHeader().size());
        waitForChain(form);
        auto *bar = Control<QLabel>(form, "LB_Warning");
        QCOMPARE(bar->isVisible(), !warning.isEmpty());
        if (!warning.isEmpty())
            QVERIFY2(bar->text().contains(warning), qPrintable(bar->text()));
    }

    // A damaged line is named in the status line; the lines around it are shown.
    void damagedLine()
    {
        const EventFixture log = Log();
        writeLog(QByteArray(log.bytes).replace(";45,50;", ";45,x;"));
        TEventLogForm form(nullptr, path(), QDate(2026, 12, 14));
        QCOMPARE(Rows(form).size(), 2);
        QVERIFY2(Control<QLabel>(form, "LB_Status")->text().contains(QStringLiteral("(3)")),
                 qPrintable(Control<QLabel>(form, "LB_Status")->text()));
        waitForChain(form);
    }

    // On an 800 x 600 screen the window fits, over the main window; a screen reader hears a
    // window; the details show whole as a tooltip; a column read only for the rows on screen
    // does not sort.
    void fitsTheScreenAndReadsAsAWindow()
    {
        EventFixture log = Log();
        const QString details = QStringLiteral("internet 1:20:00; zboží 2× Káva, 1× Minerálka");
        log.add(QStringLiteral("2026-12-14T23:59:50"), QStringLiteral("Jana"), EventKind::Discount,
                QStringLiteral("PC 02"), QStringLiteral("7"), QStringLiteral("1,00"), details);
        writeLog(log.bytes);
        QWidget owner;
        owner.setGeometry(300, 200, 400, 300);
        owner.show();
        auto *form = new TEventLogForm(&owner, path(), QDate(2026, 12, 14));
        form->show();
        // The available area leaves out task bars and the like, and frameGeometry() counts the
        // title bar and borders in, so the window must fit with its frame.
        const QRect area = form->screen()->availableGeometry();
        QVERIFY2(area.contains(form->frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(form->frameGeometry().x())
                                .arg(form->frameGeometry().y())
                                .arg(form->frameGeometry().width())
                                .arg(form->frameGeometry().height())));
        // The owner lies right of and below the middle of an 800 x 600 screen, so the form has to
        // cover the owner's centre and still stay on the screen.
        QVERIFY(form->frameGeometry().contains(owner.frameGeometry().center()));
        QCOMPARE(QAccessible::queryAccessibleInterface(form)->role(), QAccessible::Window);

        auto *view = Control<QTableView>(*form, "TV_Events");
        QCOMPARE(Rows(*form).size(), 4);
        // The added line is the latest of the 14th, so it is the fourth row, index 3.
        const QModelIndex last = view->model()->index(3, TEventLogModel::Details);
        QCOMPARE(last.data(Qt::ToolTipRole).toString(), details);
        view->sortByColumn(TEventLogModel::Details, Qt::DescendingOrder);
        // The refused sort leaves the arrow on the time column, and the earliest row comes first
        // although descending order was asked for.
        QCOMPARE(view->horizontalHeader()->sortIndicatorSection(), int(TEventLogModel::When));
        QCOMPARE(Rows(*form).first(), QStringLiteral("2026-12-14 08:00:00|Jana|Přihlášení|"));
        waitForChain(*form);
        delete form;
    }

    void controlsHaveAccessibleNames()
    {
        writeLog(Log().bytes);
        TEventLogForm form(nullptr, path(), QDate(2026, 12, 14));
        // Looked up as plain QWidget, since the names belong to controls of several types and the
        // accessible name is common to all of them.
        for (const char *name :
             {"B_PrevDay", "DE_Day", "B_NextDay", "CB_Kind", "CB_User", "B_SaveCsv", "TV_Events"})
            QVERIFY2(!Control<QWidget>(form, name)->accessibleName().isEmpty(), name);
        waitForChain(form);
    }
};

QTEST_MAIN(TestEventLogForm)
#include "tst_eventlogform.moc"
