/*
 * Sells, refunds and reports station bills through real journal files in one temporary directory,
 * then reads the written lines back. `settle` writes a sale and returns its document number for
 * `FindBillToRefund`; the lookup goes on to `RefundEntry`, whose `Write` adds the negated line
 * that later lookups and `ReportBills` read. The cases share the directory and its number counter,
 * so they depend on running in declaration order. A fixed `now` keeps the bills' ages and the
 * reported day the same on every run. The last case works on bytes in memory instead.
 */
#include "billfixture.h"
#include "core/report/billsreport.h"
#include "core/report/reporttables.h"
#include "core/settlement/documentnumbers.h"
#include "core/settlement/refund.h"
#include "core/settlement/settlementevents.h"
#include "platform/core/cp1250.h"
#include "testsupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// A refund books the original's amounts negated, under a number of its own, once; the day report
// nets it per method and per cashier.
class TestRefund : public QObject
{
    Q_OBJECT

    TSettings settings;
    QTemporaryDir dir;
    QDateTime now = QDateTime(QDate(2027, 1, 20), QTime(10, 0, 0));

    QString bills() const { return QDir(dir.path()).filePath(BillsFile); }

    // The station bill at 21 % and 12 %, paid as `payment`, settled `daysAgo` before now.
    QString settle(TPayment payment, int daysAgo, TDocumentNumbers &numbers)
    {
        TSettlementInput input = BillFixture::stationBill();
        input.Rates = {12, 21, 12};
        input.Payment = payment;
        const TSettlementTotals totals = ComputeSettlement(input, settings);
        const QDateTime when = now.addDays(-daysAgo);
        // The clock is a lambda holding its own copy of `when`, so the entry is dated in the past
        // rather than at the time of the run.
        TJournalEntry entry(
            MakeBillRecord(u"2701020001"_s, u"PC 03"_s, u"Jana"_s, input, totals, settings),
            settings, dir.path(), [when] { return when; }, TJournalSet::LogsAndBills, &numbers);
        // A failed write gives an empty number, which the first case catches when it compares with
        // 2027-000001.
        if (!entry.Write().ok)
            return {};
        return entry.Bill().Doklad;
    }

    QList<QByteArray> lastLine(const QString &file) const
    {
        // Trimming drops the final line break; without it `last()` would be the empty piece after
        // the last '\n' instead of the newest record.
        return ReadBytes(QDir(dir.path()).filePath(file)).trimmed().split('\n').last().split(';');
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The expected texts carry a decimal comma, so the regional format is fixed before the
        // cases run.
        PinCzechRegionalSettings();
        settings.DPH = 21.0;
        settings.DphPodlePolozek = true;
        settings.DphSazby = {21.0, 12.0};
        settings.DphInternet = 21.0;
    }

    void refundOnceWithItsOwnNumber()
    {
        TDocumentNumbers numbers(dir.path());
        numbers.Load();
        // This is 2027-000001 only while the case runs first, on a directory with no earlier
        // numbers.
        const QString original = settle(TPayment::Card, 2, numbers);
        QCOMPARE(original, u"2027-000001"_s);
        const QList<QByteArray> sale = lastLine(BillsFile);

        TRefundLookup lookup = FindBillToRefund(bills(), original, now.date());
        QCOMPARE(lookup.status, TRefundLookup::Found);
        const std::unique_ptr<TJournalEntry> entry =
            RefundEntry(lookup, u"admin"_s, settings, dir.path(), &numbers, [this] { return now; });
        QVERIFY(entry->Write().ok);
        LogRefund(entry->Bill());
        QCOMPARE(entry->Bill().Doklad, u"2027-000002"_s);

        // bills.csv: the same columns, every amount negated, paid back by card, k_dokladu.
        const QList<QByteArray> refund = lastLine(BillsFile);
        QCOMPARE(refund.size(), 21);
        QCOMPARE(refund[0], sale[0]);
        QCOMPARE(refund[3], QByteArray("admin"));
        // Field 11 is left out because it holds the VAT rate, which a refund does not negate. A
        // zero stays "0,00" without a sign, as in the rounding of a card bill.
        for (int field : {5, 6, 7, 8, 9, 10, 12, 13})
            QCOMPARE(refund[field], sale[field] == "0,00" ? sale[field] : '-' + sale[field]);
        // The amount received equals the negated total, so a refund line shows no change given.
        QCOMPARE(refund[14], refund[10]);
        QCOMPARE(refund[17], QByteArray("kartou"));
        QCOMPARE(refund[18], QByteArray("2027-000002"));
        // In the per-rate field each amount follows a colon, so putting a minus after every colon
        // gives the text expected of the refund.
        QByteArray negatedRows = sale[19];
        negatedRows.replace(":", ":-");
        QCOMPARE(refund[19], negatedRows);
        QCOMPARE(refund[20].trimmed(), QByteArray("2027-000001"));
        // log.csv and log.txt in their shapes, with negative amounts.
        const QList<QByteArray> csv = lastLine(JournalCsvFile);
        QCOMPARE(csv.size(), 7);
        // The logs add 60,00 and 64,90 to 124,90, which is not the 118,90 paid by card: they are
        // compared with their own total, not with the one in bills.csv.
        QVERIFY2(csv[4].startsWith("-60,00") && csv[6].startsWith("-124,90"), csv.join(';'));
        QVERIFY(ReadBytes(QDir(dir.path()).filePath(JournalTextFile))
                    .contains(ToCp1250(u"Cena zboží: -64,90 Kč, celková cena: -124,90 Kč"_s)));

        // At most once; a refund itself is not refunded; an unknown number is not found.
        QCOMPARE(FindBillToRefund(bills(), original, now.date()).status,
                 TRefundLookup::AlreadyRefunded);
        QCOMPARE(FindBillToRefund(bills(), u"2027-000002"_s, now.date()).status,
                 TRefundLookup::IsRefund);
        QCOMPARE(FindBillToRefund(bills(), u"2027-000099"_s, now.date()).status,
                 TRefundLookup::NotFound);
        QCOMPARE(RefundRefusal(FindBillToRefund(bills(), original, now.date()), original),
                 u"Účet s dokladem č. 2027-000001 již byl vrácen."_s);
    }

    void onlyTheLastThirtyDays()
    {
        TDocumentNumbers numbers(dir.path());
        numbers.Load();
        // Counted back from 20 January 2027, 31 days is 20 December and 30 days is 21 December;
        // the thirtieth day still counts as refundable.
        const QString old = settle(TPayment::Cash, 31, numbers);
        const QString recent = settle(TPayment::Cash, 30, numbers);
        QCOMPARE(FindBillToRefund(bills(), old, now.date()).status, TRefundLookup::TooOld);
        QCOMPARE(FindBillToRefund(bills(), recent, now.date()).status, TRefundLookup::Found);
    }

    // Takings per method and per cashier, refunds netted, the drawer's cash, VAT per rate.
    void reportNetsRefunds()
    {
        // The refund from the first case is dated `now` as well, so its line would enter this
        // day's report and spoil the sums.
        QFile::remove(bills());
        TDocumentNumbers numbers(dir.path());
        numbers.Load();
        const QString cash = settle(TPayment::Cash, 0, numbers);
        settle(TPayment::Card, 0, numbers);
        const TRefundLookup lookup = FindBillToRefund(bills(), cash, now.date());
        QCOMPARE(lookup.status, TRefundLookup::Found);
        QVERIFY(
            RefundEntry(lookup, u"admin"_s, settings, dir.path(), &numbers, [this] { return now; })
                ->Write()
                .ok);
        const TBillsReport report = ReportBills(ReadBytes(bills()), now.date(), now.date());
        // The heading line of bills.csv must not count as skipped either.
        QCOMPARE(report.Skipped, 0);
        const TReportTotals &total = report.Currencies.first().Total;
        QCOMPARE(total.CashTakings, 11900); // the cash bill, rounded
        QCOMPARE(total.CashRefunds, -11900);
        QCOMPARE(total.Drawer(), 0);
        QCOMPARE(total.CardTakings, 11890); // the card bill, never rounded
        // 119,00 in cash less 119,00 refunded plus 118,90 by card leaves 118,90.
        QCOMPARE(total.Total, 11890);
        QCOMPARE(total.Refunds, 1);
        QCOMPARE(total.VatByRate.size(), size_t(2));
        TCents vat = 0;
        for (const auto &[rate, sums] : total.VatByRate)
            vat += sums.Vat;
        QVERIFY(vat > 0); // what is left is the card bill's VAT
        const auto &users = report.Currencies.first().Users;
        QCOMPARE(users.size(), 2);
        QCOMPARE(users[0].first, u"admin"_s);
        // The refund weighs on the cashier who paid it out, not on the one who sold: admin ends at
        // -119,00 and Jana keeps +119,00. Her card bill does not touch the drawer.
        QCOMPARE(users[0].second.Drawer(), -11900);
        QCOMPARE(users[1].second.Drawer(), 11900);
        // The numbers go on from the earlier cases: the counter outlives bills.csv.
        QCOMPARE(total.FirstDocument.Text(), cash);
        // Three documents in a row: the cash bill, the card bill and the refund.
        QCOMPARE(total.LastDocument.Number, total.FirstDocument.Number + 2);

        QStringList titles;
        for (const TReportTable &table : CurrencyTables(report.Currencies.first()))
            titles << table.Title;
        QVERIFY(titles.contains(u"Podle způsobu platby"_s));
        QVERIFY(titles.contains(u"Vrácené účty"_s));
        // Both indexes follow the order in which `CurrencyTables` builds its tables and rows, so a
        // table added before this one shifts them. The row reads takings, refunds and what is
        // left.
        const TReportTable methods = CurrencyTables(report.Currencies.first())[4];
        QCOMPARE(methods.Rows[2],
                 QStringList({u"Hotovost v pokladně"_s, u"119,00"_s, u"-119,00"_s, u"0,00"_s}));
    }

    // Lines from before payments and numbers count as cash at their one rate.
    void olderLinesAreCashAtOneRate()
    {
        const QByteArray old =
            ToCp1250(u"účet;datum_čas;místo;uživatel;internet_s;internet_cena;internet_sleva;"
                     "zboží_součet;zboží_sleva;zaokrouhlení;celkem;sazba_DPH;DPH;základ_DPH;"
                     "přijato;vráceno;měna\r\n"
                     "#2612140042;2027-01-20T09:00:00;PC 03;Jana;2820;60,00;6,00;69,90;5,00;"
                     "0,10;119,00;19,00;19,00;100,00;200,00;81,00;Kč\r\n"_s);
        const TBillsReport report = ReportBills(old, now.date(), now.date());
        QCOMPARE(report.Skipped, 0);
        const TReportTotals &total = report.Currencies.first().Total;
        QCOMPARE(total.CashTakings, 11900);
        QCOMPARE(total.Drawer(), 11900);
        // Rates are keyed in hundredths of a percent, so 19,00 % is 1900. The 119,00 total holds
        // 19,00 of VAT on a base of 100,00.
        QCOMPARE(total.VatByRate.at(1900).Vat, 1900);
        TBillRecord bill;
        QDateTime when;
        // Index 1 is the record after the heading. Splitting on '\n' leaves its '\r' in place, and
        // the parser has to accept that.
        QVERIFY(ParseBillLine(old.split('\n')[1], bill, when));
        QCOMPARE(bill.Payment, TPayment::Cash);
        QVERIFY(bill.Doklad.isEmpty());
    }
};

QTEST_APPLESS_MAIN(TestRefund)
#include "tst_refund.moc"
