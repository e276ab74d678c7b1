/*
 * Checks the totals per user of cancellations, discounts and lowered counts that the report draws
 * from the event log, and how they look as text and as HTML. Fixture() builds one log in memory,
 * and Report() feeds it in pieces to a builder set to a span of days. The totals are compared in
 * hundredths of the currency, the rendered tables as strings. The last test goes by files instead:
 * ReadBillsReport() reads the log together with its head, whose count and shortened check close
 * the report.
 */
#include "core/eventlog/eventhead.h"
#include "core/report/billsreportfile.h"
#include "core/report/eventsreport.h"
#include "core/report/reporthtml.h"
#include "core/report/reporttext.h"
#include "eventfixture.h"
#include "testsupport.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Two users over three days; events of other kinds, a day outside the report and a damaged line
// (8) count for nothing.
QByteArray Fixture()
{
    EventFixture events;
    const QString jana = QStringLiteral("Jana");
    const QString petr = QStringLiteral("Petr");
    // One second before the 14th: were the first day's bound off, Jana's cancelled sessions would
    // come to 154,75 instead of 55,75.
    events.add(QStringLiteral("2026-12-13T23:59:59"), jana, EventKind::SessionCancelled,
               QStringLiteral("PC 01"), QStringLiteral("1"), QStringLiteral("99,00"));
    events.add(QStringLiteral("2026-12-14T09:00:00"), jana, EventKind::SessionCancelled,
               QStringLiteral("PC 01"), QStringLiteral("2"), QStringLiteral("45,50"));
    events.add(QStringLiteral("2026-12-14T09:30:00"), jana, EventKind::SessionCancelled,
               QStringLiteral("PC 02"), QStringLiteral("3"), QStringLiteral("10,25"));
    events.add(QStringLiteral("2026-12-14T10:00:00"), petr, EventKind::BillCancelled,
               QStringLiteral("PC 03"), QStringLiteral("4"), QStringLiteral("120,00"));
    events.add(QStringLiteral("2026-12-14T11:00:00"), petr, EventKind::Discount,
               QStringLiteral("PC 03"), QStringLiteral("5"), QStringLiteral("12,30"),
               QStringLiteral("internet 10 %"));
    // A settled bill is no cancellation, so its 110,70 must not show up in Petr's totals.
    events.add(QStringLiteral("2026-12-14T11:00:00"), petr, EventKind::BillSettled,
               QStringLiteral("PC 03"), QStringLiteral("5"), QStringLiteral("110,70"));
    QByteArray bytes = events.bytes;
    bytes += "2026-12-14T11:30:00;Petr;Sleva;PC 01;;nic;;x\r\n";
    EventFixture more;
    // The second part carries on from the last good check, so the chain passes over the damaged
    // line.
    more.check = events.check;
    more.add(QStringLiteral("2026-12-15T08:00:00"), jana, EventKind::CountLowered,
             QStringLiteral("PC 04"), QStringLiteral("6"), QStringLiteral("75,00"),
             QStringLiteral("Káva: 4 → 1"));
    more.add(QStringLiteral("2026-12-15T08:10:00"), jana, EventKind::CountLowered,
             QStringLiteral("PC 04"), QStringLiteral("6"), QStringLiteral("25,00"),
             QStringLiteral("Bageta: 1 → 0"));
    more.add(QStringLiteral("2026-12-15T09:00:00"), jana, EventKind::Discount,
             QStringLiteral("přímý prodej"), QStringLiteral("7"), QStringLiteral("5,00"));
    more.add(QStringLiteral("2026-12-15T09:00:00"), jana, EventKind::Logoff);
    more.add(QStringLiteral("2026-12-16T09:00:00"), petr, EventKind::Discount, QString(), QString(),
             QStringLiteral("1,00"));
    // Only the lines of the second part are joined on; its bytes would bring a second header into
    // the middle of the log.
    return bytes + more.lines.join();
}

// Both days belong to the report. piece must be above zero, or the loop would not advance;
// Finish() closes the last line and hands over the totals.
TEventsReport Report(const QByteArray &bytes, QDate from, QDate to, qsizetype piece)
{
    TEventsReportBuilder builder(from, to);
    for (qsizetype at = 0; at < bytes.size(); at += piece)
        builder.Add(bytes.constData() + at, std::min(piece, bytes.size() - at));
    return builder.Finish();
}

} // namespace

class TestEventsReport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { PinCzechRegionalSettings(); }

    void perUser_data()
    {
        QTest::addColumn<qsizetype>("piece");
        QTest::newRow("whole") << qsizetype(1 << 20);
        QTest::newRow("5 bytes") << qsizetype(5);
    }
    void perUser()
    {
        QFETCH(qsizetype, piece);
        const TEventsReport report =
            Report(Fixture(), QDate(2026, 12, 14), QDate(2026, 12, 15), piece);
        QVERIFY(report.Read);
        QCOMPARE(report.Damaged, 1);
        QCOMPARE(report.FirstDamagedLines, QList<int64_t>{8});
        QCOMPARE(report.Users.size(), 2);
        QCOMPARE(report.Users[0].first, QStringLiteral("Jana"));
        const TUserEventTotals &jana = report.Users[0].second;
        QCOMPARE(jana.SessionsCancelled, 2);
        // 45,50 + 10,25 = 55,75, kept as 5575 so that sums stay exact.
        QCOMPARE(jana.SessionsCancelledAmount, 5575);
        QCOMPARE(jana.BillsCancelled, 0);
        QCOMPARE(jana.Discounts, 500);
        // 4 → 1 gives three units and 1 → 0 one more; their amounts 75,00 and 25,00 make 10000.
        QCOMPARE(jana.UnitsLowered, 4);
        QCOMPARE(jana.LoweredAmount, 10000);
        const TUserEventTotals &petr = report.Users[1].second;
        QCOMPARE(petr.BillsCancelled, 1);
        QCOMPARE(petr.BillsCancelledAmount, 12000);
        QCOMPARE(petr.Discounts, 1230);
        // Jana's 500 and Petr's 1230; his discount of the 16th is past the last day.
        QCOMPARE(report.Total.Discounts, 1730);
        QCOMPARE(report.Total.SessionsCancelled, 2);
    }

    void loweredUnits_data()
    {
        QTest::addColumn<QString>("details");
        QTest::addColumn<qint64>("units");
        QTest::newRow("goods") << QStringLiteral("Káva: 3 → 1") << qint64(2);
        // Windows-1250 has no arrow, so a log stored in it holds a question mark there, which must
        // be read the same way.
        QTest::newRow("arrow as Windows-1250 keeps it")
            << QStringLiteral("Káva: 3 ? 1") << qint64(2);
        // The units come from the numbers around the arrow, 12 - 2 = 10; the 0,5 in the name must
        // not be picked up.
        QTest::newRow("number in the name") << QStringLiteral("Cola 0,5 l: 12 → 2") << qint64(10);
        QTest::newRow("none") << QStringLiteral("Káva") << qint64(0);
        // A raised count gives zero and not -2, which would take units off the user's sum.
        QTest::newRow("raised") << QStringLiteral("Káva: 1 → 3") << qint64(0);
    }
    void loweredUnits()
    {
        QFETCH(QString, details);
        QFETCH(qint64, units);
        QCOMPARE(qint64(LoweredUnits(details)), units);
    }

    // The table in both forms, after the bills; a report without events.csv has none.
    void textAndPage()
    {
        // No bills at all, so the table has to come from the events alone.
        const TBillsReport bills = ReportBills({}, QDate(2026, 12, 14), QDate(2026, 12, 14));
        const TEventsReport events =
            Report(Fixture(), QDate(2026, 12, 14), QDate(2026, 12, 14), 1 << 20);
        const QString text = ReportText(bills, events);
        QVERIFY2(text.contains(QStringLiteral("Storna, slevy a snížení počtu po uživatelích")),
                 qPrintable(text));
        // In these patterns " +" means one or more spaces, not a plus sign, so the column widths
        // are free to change. The figures are sessions and their amount, bills and their amount,
        // discounts, then units lowered and their amount.
        QVERIFY2(text.contains(QRegularExpression(
                     QStringLiteral("\nJana +2 +55,75 +0 +0,00 +0,00 +0 +0,00\n"))),
                 qPrintable(text));
        QVERIFY2(text.contains(QRegularExpression(
                     QStringLiteral("\nCelkem +2 +55,75 +1 +120,00 +12,30 +0 +0,00\n"))),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Vynechané chybné řádky v events.csv: 1 (řádky 8)")));
        const QString page = QString::fromUtf8(ReportHtml(bills, events));
        // Same order of cells as in the text: no sessions, one bill of 120,00, discounts of 12,30.
        QVERIFY(page.contains(QStringLiteral("<td>Petr</td><td>0</td><td>0,00</td><td>1</td>"
                                             "<td>120,00</td><td>12,30</td>")));
        QVERIFY(!ReportText(bills).contains(QStringLiteral("Storna")));
    }

    // The foot carries the log's head as it was when the report was read from the files, so that
    // a printed day anchors the log; a log without one says so.
    void footCarriesTheHead()
    {
        QTemporaryDir dir;
        // This file is never created; the report has to come out without it.
        const QString bills = dir.filePath(QStringLiteral("bills.csv"));
        const QString events = dir.filePath(QStringLiteral("events.csv"));
        EventFixture log;
        log.add(QStringLiteral("2026-12-14T09:00:00"), QStringLiteral("Jana"),
                EventKind::SessionCancelled, QStringLiteral("PC 01"), QStringLiteral("2"),
                QStringLiteral("45,50"));
        log.add(QStringLiteral("2026-12-14T10:00:00"), QStringLiteral("Jana"), EventKind::Logoff);
        QVERIFY(WriteBytes(events, log.bytes));
        const QDate day(2026, 12, 14);
        const QString missing = QStringLiteral("Hlava logu událostí chybí.");
        // Read before the head exists, so the foot must say that it is missing.
        TBillsReportRead read = ReadBillsReport(bills, day, day, nullptr, events);
        QVERIFY(ReportText(read.report, read.events).endsWith(u'\n' + missing + u'\n'));

        QVERIFY(WriteEventHead(events, {2, log.check}).ok);
        // The report holds the head as it was at reading time, so it has to be read again to take
        // in the new one.
        read = ReadBillsReport(bills, day, day, nullptr, events);
        // The foot prints only the first 12 characters of the check, next to the number of lines.
        const QString foot = QStringLiteral("Hlava logu událostí: 2 řádků, kontrola %1.")
                                 .arg(QString::fromLatin1(log.check.left(12)));
        const QString text = ReportText(read.report, read.events);
        QVERIFY2(text.endsWith(u'\n' + foot + u'\n'), qPrintable(text));
        QVERIFY(QString::fromUtf8(ReportHtml(read.report, read.events))
                    .contains(QStringLiteral("<p>%1</p>").arg(foot)));
    }
};

QTEST_GUILESS_MAIN(TestEventsReport)
#include "tst_eventsreport.moc"
