/*
 * Checks how one settled bill becomes text, in bills.csv byte for byte and in the two journals.
 * Some tests send an input through ComputeSettlement and MakeBillRecord and pass the record on to
 * BillLine, WriteJournals or TJournalEntry. The quoting tests fill a TBillRecord by hand or call
 * CsvTextField alone, so no computed amount can disturb them. Time comes from the fixed At,
 * through a clock callback where files are written, and those files go to a temporary folder of
 * the test's own.
 */
#include "billfixture.h"
#include "core/settlement/billrecord.h"
#include "core/settlement/journals.h"
#include "core/settlement/settlementtexts.h"
#include "core/stations/tariff.h"
#include "platform/core/cp1250.h"
#include "testsupport.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

using BillFixture::At;
using BillFixture::stationBill;

// HasInternet and InetTime keep their defaults, so the seconds and the internet columns come out
// as zero. The goods are 3 × 12.40 = 37.20, settled as 37 with a rounding of -0.20, which leaves
// 13 to return from 50.
TSettlementInput directSale()
{
    TSettlementInput input;
    input.Counts = {3};
    input.Prices = {12.40};
    input.Received = 50;
    return input;
}

} // namespace

// No test changes m_settings, so the expected amounts and VAT rate rest on the defaults of
// TSettings.
class TestBillRecord : public QObject
{
    Q_OBJECT

    TSettings m_settings;

private Q_SLOTS:
    // QtTest calls this before the first test and its data function. The expected lines need the
    // decimal comma, whatever the machine's own locale is.
    void initTestCase() { PinCzechRegionalSettings(); }

    void lines_data()
    {
        QTest::addColumn<TSettlementInput>("input");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QByteArray>("line");
        // The goods are 2 × 25.50 + 18.90 = 69.90, and 60 - 6 + 69.90 - 5 = 118.90 is rounded by
        // 0.10 to 119. At 19 % that splits into 100 and 19, and 200 received leaves 81. The last
        // filled field repeats the VAT as rate:base:tax.
        QTest::newRow("station") << stationBill() << "PC 03"
                                 << QByteArray("#2612140042;2026-12-14T14:05:09;PC 03;Jana;2820;"
                                               "60,00;6,00;69,90;5,00;0,10;119,00;19,00;19,00;"
                                               "100,00;200,00;81,00;K\xe8;hotov\xec;;"
                                               "19,00:100,00:19,00;\r\n");
        QTest::newRow("direct sale")
            << directSale() << "přímý prodej"
            << QByteArray("#2612140042;2026-12-14T14:05:09;p\xf8\xedm\xfd prodej;Jana;0;0,00;"
                          "0,00;37,20;0,00;-0,20;37,00;19,00;5,91;31,09;50,00;13,00;K\xe8;"
                          "hotov\xec;;19,00:31,09:5,91;\r\n");
    }
    void lines()
    {
        QFETCH(TSettlementInput, input);
        QFETCH(QString, account);
        const TSettlementTotals totals = ComputeSettlement(input, m_settings);
        const TBillRecord bill = MakeBillRecord(QStringLiteral("2612140042"), account,
                                                QStringLiteral("Jana"), input, totals, m_settings);
        QTEST(BillLine(bill, At), "line");
    }

    // A semicolon would split the field and a bare quote would end it early, so the name is
    // wrapped in quotes and its inner quotes are doubled.
    void userNameWithSeparatorIsQuoted()
    {
        TBillRecord bill;
        bill.AccountNo = QStringLiteral("1");
        bill.User = QStringLiteral("Nový; \"host\"");
        QVERIFY(BillLine(bill, At).contains(";\"Nov\xfd; \"\"host\"\"\";"));
    }

    // Text a spreadsheet would run gets an apostrophe and quotes; the readers take it off again,
    // also from names that begin with apostrophes of their own.
    void textFieldsAreGuarded_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::newRow("formula") << "=1+1"
                                 << "\"'=1+1\"";
        QTest::newRow("plus") << "+420 123"
                              << "\"'+420 123\"";
        QTest::newRow("minus") << "-Jana"
                               << "\"'-Jana\"";
        QTest::newRow("at") << "@SUM(A1)"
                            << "\"'@SUM(A1)\"";
        QTest::newRow("quotes inside") << "=\"x\";"
                                       << "\"'=\"\"x\"\";\"";
        // The guard is added even where an apostrophe already stands before the sign. Otherwise
        // the reader would take off the user's own: '=x is written as ''=x and loses one on
        // reading.
        QTest::newRow("guarded already") << "'=x"
                                         << "\"''=x\"";
        QTest::newRow("apostrophes, then a formula") << "''-1"
                                                     << "\"'''-1\"";
        // With no formula sign behind the apostrophes nothing is added, and the reader must take
        // nothing off.
        QTest::newRow("apostrophe alone") << "'x"
                                          << "'x";
        QTest::newRow("sign inside") << "Jana-Nová"
                                     << "Jana-Nová";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("apostrophes only") << "''"
                                          << "''";
    }
    void textFieldsAreGuarded()
    {
        QFETCH(QString, text);
        QFETCH(QString, field);
        QCOMPARE(CsvTextField(text), field);
        // Undoes only the CSV quoting, as a CSV reader would, so that UnguardedText gets the field
        // with its guard still on.
        QString unquoted = field;
        if (unquoted.startsWith(u'"'))
            unquoted =
                unquoted.mid(1).chopped(1).replace(QStringLiteral("\"\""), QStringLiteral("\""));
        QCOMPARE(UnguardedText(unquoted), text);
        // The view does not own its characters, so bytes has to outlive the comparison below.
        const QByteArray bytes = unquoted.toUtf8();
        const std::string_view unguarded =
            UnguardedText(std::string_view(bytes.constData(), size_t(bytes.size())));
        QCOMPARE(QByteArray(unguarded.data(), qsizetype(unguarded.size())), text.toUtf8());
    }

    // The place, the user and the currency are text; the amounts, negative ones too, are not.
    void billLineGuardsTextOnly()
    {
        TBillRecord bill;
        bill.AccountNo = QStringLiteral("1");
        bill.Account = QStringLiteral("@PC");
        bill.User = QStringLiteral("=HYPERLINK(\"x\")");
        bill.Rounding = -0.2;
        bill.Currency = QStringLiteral("-");
        // The members are rate, total, base and tax, of which the line prints all but the total.
        bill.VatRows = {{0, 0, 0, 0}};
        QCOMPARE(
            BillLine(bill, At),
            QByteArray("#1;2026-12-14T14:05:09;\"'@PC\";\"'=HYPERLINK(\"\"x\"\")\";0;0,00;0,00;"
                       "0,00;0,00;-0,20;0,00;0,00;0,00;0,00;0,00;0,00;\"'-\";hotov\xec;;"
                       "0,00:0,00:0,00;\r\n"));
    }

    // log.txt prints the span as the station counted it, milliseconds and all, not the whole
    // seconds of bills.csv, and the goods amount as computed, not rebuilt from sum and discount.
    void journalsPrintTheRecordAsComputed()
    {
        QTemporaryDir dir;
        TSettlementInput input = stationBill();
        // 25 hours and 0.6 s: longer than a day and not a whole number of seconds, so a span cut
        // to seconds would show.
        input.InetTime = (25 * 3600 + 0.6) / 86400.0;
        input.GoodsDiscount = 7;
        input.GoodsDiscountKind = dkPercent;
        const TSettlementTotals totals = ComputeSettlement(input, m_settings);
        const TBillRecord bill = MakeBillRecord(QStringLiteral("1"), QStringLiteral("PC 03"),
                                                QStringLiteral("Jana"), input, totals, m_settings);
        QCOMPARE(bill.InetTime, input.InetTime);
        QCOMPARE(bill.GoodsAmount, totals.GoodsAmount);
        QVERIFY(WriteJournals(bill, m_settings, dir.path(), [] { return At; }).ok);
        const QString text = FromCp1250(ReadBytes(dir.filePath(JournalTextFile)));
        QVERIFY2(text.contains(QStringLiteral("Internet ") + FormatSpan(input.InetTime) +
                               QStringLiteral(" => cena: ") +
                               MoneyText(InternetPrice(input.InetTime, m_settings), m_settings)),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Cena zboží: ") +
                               MoneyText(totals.GoodsAmount, m_settings)),
                 qPrintable(text));
        // WriteJournals leaves bills.csv alone; TJournalEntry, tested below, writes it too.
        QVERIFY(!QFile::exists(dir.filePath(BillsFile)));
    }

    // bills.csv follows the journals' rules: a header when created, each sale once, the time of
    // the first attempt, a retry only where the entry is missing.
    void writtenBesideTheJournals()
    {
        QTemporaryDir dir;
        // A folder under the file's name makes the first attempt fail at bills.csv.
        QVERIFY(QDir(dir.path()).mkdir(BillsFile));
        const TSettlementInput input = stationBill();
        const TSettlementTotals totals = ComputeSettlement(input, m_settings);
        int calls = 0;
        // The clock moves on a minute with each call, so a retry that asked for the time again
        // could not print 14:05:09 below.
        TJournalEntry entry(MakeBillRecord(QStringLiteral("2612140042"), QStringLiteral("PC 03"),
                                           QStringLiteral("Jana"), input, totals, m_settings),
                            m_settings, dir.path(), [&] { return At.addSecs(60 * calls++); });
        const FileResult failed = entry.Write();
        QVERIFY(!failed.ok);
        QVERIFY(failed.error.contains(BillsFile));
        QVERIFY(QDir(dir.path()).rmdir(BillsFile));
        QVERIFY(entry.Write().ok);
        QVERIFY(entry.Written());

        const QByteArray bills = ReadBytes(dir.filePath(BillsFile));
        QVERIFY(bills.startsWith(BillsHeader()));
        // One line end for the header and one for the bill, so the retry added no second copy. The
        // journals are counted the same way below.
        QCOMPARE(bills.count("\r\n"), 2);
        QVERIFY(bills.contains(";2026-12-14T14:05:09;"));
        QCOMPARE(ReadBytes(dir.filePath(JournalCsvFile)).count("\r\n"), 2);
        QCOMPARE(ReadBytes(dir.filePath(JournalTextFile)).count("Vystavil"), 1);
    }
};

// Starts a QCoreApplication without QtGui, so no display is needed.
QTEST_GUILESS_MAIN(TestBillRecord)
#include "tst_billrecord.moc"
