#include "core/report/billsreport.h"
#include "core/report/reporthtml.h"
#include "core/report/reporttables.h"
#include "core/report/reporttext.h"
#include "core/settlement/billrecord.h"
#include "testsupport.h"

#include <QtTest>

namespace {

TBillRecord Bill(const QString &account, const QString &user, double inetTariff,
                 double inetDiscount, double goods, double goodsDiscount, double rounding,
                 double total, double vatRate, double vat, double vatBase)
{
    TBillRecord bill;
    bill.AccountNo = QStringLiteral("2612140001");
    bill.Account = account;
    bill.User = user;
    bill.InetTariff = inetTariff;
    bill.InetDiscount = inetDiscount;
    bill.GoodsSum = goods;
    bill.GoodsDiscount = goodsDiscount;
    bill.Rounding = rounding;
    bill.Total = total;
    bill.VatRate = vatRate;
    bill.Vat = vat;
    bill.VatBase = vatBase;
    bill.Received = total;
    bill.Currency = QStringLiteral("Kč");
    return bill;
}

QDateTime At(int day, int hour)
{
    return QDateTime(QDate(2026, 12, day), QTime(hour, 5, 9));
}

// Two days in Kč by two users at 19 % and 21 % (the rate changed at noon), a bill in EUR written
// with decimal points, one on a day outside the report and three malformed lines (5, 7, 9).
QByteArray Fixture()
{
    const QString jana = QStringLiteral("Jana");
    const QString petr = QStringLiteral("Petr");
    QByteArray bills = BillsHeader();
    bills += BillLine(Bill(QStringLiteral("PC 01"), jana, 60, 6, 69.90, 5, 0.10, 119, 19, 19, 100),
                      At(14, 9));
    bills += BillLine(
        Bill(QStringLiteral("přímý prodej"), petr, 0, 0, 37.20, 0, -0.20, 37, 19, 5.91, 31.09),
        At(14, 10));
    bills += BillLine(Bill(QStringLiteral("PC 02"), jana, 0, 0, 30, 0, 0, 30, 21, 5.21, 24.79),
                      At(14, 13));
    bills += "#2612140004;2026-12-14T14:00:00;PC 01;Jana;0;0,00\r\n";
    bills += BillLine(Bill(QStringLiteral("PC 03"), petr, 15, 0, 0, 0, 0, 15, 21, 2.60, 12.40),
                      At(15, 9));
    bills += "#2612150002;2026-12-15T25:00:00;PC 01;Jana;0;0,00;0,00;1,00;0,00;0,00;1,00;21,00;"
             "0,17;0,83;1,00;0,00;K\xe8\r\n";
    bills += "#2612150003;2026-12-15T11:00:00;PC 04;Jana;60;2.00;0.00;0.00;0.00;0.00;2.00;21.00;"
             "0.35;1.65;5.00;3.00;EUR\r\n";
    bills += "#2612150004;2026-12-15T12:00:00;PC 01;Jana;0;0,00;0,00;1,0,0;0,00;0,00;1,00;21,00;"
             "0,17;0,83;1,00;0,00;K\xe8\r\n";
    bills += BillLine(Bill(QStringLiteral("PC 01"), jana, 0, 0, 100, 0, 0, 100, 21, 17.36, 82.64),
                      At(16, 9));
    return bills;
}

const TCurrencyReport *Currency(const TBillsReport &report, const QString &name)
{
    for (const TCurrencyReport &currency : report.Currencies) {
        if (currency.Currency == name)
            return &currency;
    }
    return nullptr;
}

} // namespace

class TestBillsReport : public QObject
{
    Q_OBJECT

    TBillsReport m_report;

private Q_SLOTS:
    void initTestCase()
    {
        PinCzechRegionalSettings();
        m_report = ReportBills(Fixture(), QDate(2026, 12, 14), QDate(2026, 12, 15));
    }

    void totals_data()
    {
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::newRow("Kč per day")
            << "Kč"
            << "Po dnech"
            << QList<QStringList>{
                   {"2026-12-14", "3", "60,00", "137,10", "11,00", "-0,10", "186,00"},
                   {"2026-12-15", "1", "15,00", "0,00", "0,00", "0,00", "15,00"},
                   {"Celkem", "4", "75,00", "137,10", "11,00", "-0,10", "201,00"}};
        QTest::newRow("Kč VAT per day")
            << "Kč"
            << "Po dnech: DPH podle sazeb"
            << QList<QStringList>{{"2026-12-14", "19,00 %", "131,09", "24,91"},
                                  {"2026-12-14", "21,00 %", "24,79", "5,21"},
                                  {"2026-12-15", "21,00 %", "12,40", "2,60"},
                                  {"Celkem", "19,00 %", "131,09", "24,91"},
                                  {"Celkem", "21,00 %", "37,19", "7,81"}};
        QTest::newRow("Kč per user")
            << "Kč"
            << "Po uživatelích"
            << QList<QStringList>{{"Jana", "2", "60,00", "99,90", "11,00", "0,10", "149,00"},
                                  {"Petr", "2", "15,00", "37,20", "0,00", "-0,20", "52,00"},
                                  {"Celkem", "4", "75,00", "137,10", "11,00", "-0,10", "201,00"}};
        QTest::newRow("Kč VAT per user")
            << "Kč"
            << "Po uživatelích: DPH podle sazeb"
            << QList<QStringList>{{"Jana", "19,00 %", "100,00", "19,00"},
                                  {"Jana", "21,00 %", "24,79", "5,21"},
                                  {"Petr", "19,00 %", "31,09", "5,91"},
                                  {"Petr", "21,00 %", "12,40", "2,60"},
                                  {"Celkem", "19,00 %", "131,09", "24,91"},
                                  {"Celkem", "21,00 %", "37,19", "7,81"}};
        QTest::newRow("EUR on its own")
            << "EUR"
            << "Po dnech"
            << QList<QStringList>{{"2026-12-15", "1", "2,00", "0,00", "0,00", "0,00", "2,00"},
                                  {"Celkem", "1", "2,00", "0,00", "0,00", "0,00", "2,00"}};
        QTest::newRow("EUR VAT per user")
            << "EUR"
            << "Po uživatelích: DPH podle sazeb"
            << QList<QStringList>{{"Jana", "21,00 %", "1,65", "0,35"},
                                  {"Celkem", "21,00 %", "1,65", "0,35"}};
    }
    void totals()
    {
        QFETCH(QString, currency);
        QFETCH(QString, table);
        const TCurrencyReport *found = Currency(m_report, currency);
        QVERIFY(found);
        for (const TReportTable &candidate : CurrencyTables(*found)) {
            if (candidate.Title == table) {
                QTEST(candidate.Rows, "rows");
                return;
            }
        }
        QFAIL("no such table");
    }

    void malformedLinesAreSkippedAndCounted()
    {
        QCOMPARE(m_report.Currencies.size(), 2);
        QCOMPARE(m_report.Currencies.first().Currency, QStringLiteral("Kč"));
        QCOMPARE(m_report.Skipped, 3);
        QCOMPARE(m_report.FirstSkippedLines, (QList<int64_t>{5, 7, 9}));
        QCOMPARE(SkippedText(m_report),
                 QStringLiteral("Vynechané chybné řádky: 3 (řádky 5, 7, 9)"));
    }

    // A quoted name may hold a line break, so line numbers count the file's lines; beyond the
    // first ten, the lines are only counted.
    void skippedLineNumbers()
    {
        QByteArray bills = BillsHeader();
        bills += BillLine(Bill(QStringLiteral("PC 01"), QStringLiteral("Jana\r\nNová"), 0, 0, 1, 0,
                               0, 1, 21, 0.17, 0.83),
                          At(14, 9));
        for (int i = 0; i < 12; ++i)
            bills += "x;" + QByteArray::number(i) + "\r\n";
        bills += "\"unclosed;2026-12-14T09:00:00\r\n";
        const TBillsReport report = ReportBills(bills, QDate(2026, 12, 14), QDate(2026, 12, 14));
        QCOMPARE(report.Skipped, 13);
        QCOMPARE(report.FirstSkippedLines, (QList<int64_t>{4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
        QVERIFY(SkippedText(report).endsWith(QStringLiteral("13, …)")));
        QCOMPARE(report.Currencies.size(), 1);
        QCOMPARE(report.Currencies.first().Users.first().first, QStringLiteral("Jana\r\nNová"));
    }

    void cents_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("parses");
        QTest::addColumn<qint64>("cents");
        QTest::newRow("comma") << QByteArray("119,00") << true << qint64(11900);
        QTest::newRow("point") << QByteArray("119.05") << true << qint64(11905);
        QTest::newRow("negative") << QByteArray("-0,20") << true << qint64(-20);
        QTest::newRow("one decimal") << QByteArray("5,5") << true << qint64(550);
        QTest::newRow("whole") << QByteArray("999999999") << true << qint64(99999999900);
        QTest::newRow("ten digits") << QByteArray("1000000000") << false << qint64(0);
        QTest::newRow("three decimals") << QByteArray("1,234") << false << qint64(0);
        QTest::newRow("thousands") << QByteArray("1 000,00") << false << qint64(0);
        QTest::newRow("currency") << QByteArray("12,00 Kč") << false << qint64(0);
        QTest::newRow("empty") << QByteArray() << false << qint64(0);
        QTest::newRow("sign only") << QByteArray("-") << false << qint64(0);
        QTest::newRow("no whole part") << QByteArray(",50") << false << qint64(0);
        QTest::newRow("separator only") << QByteArray("12,") << false << qint64(0);
    }
    void cents()
    {
        QFETCH(QByteArray, text);
        TCents cents = 0;
        const bool parses = ParseCents(text.constBegin(), text.constEnd(), cents);
        QTEST(parses, "parses");
        if (parses)
            QTEST(qint64(cents), "cents");
    }

    void textIsAlignedAndPrintable()
    {
        QByteArray bills = BillsHeader();
        bills += BillLine(Bill(QStringLiteral("PC 01"), QStringLiteral("Jo\x1b[2J"), 0, 0, 1234.5,
                               0, 0, 1234.5, 21, 214.25, 1020.25),
                          At(14, 9));
        const QString text =
            ReportText(ReportBills(bills, QDate(2026, 12, 14), QDate(2026, 12, 14)));
        QVERIFY(!text.contains(QChar(0x1b)));
        QVERIFY2(text.contains(QStringLiteral("Den         Účtů  Internet    Zboží  Slevy  "
                                              "Zaokrouhlení   Celkem\n"
                                              "2026-12-14     1      0,00  1234,50   0,00  "
                                              "        0,00  1234,50\n")),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Jo?[2J")));
    }

    void pageEscapesTheFileAndFetchesNothing()
    {
        QByteArray bills = BillsHeader();
        bills += BillLine(Bill(QStringLiteral("PC 01"), QStringLiteral("<script>alert(1)</script>"),
                               0, 0, 10, 0, 0, 10, 21, 1.74, 8.26),
                          At(14, 9));
        bills += BillLine(
            Bill(QStringLiteral("PC 01"), QStringLiteral("Jana"), 0, 0, 5, 0, 0, 5, 21, 0.87, 4.13),
            At(15, 9));
        const QString page = QString::fromUtf8(
            ReportHtml(ReportBills(bills, QDate(2026, 12, 14), QDate(2026, 12, 15))));
        QVERIFY(page.contains(QStringLiteral("&lt;script&gt;alert(1)&lt;/script&gt;")));
        QVERIFY(!page.contains(QStringLiteral("<script")));
        QVERIFY(!page.contains(QStringLiteral("http")));
        QVERIFY(!page.contains(QStringLiteral("src=")));
        QVERIFY(!page.contains(QStringLiteral("url(")));
        QVERIFY(page.contains(QStringLiteral("style=\"width:100.0%\"")));
        QVERIFY(page.contains(QStringLiteral("style=\"width:50.0%\"")));
    }
};

QTEST_GUILESS_MAIN(TestBillsReport)
#include "tst_billsreport.moc"
