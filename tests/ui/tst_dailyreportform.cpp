/*
 * Writes small bills files, opens the daily report window on them and compares its page with the
 * one the report functions make of the same bytes. The window is given only a path and loads by
 * itself, so each test waits for its loaded signal before looking. The result is then read as
 * HTML, as the view's text and through the accessibility interfaces of the widgets that show it.
 */
#include "core/report/billsreport.h"
#include "core/report/reporthtml.h"
#include "core/settlement/billrecord.h"
#include "platform/core/regionalsettings.h"
#include "testsupport.h"
#include "ui/report/dailyreportform.h"
#include "ui/report/reportview.h"

#include <QAccessible>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// A bill of goods alone, paid exactly: GoodsSum, Total and Received are all `total`, so the sums
// of a report follow from the one number given.
TBillRecord Bill(const QString &user, double total)
{
    TBillRecord bill;
    bill.AccountNo = u"2612140001"_s;
    bill.Account = u"PC 01"_s;
    bill.User = user;
    bill.GoodsSum = total;
    bill.Total = total;
    bill.VatRate = 21;
    bill.Received = total;
    bill.Currency = u"Kč"_s;
    return bill;
}

} // namespace

class TestDailyReportForm : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    TSettings m_settings;
    QString path() const { return m_dir.filePath(u"bills.csv"_s); }

    // The spy counts only signals sent after it is made, so call this straight after making the
    // form or changing a date, before the event loop runs again. After five seconds without the
    // signal the result is false.
    static bool waitLoaded(TDailyReportForm &form)
    {
        QSignalSpy loaded(&form, &TDailyReportForm::loaded);
        return loaded.wait(5000);
    }

private Q_SLOTS:
    void initTestCase() { PinCzechRegionalSettings(); }

    // Today at first, then the range chosen: the page is the console report's page of that
    // range, shown in the window and the one saved and printed.
    void showsTheReportOfTheRange()
    {
        const QDate today = QDate::currentDate();
        QByteArray bills = BillsHeader();
        // One name for each day: Jana's bill is yesterday's and Petr's is today's, so the names in
        // the text tell which days the range took in.
        bills += BillLine(Bill(u"Jana"_s, 40), QDateTime(today.addDays(-1), QTime(9, 0)));
        bills += BillLine(Bill(u"Petr"_s, 25.5), QDateTime(today, QTime(10, 0)));
        WriteBytes(path(), bills);

        TDailyReportForm form(nullptr, path(), m_settings);
        QVERIFY(waitLoaded(form));
        // Both ends of the range count: today to today still holds Petr's bill of 10:00.
        QCOMPARE(form.Html(),
                 ReportHtml(ReportBills(bills, today, today), {}, TReportDates::Regional));
        auto *view = form.findChild<TReportView *>(u"P_Report"_s);
        QVERIFY(view->Text().contains(u"Petr"_s));
        QVERIFY(!view->Text().contains(u"Jana"_s));
        QVERIFY(view->Text().startsWith(u"Tržby za "_s + FormatShortDate(today)));
        QVERIFY(form.findChild<QPushButton *>(u"BB_Print"_s)->isEnabled());

        // Setting the date is enough to start a new load. The view found earlier is used again
        // afterwards, so the window has to keep the same TReportView from one load to the next.
        form.findChild<QDateEdit *>(u"DE_From"_s)->setDate(today.addDays(-1));
        QVERIFY(waitLoaded(form));
        QCOMPARE(form.Html(), ReportHtml(ReportBills(bills, today.addDays(-1), today), {},
                                         TReportDates::Regional));
        QVERIFY(view->Text().contains(u"Jana"_s));

        // A "from" after "to" takes "to" along.
        form.findChild<QDateEdit *>(u"DE_From"_s)->setDate(today.addDays(1));
        // From is set to tomorrow while To was still today; once loaded, both are tomorrow.
        QVERIFY(waitLoaded(form));
        QCOMPARE(form.findChild<QDateEdit *>(u"DE_To"_s)->date(), today.addDays(1));
    }

    // A screen reader finds headings and tables with their column headers and cells, not one
    // text with the rich text's marks between the cells; a long name shows whole.
    void readsAsHeadingsAndTables()
    {
        const QDate today = QDate::currentDate();
        QByteArray bills = BillsHeader();
        bills += BillLine(Bill(u"Administrátor"_s, 40), QDateTime(today, QTime(9, 0)));
        WriteBytes(path(), bills);
        TDailyReportForm form(nullptr, path(), m_settings);
        QVERIFY(waitLoaded(form));
        // Showing the window applies its layouts, which the sizes and cell rectangles measured
        // below depend on.
        form.show();
        QVERIFY(form.width() <= 800 && form.height() <= 560);
        const QList<QTableWidget *> tables = form.findChildren<QTableWidget *>();
        QVERIFY(tables.size() >= 3);
        QAccessibleInterface *table = QAccessible::queryAccessibleInterface(tables[1]);
        QCOMPARE(table->role(), QAccessible::Table);
        QAccessibleTableInterface *cells = table->tableInterface();
        QVERIFY(cells);
        QCOMPARE(cells->columnCount(), 7);
        QAccessibleTableCellInterface *first = cells->cellAt(0, 0)->tableCellInterface();
        // Qt hands the header cells over unregistered: the caller registers them to delete them.
        const QList<QAccessibleInterface *> headers = first->columnHeaderCells();
        QVERIFY(!headers.isEmpty());
        // The name is copied out before the loop below deletes the cells it is read from.
        const QString header = headers.first()->text(QAccessible::Name);
        for (QAccessibleInterface *cell : headers)
            QAccessible::deleteAccessibleInterface(QAccessible::registerAccessibleInterface(cell));
        QCOMPARE(header, u"Den"_s);
        // Without this flag the width check would pass when no cell held the name at all.
        bool named = false;
        for (QTableWidget *each : tables) {
            for (int row = 0; row < each->rowCount(); ++row) {
                QTableWidgetItem *item = each->item(row, 0);
                if (item && item->text() == u"Administrátor"_s) {
                    named = true;
                    const QRect cell = each->visualItemRect(item);
                    QVERIFY(cell.width() >= each->fontMetrics().horizontalAdvance(item->text()));
                }
            }
        }
        QVERIFY(named);
        const QList<QLabel *> labels = form.findChildren<QLabel *>();
        const auto heading = std::find_if(labels.begin(), labels.end(), [](QLabel *label) {
            return label->text().startsWith(u"Tržby za"_s);
        });
        QVERIFY(heading != labels.end());
        QCOMPARE(QAccessible::queryAccessibleInterface(*heading)->role(), QAccessible::Heading);
        QVERIFY(!form.findChild<TReportView *>(u"P_Report"_s)->Text().contains(QChar(0xfdd0)));
    }

    // Without bills.csv the window says so and has nothing to save or print.
    void withoutBills()
    {
        // No test writes none.csv, so the load finds no file and must still send loaded. The
        // message belongs to the view alone: Html stays empty.
        TDailyReportForm form(nullptr, m_dir.filePath(u"none.csv"_s), m_settings);
        QVERIFY(waitLoaded(form));
        QVERIFY(form.Html().isEmpty());
        QVERIFY(form.findChild<TReportView *>(u"P_Report"_s)
                    ->Text()
                    .startsWith(u"Zatím nebyl vyúčtován žádný účet"_s));
        QVERIFY(!form.findChild<QPushButton *>(u"BB_Save"_s)->isEnabled());
        QVERIFY(!form.findChild<QPushButton *>(u"BB_Print"_s)->isEnabled());
    }
};

QTEST_MAIN(TestDailyReportForm)
#include "tst_dailyreportform.moc"
