#include "core/settlement/documentnumbers.h"
#include "core/settlement/journals.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

TBillRecord Sale()
{
    TBillRecord bill;
    bill.AccountNo = u"2701020001"_s;
    bill.Account = u"PC 01"_s;
    bill.User = u"Jana"_s;
    bill.Total = 45;
    bill.GoodsSum = 45;
    bill.GoodsAmount = 45;
    bill.Currency = u"Kč"_s;
    return bill;
}

} // namespace

// The numbers of the settled bills' documents: in order, per year, and neither lost nor given
// twice by a crash at any moment of the journals.
class TestDocumentNumbers : public QObject
{
    Q_OBJECT

    TSettings settings;
    QTemporaryDir dir;
    QDateTime now = QDateTime(QDate(2027, 1, 2), QTime(21, 0, 0));

    QString path(const QString &name) const { return QDir(dir.path()).filePath(name); }

    // A settlement as the dialog writes it, with the numbers of the folder as a fresh start
    // reads them when `numbers` is null.
    QString settle(TDocumentNumbers *numbers = nullptr, bool *ok = nullptr)
    {
        TDocumentNumbers fresh(dir.path());
        if (!numbers) {
            fresh.Load();
            numbers = &fresh;
        }
        TJournalEntry entry(
            Sale(), settings, dir.path(), [this] { return now; }, TJournalSet::LogsAndBills,
            numbers);
        const FileResult written = entry.Write();
        if (ok)
            *ok = written.ok;
        return entry.Bill().Doklad;
    }

    QString nextAfterRestart() const
    {
        TDocumentNumbers numbers(dir.path());
        numbers.Load();
        return numbers.Reserve(now.date());
    }

    QStringList numbersInBills() const
    {
        QFile file(path(BillsFile));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList numbers;
        for (const QByteArray &line : file.readAll().split('\n')) {
            const QList<QByteArray> fields = line.split(';');
            if (fields.size() == 21 && !line.startsWith("\xfa"))
                numbers << QString::fromLatin1(fields[18]);
        }
        return numbers;
    }

private Q_SLOTS:
    void initTestCase() { PinCzechRegionalSettings(); }
    void init()
    {
        for (const QString &name :
             QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
            QVERIFY(QFileInfo(path(name)).isDir() ? QDir(path(name)).removeRecursively()
                                                  : QFile::remove(path(name)));
        now = QDateTime(QDate(2027, 1, 2), QTime(21, 0, 0));
    }

    void inOrderAcrossStarts()
    {
        TDocumentNumbers numbers(dir.path());
        numbers.Load();
        QCOMPARE(settle(&numbers), u"2027-000001"_s);
        QCOMPARE(settle(&numbers), u"2027-000002"_s);
        // A start reads where the last one stopped.
        QCOMPARE(settle(), u"2027-000003"_s);
        QCOMPARE(numbersInBills(),
                 QStringList({u"2027-000001"_s, u"2027-000002"_s, u"2027-000003"_s}));
        QCOMPARE(ReadBytes(path(DocumentCounterFile)), QByteArray("2027-000003\r\n"));
    }

    void eachYearStartsAtOne()
    {
        now = QDateTime(QDate(2026, 12, 31), QTime(23, 59, 0));
        QCOMPARE(settle(), u"2026-000001"_s);
        QCOMPARE(settle(), u"2026-000002"_s);
        now = QDateTime(QDate(2027, 1, 1), QTime(0, 1, 0));
        QCOMPARE(settle(), u"2027-000001"_s);
        // A clock put back a year goes on with the later year rather than repeat a number.
        now = QDateTime(QDate(2026, 12, 31), QTime(23, 0, 0));
        QCOMPARE(settle(), u"2027-000002"_s);
    }

    // The power goes before bills.csv holds the line (here: it cannot be written): nothing
    // carries the number, so the next bill gets it, and so does the same sale written again.
    void cutBeforeBillsKeepsTheNumber()
    {
        QCOMPARE(settle(), u"2027-000001"_s);
        QVERIFY(QFile::rename(path(BillsFile), path(u"kept"_s)));
        QVERIFY(QDir(dir.path()).mkdir(BillsFile));
        TDocumentNumbers numbers(dir.path());
        numbers.Load();
        TJournalEntry entry(
            Sale(), settings, dir.path(), [this] { return now; }, TJournalSet::LogsAndBills,
            &numbers);
        QVERIFY(!entry.Write().ok);
        QCOMPARE(entry.Bill().Doklad, u"2027-000002"_s);
        QVERIFY(QDir(path(BillsFile)).removeRecursively());
        QVERIFY(QFile::rename(path(u"kept"_s), path(BillsFile)));
        QCOMPARE(nextAfterRestart(), u"2027-000002"_s);
        // The retry writes the number it was given, once.
        QVERIFY(entry.Write().ok);
        QCOMPARE(nextAfterRestart(), u"2027-000003"_s);
        QCOMPARE(numbersInBills(), QStringList({u"2027-000001"_s, u"2027-000002"_s}));
    }

    // The power goes after bills.csv, before the counter file: bills.csv still says it.
    void cutAfterBillsNeverRepeats()
    {
        QCOMPARE(settle(), u"2027-000001"_s);
        QVERIFY(QFile::remove(path(DocumentCounterFile)));
        QVERIFY(QDir(dir.path()).mkdir(DocumentCounterFile));
        bool ok = false;
        QCOMPARE(settle(nullptr, &ok), u"2027-000002"_s);
        QVERIFY(ok); // the sale stands without the counter file
        QCOMPARE(nextAfterRestart(), u"2027-000003"_s);
    }

    // bills.csv moved away (or lost): the counter file goes on.
    void counterOutlivesTheBills()
    {
        QCOMPARE(settle(), u"2027-000001"_s);
        QCOMPARE(settle(), u"2027-000002"_s);
        QVERIFY(QFile::rename(path(BillsFile), path(u"bills-2026.csv"_s)));
        QCOMPARE(settle(), u"2027-000003"_s);
    }

    // Only a bill that reaches bills.csv takes a number: the logs alone take none.
    void logsAloneTakeNoNumber()
    {
        TDocumentNumbers numbers(dir.path());
        numbers.Load();
        TJournalEntry entry(
            Sale(), settings, dir.path(), [this] { return now; }, TJournalSet::Logs, &numbers);
        QVERIFY(entry.Write().ok);
        QVERIFY(entry.Bill().Doklad.isEmpty());
        QCOMPARE(nextAfterRestart(), u"2027-000001"_s);
    }

    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("number") << "2027-000042" << true;
        QTest::newRow("zero") << "2027-000000" << false;
        QTest::newRow("short") << "2027-42" << false;
        QTest::newRow("letters") << "2027-00004x" << false;
        QTest::newRow("no dash") << "2027+000042" << false;
    }
    void parse()
    {
        QFETCH(QString, text);
        TDocumentNo number;
        QTEST(TDocumentNo::Parse(text, number), "valid");
        if (number.Number != 0)
            QCOMPARE(number.Text(), text);
    }
};

QTEST_APPLESS_MAIN(TestDocumentNumbers)
#include "tst_documentnumbers.moc"
