/*
 * Feeds bills.csv text to ReportBills and checks the sums, the skipped lines and the texts made
 * from the report. Bill and At build records that BillLine turns into lines, while damaged or
 * older lines are written out by hand. The report built once from Fixture is shared by the tests
 * of tables, skipped lines and own takings, which only read it; the others build their own.
 * Amounts are added up in whole cents and kept apart by currency, and a malformed line is counted
 * instead of stopping the report.
 */
#include "core/report/billsreport.h"
#include "core/report/owntakings.h"
#include "core/report/reporthtml.h"
#include "core/report/reporttables.h"
#include "core/report/reporttext.h"
#include "core/settlement/billrecord.h"
#include "testsupport.h"

#include <QtTest>

namespace {

// Received equals the total, so the change is zero, and one VAT row covers the whole bill. The
// account number is the same in each bill, which the report accepts: it does not drop repeated
// numbers. The caller has to pass amounts that add up, since nothing is computed here.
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
    bill.VatRows = {{vatRate, total, vatBase, vat}};
    bill.Received = total;
    bill.Currency = QStringLiteral("Kč");
    return bill;
}

// Only the day and the hour vary; the month is December 2026 and the time ends in :05:09.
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
    // The 16th is well formed but after the last day of the report, so it is neither added up nor
    // counted as skipped.
    bills += BillLine(Bill(QStringLiteral("PC 01"), jana, 0, 0, 100, 0, 0, 100, 21, 17.36, 82.64),
                      At(16, 9));
    return bills;
}

// The result points into the report, so it is valid only as long as the report lives and is not
// changed. It is null if no bill has that currency.
const TCurrencyReport *Currency(const TBillsReport &report, const QString &name)
{
    for (const TCurrencyReport &currency : report.Currencies) {
        if (currency.Currency == name)
            return &currency;
    }
    return nullptr;
}

} // namespace

// Tests that use m_report must leave it as it is, because QtTest runs them on one object and a
// change would reach the later ones.
class TestBillsReport : public QObject
{
    Q_OBJECT

    TBillsReport m_report;

private Q_SLOTS:
    void initTestCase()
    {
        // Pinned before the report is built and before any expected text is compared, since those
        // texts have decimal commas.
        PinCzechRegionalSettings();
        // Both days are included: bills of the 14th and of the 15th are counted.
        m_report = ReportBills(Fixture(), QDate(2026, 12, 14), QDate(2026, 12, 15));
    }

    void totals_data()
    {
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QList<QStringList>>("rows");
        // For the 14th the goods are 69.90 + 37.20 + 30 = 137.10, the discounts of internet and
        // goods together 6 + 5 = 11, and the roundings 0.10 - 0.20 = -0.10. The row adds up as
        // well: 60 + 137.10 - 11 - 0.10 = 186.
        QTest::newRow("Kč per day")
            << "Kč"
            << "Po dnech"
            << QList<QStringList>{
                   {"2026-12-14", "3", "60,00", "137,10", "11,00", "-0,10", "186,00"},
                   {"2026-12-15", "1", "15,00", "0,00", "0,00", "0,00", "15,00"},
                   {"Celkem", "4", "75,00", "137,10", "11,00", "-0,10", "201,00"}};
        // The 14th has two rows because the rate changed within the day. At 19 % the bases are 100
        // + 31.09 and the taxes 19 + 5.91. They are sums of the amounts on the bills, not computed
        // again from the day's total.
        QTest::newRow("Kč VAT per day")
            << "Kč"
            << "Po dnech: DPH podle sazeb"
            << QList<QStringList>{{"2026-12-14", "19,00 %", "131,09", "24,91"},
                                  {"2026-12-14", "21,00 %", "24,79", "5,21"},
                                  {"2026-12-15", "21,00 %", "12,40", "2,60"},
                                  {"Celkem", "19,00 %", "131,09", "24,91"},
                                  {"Celkem", "21,00 %", "37,19", "7,81"}};
        // The same four bills grouped by user, so the closing row has to equal the one of the
        // table per day.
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
        // These amounts stand with decimal points in the file and are printed with commas. They
        // stay out of the Kč rows of the same day.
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
                // Leaves at the first table with that title, so the failure below is reached only
                // if none matches.
                return;
            }
        }
        QFAIL("no such table");
    }

    void malformedLinesAreSkippedAndCounted()
    {
        QCOMPARE(m_report.Currencies.size(), 2);
        // Kč comes before EUR, so the currencies are not in alphabetical order; in the file Kč is
        // the first to appear.
        QCOMPARE(m_report.Currencies.first().Currency, QStringLiteral("Kč"));
        QCOMPARE(m_report.Skipped, 3);
        QCOMPARE(m_report.FirstSkippedLines, (QList<int64_t>{5, 7, 9}));
        QCOMPARE(SkippedText(m_report),
                 QStringLiteral("Vynechané chybné řádky: 3 (řádky 5, 7, 9)"));
    }

    // Beyond the first ten, skipped lines are only counted.
    void skippedLineNumbers()
    {
        QByteArray bills = BillsHeader();
        bills += BillLine(
            Bill(QStringLiteral("PC 01"), QStringLiteral("Jana"), 0, 0, 1, 0, 0, 1, 21, 0.17, 0.83),
            At(14, 9));
        for (int i = 0; i < 12; ++i)
            bills += "x;" + QByteArray::number(i) + "\r\n";
        // An unclosed quote on the last line is one more skipped line, number 15. With the twelve
        // before it that makes 13, while the numbers kept stop at 12.
        bills += "\"unclosed;2026-12-14T09:00:00\r\n";
        const TBillsReport report = ReportBills(bills, QDate(2026, 12, 14), QDate(2026, 12, 14));
        QCOMPARE(report.Skipped, 13);
        QCOMPARE(report.FirstSkippedLines, (QList<int64_t>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
        // The ellipsis tells the reader that more lines were skipped than are listed.
        QVERIFY(SkippedText(report).endsWith(QStringLiteral("12, …)")));
        QCOMPARE(report.Currencies.size(), 1);
    }

    // A bill is one line: a quote that is not closed ends with its line, and a line far too long
    // for a bill is counted unread, so that the damage costs only its own lines.
    void damagedLineHidesNothing_data()
    {
        QTest::addColumn<QByteArray>("damage");
        QTest::addColumn<QList<int64_t>>("skipped");
        QTest::newRow("a stray quote") << QByteArray("\"\r\n") << QList<int64_t>{2};
        // If the open quote ran on over the line end, it would swallow the good bills after it.
        QTest::newRow("a quote opening the user")
            << QByteArray("#2612140001;2026-12-14T09:00:00;PC 01;\"Jana;0;0,00;0,00;1,00;0,00;"
                          "0,00;1,00;21,00;0,17;0,83;1,00;0,00;K\xe8\r\n")
            << QList<int64_t>{2};
        // The name brings its own line break into the file, so one bill becomes two lines and
        // neither half is complete.
        QTest::newRow("a name over two lines")
            << BillLine(Bill(QStringLiteral("PC 01"), QStringLiteral("Jana\r\nNová"), 0, 0, 1, 0, 0,
                             1, 21, 0.17, 0.83),
                        At(14, 9))
            << QList<int64_t>{2, 3};
        // One byte over the limit, and made of quotes, so that reading them as quoting would go
        // wrong too.
        QTest::newRow("a line far too long") << QByteArray(MaxBillLineBytes + 1, '"') + "\r\n"
                                             << QList<int64_t>{2};
        QTest::newRow("carriage returns without line feeds")
            << QByteArray(3 * MaxBillLineBytes, '\r') + "\n"
            << QList<int64_t>{2};
    }
    void damagedLineHidesNothing()
    {
        QFETCH(QByteArray, damage);
        QFETCH(QList<int64_t>, skipped);
        const QByteArray bill = BillLine(
            Bill(QStringLiteral("PC 01"), QStringLiteral("Jana"), 0, 0, 1, 0, 0, 1, 21, 0.17, 0.83),
            At(14, 9));
        const QByteArray bills = BillsHeader() + damage + bill.repeated(1000);
        const TBillsReport report = ReportBills(bills, QDate(2026, 12, 14), QDate(2026, 12, 14));
        QCOMPARE(report.FirstSkippedLines, skipped);
        QCOMPARE(report.Skipped, skipped.size());
        QCOMPARE(report.Currencies.size(), 1);
        QCOMPARE(report.Currencies.first().Total.Bills, 1000);
        // In cents: 1000 bills of 1.00 each.
        QCOMPARE(report.Currencies.first().Total.Total, 100000);
    }

    // Read in pieces cut anywhere (through a CR LF, a quoted name, a line too long), the file
    // gives the report that it gives whole; its last line needs no line end.
    void piecesGiveTheWholeReport()
    {
        QByteArray bills = Fixture();
        // Longer than any piece below, so it has to be recognised as too long across several calls
        // of Add.
        bills += QByteArray(MaxBillLineBytes + 10, 'x') + "\r\n";
        bills += "\"unclosed\r\n";
        // The name is guarded, quoted and has doubled quotes, so small pieces cut between the two
        // quotes of a pair. Chopping two bytes takes off the CR LF, which leaves Finish to count
        // the last bill.
        bills += BillLine(Bill(QStringLiteral("PC 01"), QStringLiteral("=Nová; \"host\""), 0, 0, 3,
                               0, 0, 3, 21, 0.52, 2.48),
                          At(15, 9))
                     .chopped(2);
        const QDate from(2026, 12, 14);
        const QDate to(2026, 12, 15);
        const TBillsReport whole = ReportBills(bills, from, to);
        // Three skipped lines from the fixture and the two added above; the bills in Kč are the
        // fixture's four and the last one.
        QCOMPARE(whole.Skipped, 5);
        QCOMPARE(whole.Currencies.first().Total.Bills, 5);
        // Pieces of one byte cut at each possible place. The largest is just under the line limit,
        // so one piece can hold many lines and the long line still spans two. The casts give the
        // list a single element type.
        for (const qsizetype piece : {qsizetype(1), qsizetype(2), qsizetype(3), qsizetype(7),
                                      qsizetype(130), MaxBillLineBytes - 1}) {
            TBillsReportBuilder builder(from, to);
            // The last piece may be shorter, and min keeps the builder from reading past the end
            // of the array.
            for (qsizetype at = 0; at < bills.size(); at += piece)
                QVERIFY(builder.Add(bills.constData() + at, std::min(piece, bills.size() - at)));
            QCOMPARE(ReportText(builder.Finish()), ReportText(whole));
        }
    }

    // The names are shown as given, not as guarded from spreadsheets; a line written before the
    // guard counts for the same user.
    void guardedNamesAreShownAsGiven()
    {
        TBillRecord guarded = Bill(QStringLiteral("PC 01"), QStringLiteral("=Jana"), 0, 0, 1, 0, 0,
                                   1, 21, 0.17, 0.83);
        guarded.Currency = QStringLiteral("-Kč");
        // Keeps the guarded currency as well, so all three bills fall under one currency.
        TBillRecord apostrophe = guarded;
        apostrophe.User = QStringLiteral("'@x");
        // In the first two lines BillLine adds the guard: =Jana is stored as '=Jana and '@x as
        // ''@x. The third line has =Jana and the currency bare. After reading, the first and the
        // third are the same user with two bills.
        const QByteArray lines =
            BillsHeader() + BillLine(guarded, At(14, 9)) + BillLine(apostrophe, At(14, 10)) +
            "#2612140003;2026-12-14T11:00:00;PC 01;=Jana;0;0,00;0,00;1,00;0,00;"
            "0,00;1,00;21,00;0,17;0,83;1,00;0,00;-K\xe8\r\n";
        const TBillsReport report = ReportBills(lines, QDate(2026, 12, 14), QDate(2026, 12, 14));
        QCOMPARE(report.Skipped, 0);
        QCOMPARE(report.Currencies.size(), 1);
        QCOMPARE(report.Currencies.first().Currency, QStringLiteral("-Kč"));
        QMap<QString, int64_t> bills;
        for (const auto &[user, totals] : report.Currencies.first().Users)
            bills[user] = totals.Bills;
        QCOMPARE(bills, (QMap<QString, int64_t>{{QStringLiteral("'@x"), 1},
                                                {QStringLiteral("=Jana"), 2}}));
    }

    // A report holds at most so many currencies, users and VAT rates: one more refuses it.
    void limits_data()
    {
        QTest::addColumn<QString>("varied");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("refused");
        // Each limit is tried with exactly that many different values and with one more, so an
        // error by one fails on one side or the other.
        QTest::newRow("currencies at the limit") << "currency" << MaxReportCurrencies << "";
        QTest::newRow("one currency more")
            << "currency" << MaxReportCurrencies + 1 << "účty jsou ve více než 100 měnách";
        QTest::newRow("users at the limit") << "user" << MaxReportUsers << "";
        QTest::newRow("one user more")
            << "user" << MaxReportUsers + 1 << "účty uvádějí víc než 10000 uživatelů";
        QTest::newRow("VAT rates at the limit") << "rate" << MaxReportVatRates << "";
        QTest::newRow("one VAT rate more")
            << "rate" << MaxReportVatRates + 1 << "účty mají víc než 100 sazeb DPH";
    }
    void limits()
    {
        QFETCH(QString, varied);
        QFETCH(int, count);
        QFETCH(QString, refused);
        QByteArray bills = BillsHeader();
        for (int i = 0; i < count; ++i) {
            TBillRecord bill = Bill(QStringLiteral("PC 01"), QStringLiteral("Jana"), 0, 0, 1, 0, 0,
                                    1, 21, 0.17, 0.83);
            // For the rates only the VAT row changes, while the bill's single VAT rate stays at
            // 21. Where a line has VAT rows, the report therefore has to take its rates from them.
            // The values 0.00, 0.01, 0.02 and so on stay distinct with two decimals.
            if (varied == u"currency")
                bill.Currency = QString::number(i);
            else if (varied == u"user")
                bill.User = QString::number(i);
            else
                bill.VatRows.front().Rate = i / 100.0;
            bills += BillLine(bill, At(14, 9));
        }
        const TBillsReport report = ReportBills(bills, QDate(2026, 12, 14), QDate(2026, 12, 14));
        QCOMPARE(report.Refused, refused);
        if (refused.isEmpty()) {
            qsizetype found = varied == u"currency" ? report.Currencies.size()
                              : varied == u"user"
                                  ? report.Currencies.first().Users.size()
                                  : report.Currencies.first().Total.VatByRate.size();
            QCOMPARE(found, count);
        } else {
            // A refused report has no currencies at all, so no partial sums can be taken for the
            // whole.
            QVERIFY(report.Currencies.isEmpty());
        }
    }

    void cents_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("parses");
        QTest::addColumn<qint64>("cents");
        QTest::newRow("comma") << QByteArray("119,00") << true << qint64(11900);
        QTest::newRow("point") << QByteArray("119.05") << true << qint64(11905);
        // The whole part is zero and has no sign of its own, so the minus must be kept separately.
        QTest::newRow("negative") << QByteArray("-0,20") << true << qint64(-20);
        // A single decimal means tenths: 5,5 is 550 cents, not 505.
        QTest::newRow("one decimal") << QByteArray("5,5") << true << qint64(550);
        // Nine digits before the separator are the most accepted. The result in cents no longer
        // fits in 32 bits.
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
        // After a failed parse the value is not checked, so callers should not rely on it.
        if (parses)
            QTEST(qint64(cents), "cents");
    }

    void textIsAlignedAndPrintable()
    {
        QByteArray bills = BillsHeader();
        // The name has an escape sequence that clears a terminal's screen. The report prints its
        // control character as a question mark and keeps the rest.
        bills += BillLine(Bill(QStringLiteral("PC 01"), QStringLiteral("Jo\x1b[2J"), 0, 0, 1234.5,
                               0, 0, 1234.5, 21, 214.25, 1020.25),
                          At(14, 9));
        const QString text =
            ReportText(ReportBills(bills, QDate(2026, 12, 14), QDate(2026, 12, 14)));
        QVERIFY(!text.contains(QChar(0x1b)));
        // Columns are as wide as their longest cell, heading included: 0,00 is padded to the
        // twelve characters of Zaokrouhlení. The amount 1234,50 has no thousands separator.
        QVERIFY2(text.contains(QStringLiteral("Den         Účtů  Internet    Zboží  Slevy  "
                                              "Zaokrouhlení   Celkem\n"
                                              "2026-12-14     1      0,00  1234,50   0,00  "
                                              "        0,00  1234,50\n")),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Jo?[2J")));
    }

    // A cashier's own bills in every currency, nobody else's; a name only similar is another.
    void ownTakings()
    {
        // The text names the 15th, the report's last day, but sums the whole report: Jana's two
        // bills in Kč, 119 + 30 = 149, are both of the 14th. A caller who wants one day's takings
        // has to pass a report of that day alone.
        QCOMPARE(OwnTakingsText(m_report, QStringLiteral("Jana")),
                 QStringLiteral("Tržba uživatele Jana dnes (15.12.2026):\n"
                                "Účtů: 2, celkem 149,00 Kč\nÚčtů: 1, celkem 2,00 EUR"));
        QCOMPARE(OwnTakingsText(m_report, QStringLiteral("Petr")),
                 QStringLiteral("Tržba uživatele Petr dnes (15.12.2026):\n"
                                "Účtů: 2, celkem 52,00 Kč"));
        // Names are compared with their case, and a user without bills gets a sentence instead of
        // a zero sum.
        QCOMPARE(OwnTakingsText(m_report, QStringLiteral("jana")),
                 QStringLiteral("jana dnes nevyúčtoval(a) žádný účet."));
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
        // The name comes from the file, so its angle brackets must reach the page as entities and
        // not as a tag.
        QVERIFY(page.contains(QStringLiteral("&lt;script&gt;alert(1)&lt;/script&gt;")));
        QVERIFY(!page.contains(QStringLiteral("<script")));
        // With none of these in the page, it refers to no outside script, picture or style and can
        // be opened offline.
        QVERIFY(!page.contains(QStringLiteral("http")));
        QVERIFY(!page.contains(QStringLiteral("src=")));
        QVERIFY(!page.contains(QStringLiteral("url(")));
        // Widths are in proportion to the largest total: 10,00 gets 400 and 5,00 gets half of it.
        QVERIFY(page.contains(QStringLiteral("width=\"400\"")));
        QVERIFY(page.contains(QStringLiteral("width=\"200\"")));
    }
};

// As the report is only text and HTML bytes, a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestBillsReport)
#include "tst_billsreport.moc"
