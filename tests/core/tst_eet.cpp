/*
 * Checks the sales registration code of the core library, from single field patterns up to a
 * journal file on disk. A sale and the settings are turned into a Data element, that element is
 * kept in a journal line, and replaying the lines gives the state from which waiting sales, the
 * report and missing sales are worked out. Journal tests feed lines straight to the state object
 * or go through real files in a temporary folder, so nothing is sent over a network. Parsing of
 * answers, resend pauses and receipt lines are tested on plain values. The test methods share no
 * state except the time zone and regional settings pinned for the process.
 */
#include "core/eet/eetanswer.h"
#include "core/eet/eetbillsale.h"
#include "core/eet/eetdata.h"
#include "core/eet/eetfields.h"
#include "core/eet/eetjournal.h"
#include "core/eet/eetmissingsales.h"
#include "core/eet/eetreceipt.h"
#include "core/eet/eetreporttable.h"
#include "core/eet/eetresend.h"
#include "core/eet/eetsaleentry.h"
#include "core/eet/eetsettings.h"
#include "core/settlement/billrecord.h"
#include "testsupport.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The baseline that BuildEetData and EetSettingsProblem both accept. Tests that expect a refusal
// change one value of it, so the refusal can only come from that value.
TEetSettings validSettings()
{
    TEetSettings settings;
    settings.Zapnuto = true;
    settings.DIC = u"CZ00000019"_s;
    settings.Provozovna = u"273"_s;
    settings.Pokladna = u"/5546/RO24"_s;
    return settings;
}

// Wraps a fragment in the SOAP envelope and the Odpoved element. The eet prefix is declared here,
// so the fragments passed in have to use exactly that prefix or the XML is not well formed.
QByteArray answer(const QByteArray &inner)
{
    return "<?xml version=\"1.0\"?><s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/"
           "envelope/\"><s:Body><eet:Odpoved xmlns:eet=\"http://fs.gov.cz/eet/schema/v4\">" +
           inner + "</eet:Odpoved></s:Body></s:Envelope>";
}

// Serves both as the id of the message an answer must belong to and, with "-ff" added, as a
// well-formed POK of 39 characters.
const QString Uuid = u"b3a09b52-7c87-4014-a496-4c7a53cf9125"_s;

// A settled bill of the direct-sale account as bills.csv holds it: 81,60 paid as 82,00 in cash.
TBillRecord bill(const QString &doklad, double total = 82.0)
{
    TBillRecord b;
    b.AccountNo = u"4711"_s;
    b.Account = u"přímý prodej"_s;
    b.User = u"obsluha"_s;
    b.GoodsSum = total - 0.4;
    b.Rounding = total == 0 ? 0 : 0.4;
    b.Total = total;
    b.Received = total;
    b.Currency = u"Kč"_s;
    b.Doklad = doklad;
    return b;
}

} // namespace

// Qt Test runs the private slots one by one, and a slot whose name ends in _data supplies the rows
// for the slot of the same name without that ending.
class TestEet : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the tests. The expected texts carry the offsets +01:00 and +02:00 while the
    // times are built as local ones, so on a machine in another zone they would not match.
    void initTestCase() { PinPragueTimeZone(); }

    void fieldPatterns_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("valid");
        QTest::newRow("eic") << u"eic"_s << u"CZ1212121218"_s << true;
        QTest::newRow("eic short") << u"eic"_s << u"CZ1234567"_s << false;
        QTest::newRow("eic long") << u"eic"_s << u"CZ12345678901"_s << false;
        QTest::newRow("eic lower") << u"eic"_s << u"cz12345678"_s << false;
        // A regular expression ending in $ also matches before a final line break, so this row
        // fails if the pattern is anchored that way instead of at the very end.
        QTest::newRow("eic tail") << u"eic"_s << u"CZ12345678\n"_s << false;
        QTest::newRow("unit") << u"unit"_s << u"123456789"_s << true;
        QTest::newRow("unit zero") << u"unit"_s << u"0123"_s << false;
        QTest::newRow("unit ten") << u"unit"_s << u"1234567890"_s << false;
        QTest::newRow("till") << u"till"_s << u"a.,:;/#-_ Z9"_s << true;
        QTest::newRow("till diacritics") << u"till"_s << u"Pokladna č. 1"_s << false;
        QTest::newRow("till 21") << u"till"_s << QString(21, u'x') << false;
        QTest::newRow("number 25") << u"number"_s << QString(25, u'1') << true;
        QTest::newRow("number 26") << u"number"_s << QString(26, u'1') << false;
        QTest::newRow("number quote") << u"number"_s << u"1\"2"_s << false;
        QTest::newRow("amount") << u"amount"_s << u"82.00"_s << true;
        QTest::newRow("amount zero") << u"amount"_s << u"0.00"_s << true;
        QTest::newRow("amount negative") << u"amount"_s << u"-0.50"_s << true;
        // Zero has one accepted spelling, "0.00". The sign is allowed only when a digit other than
        // zero follows, as in the row with -0.50.
        QTest::newRow("amount -0.00") << u"amount"_s << u"-0.00"_s << false;
        QTest::newRow("amount leading 0") << u"amount"_s << u"01.00"_s << false;
        QTest::newRow("amount comma") << u"amount"_s << u"1,00"_s << false;
        QTest::newRow("amount one decimal") << u"amount"_s << u"1.0"_s << false;
        QTest::newRow("amount max") << u"amount"_s << u"99999999.99"_s << true;
        QTest::newRow("amount too big") << u"amount"_s << u"100000000.00"_s << false;
        QTest::newRow("time") << u"time"_s << u"2027-01-02T21:05:09+01:00"_s << true;
        // The offset has to be written as hours and minutes; the short form Z is refused even
        // though ISO 8601 allows it.
        QTest::newRow("time Z") << u"time"_s << u"2027-01-02T21:05:09Z"_s << false;
        QTest::newRow("time fraction") << u"time"_s << u"2027-01-02T21:05:09.5+01:00"_s << false;
        // The digits are in the right places but there is no such day, so checking the shape alone
        // is not enough.
        QTest::newRow("time day 32") << u"time"_s << u"2027-01-32T21:05:09+01:00"_s << false;
        QTest::newRow("pok") << u"pok"_s << Uuid + u"-ff"_s << true;
        QTest::newRow("pok short") << u"pok"_s << Uuid + u"-f"_s << false;
        QTest::newRow("pok not hex") << u"pok"_s << Uuid + u"-fg"_s << false;
    }

    void fieldPatterns()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(bool, valid);
        // The last branch takes every name not listed above it, so a misspelt field name in a new
        // row would silently be tested as a POK.
        const bool got = field == u"eic"_s      ? EetFields::IsEic(value)
                         : field == u"unit"_s   ? EetFields::IsIdJednotky(value)
                         : field == u"till"_s   ? EetFields::IsIdPokl(value)
                         : field == u"number"_s ? EetFields::IsPoradCis(value)
                         : field == u"amount"_s ? EetFields::IsAmount(value)
                         : field == u"time"_s   ? EetFields::IsDateTime(value)
                                                : EetFields::IsPok(value);
        QCOMPARE(got, valid);
    }

    void amountsAndTimes()
    {
        // Amounts are whole hundredths, so 8200 stands for 82.00 and no floating-point rounding
        // comes in.
        QCOMPARE(EetFields::FormatAmount(8200), u"82.00"_s);
        QCOMPARE(EetFields::FormatAmount(5), u"0.05"_s);
        QCOMPARE(EetFields::FormatAmount(0), u"0.00"_s);
        // The sign needs care of its own: -5 / 100 is 0 in integer arithmetic, so joining quotient
        // and remainder naively would lose or misplace the minus.
        QCOMPARE(EetFields::FormatAmount(-5), u"-0.05"_s);
        QCOMPARE(EetFields::FormatAmount(-123456), u"-1234.56"_s);
        QCOMPARE(EetFields::FormatAmount(9'999'999'999), u"99999999.99"_s);
        // One hundredth above the greatest amount the pattern accepts. The failure is told by an
        // empty string, which callers have to check for.
        QVERIFY(EetFields::FormatAmount(10'000'000'000).isEmpty());
        // Winter and summer offsets of the local zone.
        QCOMPARE(EetFields::FormatDateTime(QDateTime(QDate(2027, 1, 2), QTime(9, 5, 3))),
                 u"2027-01-02T09:05:03+01:00"_s);
        // The 900 milliseconds are dropped, not rounded; rounding up would move this sale to
        // midnight of the next day.
        QCOMPARE(EetFields::FormatDateTime(QDateTime(QDate(2027, 7, 2), QTime(23, 59, 59, 900))),
                 u"2027-07-02T23:59:59+02:00"_s);
    }

    void dataOfSale()
    {
        TEetSale sale;
        sale.poradCis = u"2027-000042"_s;
        sale.datTrzby = QDateTime(QDate(2027, 1, 2), QTime(21, 5, 9));
        sale.celkTrzba = 8200;
        TEetDataResult data = BuildEetData(sale, validSettings());
        QVERIFY2(data.ok(), qPrintable(data.error));
        // Compared byte for byte, so the order of the attributes and the spacing are fixed along
        // with the values.
        QCOMPARE(data.data, QByteArray("<Data eic_popl=\"CZ00000019\" id_jednotky=\"273\" "
                                       "id_pokl=\"/5546/RO24\" porad_cis=\"2027-000042\" "
                                       "dat_trzby=\"2027-01-02T21:05:09+01:00\" "
                                       "celk_trzba=\"82.00\"/>"));
        // Optional amounts only when given; a refund is negative.
        sale.celkTrzba = -8200;
        sale.urcenoCerpZuct = 10000;
        data = BuildEetData(sale, validSettings());
        QVERIFY(data.data.contains("celk_trzba=\"-82.00\" urceno_cerp_zuct=\"100.00\"/>"));
        // The searched text is also the tail of urceno_cerp_zuct="", so neither of the two
        // attributes may appear with an empty value.
        QVERIFY(!data.data.contains("cerp_zuct=\"\""));
    }

    void dataRefusesWrongValues_data()
    {
        QTest::addColumn<QString>("dic");
        QTest::addColumn<QString>("number");
        QTest::addColumn<qint64>("cents");
        // A word the error text must contain, so that a row passes only if the refusal names the
        // value that was wrong.
        QTest::addColumn<QString>("named");
        QTest::newRow("dic") << u"CZ123"_s << u"1"_s << qint64(100) << u"DIČ"_s;
        QTest::newRow("number") << u"CZ00000019"_s << u"1<2"_s << qint64(100) << u"dokladu"_s;
        // 10 000 000 000 hundredths is 100000000.00, just past the limit of 99999999.99; the other
        // two values of the row are valid.
        QTest::newRow("amount") << u"CZ00000019"_s << u"1"_s << qint64(10'000'000'000)
                                << u"Částka"_s;
    }

    void dataRefusesWrongValues()
    {
        QFETCH(QString, dic);
        QFETCH(QString, number);
        QFETCH(qint64, cents);
        QFETCH(QString, named);
        TEetSettings settings = validSettings();
        settings.DIC = dic;
        // Filled by position: document number, time, total in hundredths, and two amounts left
        // out. Reordering the members of TEetSale would change what this line means.
        TEetSale sale{number, QDateTime::currentDateTime(), cents, {}, {}};
        const TEetDataResult data = BuildEetData(sale, settings);
        QVERIFY(!data.ok());
        // A refusal must not hand back half-built Data beside the error text.
        QVERIFY(data.data.isEmpty());
        QVERIFY2(data.error.contains(named), qPrintable(data.error));
    }

    void settingsRoundTrip()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"settings.ini"_s);
        // The [General] section belongs to other settings. It is there to show later that saving
        // the [EET] section does not disturb it.
        QVERIFY(WriteBytes(path, "[General]\r\nStanic=5\r\n[EET]\r\nCekani=1\r\n"));
        TEetSettings loaded = LoadEetSettings(path);
        QCOMPARE(loaded.Zapnuto, false);
        QCOMPARE(loaded.Pokladna, u"1"_s);
        // With no address in the file the production one is used, so the test address has to be
        // set explicitly, as is done below.
        QCOMPARE(loaded.Adresa, TEetSettings::ProductionAddress);
        QCOMPARE(loaded.Cekani, 2); // below 2 is never used
        QVERIFY(!EetSettingsProblem(loaded).isEmpty());

        TEetSettings settings = validSettings();
        settings.Cekani = 7;
        settings.TiskPOK = true;
        settings.CA = u"/etc/ssl/eet.pem"_s;
        settings.Adresa = TEetSettings::TestAddress;
        QVERIFY(SaveEetSettings(path, settings));
        // Saving has to keep the bytes of the foreign section, its CRLF line ends included.
        QVERIFY(ReadBytes(path).startsWith("[General]\r\nStanic=5\r\n"));
        loaded = LoadEetSettings(path);
        QCOMPARE(loaded.Zapnuto, true);
        QCOMPARE(loaded.DIC, settings.DIC);
        QCOMPARE(loaded.Provozovna, settings.Provozovna);
        QCOMPARE(loaded.Pokladna, settings.Pokladna);
        QCOMPARE(loaded.Adresa, settings.Adresa);
        QCOMPARE(loaded.Cekani, 7);
        QCOMPARE(loaded.TiskPOK, true);
        QCOMPARE(loaded.CA, settings.CA);
        QVERIFY(EetSettingsProblem(loaded).isEmpty());
    }

    void journalStates()
    {
        const QDateTime t(QDate(2027, 1, 2), QTime(10, 0));
        TEetJournalState state;
        // The line builders end their result with a line break, while apply() takes a line without
        // it, so the last byte is cut off.
        const auto apply = [&state](const QByteArray &line) { state.apply(line.chopped(1)); };
        apply(
            EetJournal::SaleLine(u"A"_s, u"2027-01-02T10:00:00+01:00"_s, u"10.00"_s, "<Data a/>"));
        // B has the earliest time of the three. It gets confirmed below, which lets the check of
        // oldestWaiting() prove that only waiting sales are looked at.
        apply(
            EetJournal::SaleLine(u"B"_s, u"2027-01-02T09:00:00+01:00"_s, u"20.00"_s, "<Data b/>"));
        apply(
            EetJournal::SaleLine(u"C"_s, u"2027-01-02T11:00:00+01:00"_s, u"30.00"_s, "<Data c/>"));
        apply(EetJournal::AttemptLine(u"A"_s, u"u1"_s, u"2027-01-02T10:00:00+01:00"_s, true));
        apply(EetJournal::FailedLine(u"A"_s, u"u1"_s, t, u"Connection refused"_s));
        apply(EetJournal::AttemptLine(u"A"_s, u"u2"_s, u"2027-01-02T10:00:30+01:00"_s, false));
        // Code -1 is a passing error and keeps the sale waiting, while code 4 below refuses it for
        // good. The tab in the text must become a space, because tabs separate the fields of a
        // journal line.
        apply(EetJournal::ErrorLine(u"A"_s, u"u2"_s, t, -1, u"later\ttab"_s));
        apply(EetJournal::AttemptLine(u"B"_s, u"u3"_s, u"2027-01-02T10:01:00+01:00"_s, true));
        apply(EetJournal::PokLine(u"B"_s, u"u3"_s, t, Uuid + u"-ff"_s, {u"1: EIČ"_s}));
        apply(EetJournal::AttemptLine(u"C"_s, u"u4"_s, u"2027-01-02T11:00:00+01:00"_s, true));
        apply(EetJournal::ErrorLine(u"C"_s, u"u4"_s, t, 4, u"Neplatny podpis"_s));

        const TEetSaleRecord *a = state.find(u"A"_s);
        QCOMPARE(a->status, TEetStatus::Waiting);
        QCOMPARE(a->attempts, 2);
        // Both kinds of failure count here: the lost connection of u1 and the answer with code -1
        // to u2.
        QCOMPARE(a->failuresInARow, 2);
        QCOMPARE(a->errorText, u"later tab"_s);
        QCOMPARE(a->data, QByteArray("<Data a/>"));
        QCOMPARE(state.find(u"B"_s)->status, TEetStatus::Confirmed);
        QCOMPARE(state.find(u"B"_s)->pok, Uuid + u"-ff"_s);
        QCOMPARE(state.find(u"B"_s)->warnings, QStringList{u"1: EIČ"_s});
        QCOMPARE(state.find(u"C"_s)->status, TEetStatus::Refused);
        QCOMPARE(state.find(u"C"_s)->errorCode, 4);
        QCOMPARE(state.waitingCount(), 1);
        // A from 10:00, not B from 09:00, since B already has its POK and C is refused.
        QCOMPARE(state.oldestWaiting(),
                 QDateTime::fromString(u"2027-01-02T10:00:00+01:00"_s, Qt::ISODate));
        // A late -1 for an attempt whose sibling brought a POK leaves the POK standing.
        apply(EetJournal::ErrorLine(u"B"_s, u"u5"_s, t, -1, u"late"_s));
        QCOMPARE(state.find(u"B"_s)->status, TEetStatus::Confirmed);
        // Sent anew after a refusal: a new sale with new Data and a new first attempt.
        apply(
            EetJournal::SaleLine(u"C"_s, u"2027-01-02T11:00:00+01:00"_s, u"30.00"_s, "<Data d/>"));
        // A second sale line with a known key replaces the old record: the refusal is gone, and
        // attempts and Data start afresh.
        QCOMPARE(state.find(u"C"_s)->status, TEetStatus::Waiting);
        QCOMPARE(state.find(u"C"_s)->attempts, 0);
        QCOMPARE(state.find(u"C"_s)->data, QByteArray("<Data d/>"));
    }

    // Which times the journal's marks count as registration on.
    void registrationPeriods_data()
    {
        QTest::addColumn<QByteArrayList>("lines");
        QTest::addColumn<int>("minutes"); // after 10:00
        QTest::addColumn<bool>("on");
        const QDateTime t(QDate(2027, 1, 2), QTime(10, 0));
        // Registration is on from 10:00, off from 11:00 and on again from 12:00, so the minutes in
        // the rows fall into these spans.
        const QByteArray on = EetJournal::OnLine(t), off = EetJournal::OffLine(t.addSecs(3600)),
                         again = EetJournal::OnLine(t.addSecs(7200));
        QTest::newRow("none") << QByteArrayList{} << 0 << false;
        QTest::newRow("before on") << QByteArrayList{on} << -1 << false;
        QTest::newRow("at on") << QByteArrayList{on} << 0 << true;
        QTest::newRow("on, then off") << QByteArrayList{on, off} << 59 << true;
        // A period includes its start but not its end: minute 59 still counts as on, minute 60,
        // the moment of the off mark, does not.
        QTest::newRow("after off") << QByteArrayList{on, off} << 60 << false;
        QTest::newRow("on again") << QByteArrayList{on, off, again} << 121 << true;
        QTest::newRow("on twice stays on") << QByteArrayList{on, on, off} << 30 << true;
        const QByteArray old =
            EetJournal::SaleLine(u"A"_s, u"2027-01-02T10:00:00+01:00"_s, u"10.00"_s, "<Data a/>");
        // A journal holding sales but no marks counts as on from the time of its first sale, here
        // 10:00.
        QTest::newRow("no marks: since the first sale") << QByteArrayList{old} << 0 << true;
        QTest::newRow("no marks: not before it") << QByteArrayList{old} << -1 << false;
    }
    void registrationPeriods()
    {
        QFETCH(QByteArrayList, lines);
        QFETCH(int, minutes);
        TEetJournalState state;
        for (const QByteArray &line : lines)
            state.apply(line.chopped(1));
        QTEST(state.wasOn(QDateTime(QDate(2027, 1, 2), QTime(10, 0)).addSecs(minutes * 60)), "on");
        // The present state depends on the last line: off only after an off mark or for an empty
        // journal. A journal with just a sale line is on as well.
        QCOMPARE(state.on(), !lines.isEmpty() && !lines.back().startsWith("off"));
    }

    // A bill a kill left between bills.csv and the EET journal is added to the journal once, as a
    // sale never sent, with the Data the payment would have sent; other bills are left alone.
    void missingSalesFromBills()
    {
        PinCzechRegionalSettings();
        QTemporaryDir folder;
        const QString bills = folder.filePath(BillsFile);
        const QString journal = folder.filePath(EetJournalFile);
        const QDateTime now(QDate(2027, 1, 20), QTime(12, 0));
        // Nine days back, so the bill from eight days ago falls within the period and is left out
        // purely for its age.
        const QDateTime on = now.addDays(-9);
        const TEetSettings settings = validSettings();
        struct Bill
        {
            TBillRecord record;
            QDateTime when;
        };
        // A refund is a record of its own with a negated total, and it needs its own document
        // number because the journal finds sales by that number.
        TBillRecord refund = MakeRefundRecord(bill(u"2027-000004"_s), u"obsluha"_s);
        refund.Doklad = u"2027-000005"_s;
        const std::vector<Bill> all = {
            {bill(u"2027-000001"_s), on.addSecs(-60)},    // before EET was on
            {bill(u"2027-000002"_s), now.addDays(-8)},    // on, but older than the days looked at
            {bill(u"2027-000003"_s), now.addSecs(-3600)}, // in the journal already
            {bill(u"2027-000004"_s), now.addSecs(-1800)}, // lost
            {refund, now.addSecs(-1700)},                 // lost: a refund
            {bill(u"2027-000006"_s, 0), now.addSecs(-1600)}, // no money
            {bill(QString()), now.addSecs(-1500)},           // no document number
        };
        QByteArray csv = BillsHeader();
        for (const Bill &b : all)
            csv += BillLine(b.record, b.when);
        // Without its last 20 bytes the line has no line end either, and such a bill must not be
        // taken for a real one.
        csv += BillLine(bill(u"2027-000007"_s), now).chopped(20); // torn by a kill
        QVERIFY(WriteBytes(bills, csv));
        // Built with the same two calls as the expected entries below, so bill 2027-000003 stands
        // in the journal just as a payment would have written it.
        const TEetSaleEntry known =
            MakeEetSaleEntry(EetSaleOfBill(all[2].record, all[2].when), settings);
        // Without this mark registration would count from the first sale in the journal, at 11:00,
        // and the two oldest bills would be left out for that reason instead of their own.
        QVERIFY(EetJournal::Append(journal, EetJournal::OnLine(on)));
        QVERIFY(EetJournal::Append(journal, known.journalLine()));

        EetJournal::TReadResult read = EetJournal::Read(journal);
        const TEetMissingSales added =
            AddMissingEetSales(bills, journal, read.state, settings, now);
        QCOMPARE(added.added, 2);
        QVERIFY(added.errors.isEmpty());
        const TEetSaleEntry lost =
            MakeEetSaleEntry(EetSaleOfBill(all[3].record, all[3].when), settings);
        QVERIFY(lost.data.contains("porad_cis=\"2027-000004\""));
        // The time of the bill, 1800 seconds before 12:00, and not the time at which the sale was
        // added to the journal.
        QVERIFY(lost.data.contains("dat_trzby=\"2027-01-20T11:30:00+01:00\""));
        QVERIFY(lost.data.contains("celk_trzba=\"82.00\""));
        const QByteArray text = ReadBytes(journal);
        // The two lost sales are appended in the order of the bills, the refund last, and nothing
        // follows them.
        QVERIFY(text.endsWith(
            lost.journalLine() +
            MakeEetSaleEntry(EetSaleOfBill(all[4].record, all[4].when), settings).journalLine()));
        QVERIFY(text.contains("celk_trzba=\"-82.00\""));
        for (const char *other : {"2027-000001", "2027-000002", "2027-000006", "2027-000007"})
            QVERIFY2(!text.contains(other), other);
        QCOMPARE(text.count("sale\t2027-000003\t"), 1);
        const TEetSaleRecord *sale = EetJournal::Read(journal).state.find(u"2027-000004"_s);
        QVERIFY(sale && sale->status == TEetStatus::Waiting && sale->attempts == 0);

        // The next start finds nothing more to add.
        read = EetJournal::Read(journal);
        // The journal has to be read again first: the state passed in tells which sales are
        // already known, so it must include the two just added.
        QCOMPARE(AddMissingEetSales(bills, journal, read.state, settings, now).added, 0);
        QCOMPARE(ReadBytes(journal), text);
        // Nor does a start without bills.csv.
        QCOMPARE(
            AddMissingEetSales(folder.filePath(u"none.csv"_s), journal, read.state, settings, now)
                .added,
            0);
    }

    void reportListsSalesWithoutPok()
    {
        TEetJournalState state;
        const auto sale = [&state](const char *key, const char *time) {
            state.apply(
                EetJournal::SaleLine(QLatin1String(key), QLatin1String(time), u"5.00"_s, "<Data/>")
                    .chopped(1));
        };
        const QDateTime t = QDateTime::currentDateTime();
        sale("waits", "2027-01-02T23:59:59+01:00");
        sale("confirmed", "2027-01-02T10:00:00+01:00");
        state.apply(EetJournal::PokLine(u"confirmed"_s, u"u"_s, t, Uuid + u"-ff"_s, {}).chopped(1));
        sale("refused", "2027-01-03T00:00:00+01:00");
        state.apply(EetJournal::ErrorLine(u"refused"_s, u"u"_s, t, 3, u"schema"_s).chopped(1));
        sale("earlier", "2027-01-01T23:59:59+01:00");
        // Both days are included in full: 23:59:59 on the 2nd and 00:00:00 on the 3rd are in,
        // 23:59:59 on the 1st is not.
        TReportTable table = EetUnconfirmedTable(state, QDate(2027, 1, 2), QDate(2027, 1, 3));
        QCOMPARE(table.Rows.size(), 3);
        QCOMPARE(table.Rows[0],
                 (QStringList{u"waits"_s, u"2027-01-02 23:59:59"_s, u"5.00"_s, u"čeká"_s}));
        QCOMPARE(table.Rows[1][3], u"odmítnuto (kód 3): schema"_s);
        // The last row is the summary and holds the number of sales listed, here one waiting and
        // one refused.
        QCOMPARE(table.Rows[2][2], u"2"_s);
        table = EetUnconfirmedTable(state, QDate(2027, 1, 4), QDate(2027, 1, 4));
        // A period without such sales still gives the summary row.
        QCOMPARE(table.Rows.size(), 1);
    }

    void receiptLines()
    {
        const QString pok = Uuid + u"-ff"_s;
        // "POK: " and the code take 5 + 39 = 44 characters, which fits into 48 but not into the 32
        // below.
        QCOMPARE(EetReceiptLines(pok, 48), QStringList{u"POK: "_s + pok});
        // A 58 mm roll: the code broken at its dashes, nothing lost.
        const QStringList narrow = EetReceiptLines(pok, 32);
        QCOMPARE(narrow.first(), u"POK:"_s);
        // Joined without any separator the pieces must give the code again, so the dashes at the
        // breaks have to stay in the lines.
        QCOMPARE(narrow.mid(1).join(QString()), pok);
        for (const QString &line : narrow)
            QVERIFY(line.size() <= 32);
        QVERIFY(EetReceiptLines(QString(), 32).isEmpty());
    }

    void journalStatesAgain()
    {
        TEetJournalState state;
        state.apply(EetJournal::SaleLine(u"A"_s, u"t"_s, u"1.00"_s, "<Data/>").chopped(1));
        state.apply(EetJournal::ErrorLine(u"A"_s, u"u"_s, QDateTime::currentDateTime(), 8, u"x"_s)
                        .chopped(1));
        QCOMPARE(state.find(u"A"_s)->status, TEetStatus::Refused);
        // Sent once more as it was: waiting again, attempts counted on.
        state.apply(EetJournal::AgainLine(u"A"_s, QDateTime::currentDateTime()).chopped(1));
        QCOMPARE(state.find(u"A"_s)->status, TEetStatus::Waiting);
        // No attempt line was applied in this test, so the count that is carried on is still 0.
        QCOMPARE(state.find(u"A"_s)->attempts, 0);
    }

    void journalFileSurvivesTornLine()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(EetJournalFile);
        QVERIFY(EetJournal::Append(path, EetJournal::SaleLine(u"A"_s, u"t"_s, u"1.00"_s, "<D/>")));
        // A kill in the middle of a line leaves it without its end.
        QFile file(path);
        QVERIFY(file.open(QIODevice::Append));
        // Neither the remaining fields nor the line break get written, which is how a reader can
        // tell the line is incomplete.
        file.write("attempt\tA\tu1\t2027-01");
        file.close();
        // Reading skips the torn line; counting it would give 1 attempt.
        QCOMPARE(EetJournal::Read(path).state.find(u"A"_s)->attempts, 0);
        // Appending has to remove the torn rest first, or the new line would be glued to it and
        // both would be unreadable.
        QVERIFY(EetJournal::Append(path, EetJournal::AttemptLine(u"A"_s, u"u2"_s, u"t"_s, false)));
        const QByteArray bytes = ReadBytes(path);
        QVERIFY(bytes.startsWith("# Velmorin EET 1\nsale\tA\t"));
        // The whole lines use "t" as their time, so this text could only come from the torn one.
        QVERIFY(!bytes.contains("2027-01"));
        const EetJournal::TReadResult read = EetJournal::Read(path);
        QVERIFY(read.file);
        QCOMPARE(read.state.find(u"A"_s)->attempts, 1);
        // A missing journal is an empty one.
        QVERIFY(EetJournal::Read(dir.filePath(u"none"_s)).file);
    }

    void resendPauses()
    {
        QCOMPARE(EetResend::PauseSeconds(1), 30);
        QCOMPARE(EetResend::PauseSeconds(2), 60);
        // The pause starts at 30 seconds and doubles with each failure: 30 * 2^4 = 480 for the
        // fifth. The sixth would be 960 and is held at 600.
        QCOMPARE(EetResend::PauseSeconds(5), 480);
        QCOMPARE(EetResend::PauseSeconds(6), 600);
        // A plain doubling would overflow long before this count, so the limit has to apply for
        // large counts too.
        QCOMPARE(EetResend::PauseSeconds(1000), 600);
        const QDateTime now(QDate(2027, 1, 2), QTime(12, 0));
        // Arguments are the time of the last attempt, the failures in a row and the present time.
        // A sale never tried has no last time and is due now.
        QCOMPARE(EetResend::NextAttempt(QDateTime(), 0, now), now);
        // Killed in flight: no outcome, so it goes at once.
        QCOMPARE(EetResend::NextAttempt(now.addSecs(-5), 0, now), now);
        // One failure means a pause of 30 seconds, of which 5 have passed.
        QCOMPARE(EetResend::NextAttempt(now.addSecs(-5), 1, now), now.addSecs(25));
        // A clock set back by a day waits no longer than the pause.
        QCOMPARE(EetResend::NextAttempt(now.addDays(1), 3, now), now.addSecs(120));
    }

    void answers()
    {
        TEetAnswer a = ParseEetAnswer(
            answer("<eet:Hlavicka uuid_zpravy=\"" + Uuid.toLatin1() +
                   "\" dat_prij=\"2027-01-02T10:00:01+01:00\"/><eet:Potvrzeni pok=\"" +
                   Uuid.toLatin1() +
                   "-ff\" test=\"true\"/><eet:Varovani kod_varov=\"1\">EIC "
                   "se lisi</eet:Varovani>"),
            Uuid);
        QCOMPARE(a.kind, TEetAnswer::Kind::Confirmed);
        QCOMPARE(a.pok, Uuid + u"-ff"_s);
        QVERIFY(a.test);
        // A warning is kept as its code, a colon and the text, in the form the journal tests use
        // too.
        QCOMPARE(a.warnings, QStringList{u"1: EIC se lisi"_s});

        a = ParseEetAnswer(
            answer("<eet:Hlavicka uuid_zpravy=\"" + Uuid.toLatin1() +
                   "\"/><eet:Chyba kod=\"4\">Neplatny podpis SOAP zpravy</eet:Chyba>"),
            Uuid);
        QCOMPARE(a.kind, TEetAnswer::Kind::Error);
        QCOMPARE(a.code, 4);
        QCOMPARE(a.text, u"Neplatny podpis SOAP zpravy"_s);
        // An error is accepted even when the header carries no message id, unlike a header with
        // another message's id, which makes the answer unreadable.
        a = ParseEetAnswer(answer("<eet:Hlavicka/><eet:Chyba kod=\"-1\">Docasna chyba</eet:Chyba>"),
                           Uuid);
        QCOMPARE(a.kind, TEetAnswer::Kind::Error);
        QCOMPARE(a.code, -1);

        // What is not an answer to this message counts as none.
        const QByteArray pokOf = "<eet:Potvrzeni pok=\"" + Uuid.toLatin1() + "-ff\"/>";
        // In turn: a valid POK for another message, a malformed POK, a confirmation and an error
        // together, a header alone, a web server's error page, and an empty body. Taking one of
        // the first three as confirmed would mark a sale registered without proof.
        for (const QByteArray &bad :
             {answer("<eet:Hlavicka uuid_zpravy=\"00000000-0000-4000-8000-000000000000\"/>" +
                     pokOf),
              answer("<eet:Hlavicka uuid_zpravy=\"" + Uuid.toLatin1() +
                     "\"/><eet:Potvrzeni pok=\"x\"/>"),
              answer("<eet:Hlavicka uuid_zpravy=\"" + Uuid.toLatin1() + "\"/>" + pokOf +
                     "<eet:Chyba kod=\"8\"/>"),
              answer("<eet:Hlavicka uuid_zpravy=\"" + Uuid.toLatin1() + "\"/>"),
              QByteArray("<html>502 Bad Gateway</html>"), QByteArray()})
            QCOMPARE(ParseEetAnswer(bad, Uuid).kind, TEetAnswer::Kind::Unreadable);
    }
};

// Starts the tests with a QCoreApplication, so no display is needed. The moc file is included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestEet)
#include "tst_eet.moc"
