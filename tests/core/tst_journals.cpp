/*
 * Appends sales to a text journal, log.txt, and a semicolon-separated one, log.csv, in temporary
 * folders and compares the bytes that arrive there. A bill built by sale() goes through
 * WriteJournals(), or through a TJournalEntry where one entry has to be tried more than once.
 * log.txt is written before log.csv, so the state of the two files tells how far a failed attempt
 * got. The settings object is shared by the tests, and init() puts its currency back each time.
 * The working folder, the file size limit and the signal handler belong to the whole process, so a
 * test that changes them restores them before it checks the results.
 */
#include "core/settlement/journals.h"
#include "core/stations/tariff.h"
#include "fulldisk.h"
#include "platform/core/cp1250.h"
#include "platform/core/regionalsettings.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Ends an entry in log.txt. The tests count it to get the number of entries, and look for it at
// the end of the file to know that the last entry is whole.
const QByteArray Separator = QByteArray(62, '-') + "\r\n";
// účet;čas;uživatel;internet_čas;internet_cena;zboží_cena;cena_celkem in Windows-1250
const QByteArray CsvHeader = "\xfa\xe8"
                             "et;\xe8"
                             "as;u\x9e"
                             "ivatel;internet_\xe8"
                             "as;"
                             "internet_cena;zbo\x9e\xed_cena;cena_celkem\r\n";

// Passed as the clock, so that the expected texts can spell out the stamp: 15.6.2024 14:05:09,
// with the month unpadded but the minutes and seconds in two digits.
QDateTime pinnedNow()
{
    return QDateTime(QDate(2024, 6, 15), QTime(14, 5, 9));
}

// Gives the raw bytes, with no line end or encoding conversion, so CR LF and Windows-1250 are
// compared as they are on disk. A file that cannot be opened gives a marker, which keeps it apart
// from an empty one in a comparison.
QByteArray contents(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll();
}

// What the journals print of a bill: the account number, the user, the span, the tariff and the
// goods amount.
TBillRecord sale(const QString &accountNo, const QString &user = u"admin"_s,
                 TDateTime inetTime = 0.0, double inetPrice = 0.0, double goodsPrice = 9.5)
{
    // No total is set here. The total the tests expect in the journals is the tariff price plus
    // the goods, for example 60,00 + 64,90 = 124,90.
    TBillRecord bill;
    bill.AccountNo = accountNo;
    bill.User = user;
    bill.InetTime = inetTime;
    bill.InetTariff = inetPrice;
    bill.GoodsAmount = goodsPrice;
    return bill;
}

// The system's own text for an errno value. Asking for it at run time keeps the checks independent
// of the language the system words its messages in.
QString reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

class TestJournals : public QObject
{
    Q_OBJECT

    TSettings settings;

    // Stands outside the slots, so Qt Test does not run it as a test. It hands the result back
    // unchecked, because the failure tests need it as much as the others. The account number is
    // fixed, which is why the expected texts repeat it.
    FileResult write(const QString &folder, const QString &user = u"admin"_s,
                     TDateTime inetTime = 0.0, double inetPrice = 0.0, double goodsPrice = 9.5)
    {
        return WriteJournals(sale(u"2406151234"_s, user, inetTime, inetPrice, goodsPrice), settings,
                             folder, pinnedNow);
    }

private Q_SLOTS:
    // The decimal comma and the order of the date depend on the regional settings, so they are
    // pinned once before any test compares a text.
    void initTestCase() { PinCzechRegionalSettings(); }

    // Runs before every test and every data row. entries() changes the currency, and its last row
    // leaves "Kč;-" behind, which would show up in the prices of the tests that follow.
    void init() { settings.Mena = u"Kč"_s; }

    void directSaleExampleByteForByte()
    {
        // The expected bytes are written out as escapes here, while entries() gets them from
        // ToCp1250(). An error in that conversion therefore cannot hide in both tests.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const FileResult result = write(dir.path());
        QVERIFY2(result.ok, qPrintable(result.error));

        QCOMPARE(contents(dir.filePath(u"log.txt"_s)),
                 QByteArray("#2406151234 [15.6.2024 14:05:09] Vystavil: admin\r\n"
                            "Internet 0:00:00 => cena: 0,00 K\xe8\r\n"
                            "Cena zbo\x9e\xed: 9,50 K\xe8, celkov\xe1 cena: 9,50 K\xe8\r\n") +
                     Separator);
        // log.csv did not exist, so it starts with the header; log.txt has none. The CSV row holds
        // the same values as the text entry, without the labels.
        QCOMPARE(contents(dir.filePath(u"log.csv"_s)),
                 CsvHeader + "#2406151234;15.6.2024 14:05:09;admin;0:00:00;0,00 K\xe8;"
                             "9,50 K\xe8;9,50 K\xe8\r\n");
    }

    // The txt column leaves out the closing separator and the csv column the header, since
    // entries() adds both.
    void entries_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("mena");
        QTest::addColumn<double>("inetTime");
        QTest::addColumn<double>("goodsPrice");
        QTest::addColumn<QString>("txt");
        QTest::addColumn<QString>("csv");

        // The tariff price and the discounted goods, not what the customer paid.
        QTest::newRow("station bill with discounts")
            << u"Jana Nováková"_s << u"Kč"_s << 47 * 60 / 86400.0 << 64.9
            << u"#2406151234 [15.6.2024 14:05:09] Vystavil: Jana Nováková\r\n"
               "Internet 0:47:00 => cena: 60,00 Kč\r\n"
               "Cena zboží: 64,90 Kč, celková cena: 124,90 Kč\r\n"_s
            << u"#2406151234;15.6.2024 14:05:09;Jana Nováková;0:47:00;60,00 Kč;64,90 Kč;"
               "124,90 Kč\r\n"_s;
        // A span is a fraction of a day, so 25 / 24.0 is 25 hours. The printed time drops the
        // whole day and reads 1:00:00, but the price still covers all 25 hours.
        QTest::newRow("25 hours as the time of day")
            << u"admin"_s << u"Kč"_s << 25 / 24.0 << 0.0
            << u"#2406151234 [15.6.2024 14:05:09] Vystavil: admin\r\n"
               "Internet 1:00:00 => cena: 1515,00 Kč\r\n"
               "Cena zboží: 0,00 Kč, celková cena: 1515,00 Kč\r\n"_s
            << u"#2406151234;15.6.2024 14:05:09;admin;1:00:00;1515,00 Kč;0,00 Kč;"
               "1515,00 Kč\r\n"_s;
        // In doubles 0.3 - 0.1 - 0.2 is about -2.8e-17, not 0. It has to print as 0,00 and not as
        // -0,00.
        QTest::newRow("goods a hair below zero")
            << u"admin"_s << u"Kč"_s << 0.0 << 0.3 - 0.1 - 0.2
            << u"#2406151234 [15.6.2024 14:05:09] Vystavil: admin\r\n"
               "Internet 0:00:00 => cena: 0,00 Kč\r\n"
               "Cena zboží: 0,00 Kč, celková cena: 0,00 Kč\r\n"_s
            << u"#2406151234;15.6.2024 14:05:09;admin;0:00:00;0,00 Kč;0,00 Kč;0,00 Kč\r\n"_s;
        // The separator inside a value puts the whole CSV field in quotes; log.txt takes the name
        // as it is.
        QTest::newRow("semicolon in the user name")
            << u"Novák; Jan"_s << u"Kč"_s << 0.0 << 9.5
            << u"#2406151234 [15.6.2024 14:05:09] Vystavil: Novák; Jan\r\n"
               "Internet 0:00:00 => cena: 0,00 Kč\r\n"
               "Cena zboží: 9,50 Kč, celková cena: 9,50 Kč\r\n"_s
            << u"#2406151234;15.6.2024 14:05:09;\"Novák; Jan\";0:00:00;0,00 Kč;9,50 Kč;"
               "9,50 Kč\r\n"_s;
        // Quotes inside a CSV field are doubled and the field itself is quoted, so "Honza" becomes
        // ""Honza"" within the outer pair.
        QTest::newRow("double quotes in the user name")
            << u"Jan \"Honza\" Novák"_s << u"Kč"_s << 0.0 << 9.5
            << u"#2406151234 [15.6.2024 14:05:09] Vystavil: Jan \"Honza\" Novák\r\n"
               "Internet 0:00:00 => cena: 0,00 Kč\r\n"
               "Cena zboží: 9,50 Kč, celková cena: 9,50 Kč\r\n"_s
            << u"#2406151234;15.6.2024 14:05:09;\"Jan \"\"Honza\"\" Novák\";0:00:00;0,00 Kč;"
               "9,50 Kč;9,50 Kč\r\n"_s;
        // A leading equals sign gets an apostrophe before it and the field is quoted, which makes
        // a spreadsheet show the name as text. log.txt keeps it unchanged.
        QTest::newRow("user name a spreadsheet would run")
            << u"=SUM(A1)"_s << u"Kč"_s << 0.0 << 9.5
            << u"#2406151234 [15.6.2024 14:05:09] Vystavil: =SUM(A1)\r\n"
               "Internet 0:00:00 => cena: 0,00 Kč\r\n"
               "Cena zboží: 9,50 Kč, celková cena: 9,50 Kč\r\n"_s
            << u"#2406151234;15.6.2024 14:05:09;\"'=SUM(A1)\";0:00:00;0,00 Kč;9,50 Kč;"
               "9,50 Kč\r\n"_s;
        // The currency is part of each printed amount, so all three price fields need quotes,
        // while the user and the time stay bare.
        QTest::newRow("semicolon in the currency")
            << u"admin"_s << u"Kč;-"_s << 0.0 << 9.5
            << u"#2406151234 [15.6.2024 14:05:09] Vystavil: admin\r\n"
               "Internet 0:00:00 => cena: 0,00 Kč;-\r\n"
               "Cena zboží: 9,50 Kč;-, celková cena: 9,50 Kč;-\r\n"_s
            << u"#2406151234;15.6.2024 14:05:09;admin;0:00:00;\"0,00 Kč;-\";\"9,50 Kč;-\";"
               "\"9,50 Kč;-\"\r\n"_s;
    }

    void entries()
    {
        QFETCH(QString, user);
        QFETCH(QString, mena);
        QFETCH(double, inetTime);
        QFETCH(double, goodsPrice);
        QFETCH(QString, txt);
        QFETCH(QString, csv);
        // Set before the price is worked out and the sale written, as both take the same settings.
        settings.Mena = mena;
        QTemporaryDir dir;
        QVERIFY(dir.isValid());

        // The price comes from InternetPrice() and not from the row, so the expected texts also
        // pin the tariff: 47 minutes have to give 60,00.
        const FileResult result =
            write(dir.path(), user, inetTime, InternetPrice(inetTime, settings), goodsPrice);
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(contents(dir.filePath(u"log.txt"_s)), ToCp1250(txt) + Separator);
        QCOMPARE(contents(dir.filePath(u"log.csv"_s)), CsvHeader + ToCp1250(csv));
    }

    // Bare names land in the working folder; the header comes once, entries are appended.
    void appendsInTheWorkingFolder()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        // The folder and the clock are left to their defaults, so the stamp is not known and only
        // the start of each entry can be checked below.
        const FileResult first = WriteJournals(sale(u"2406150001"_s));
        const FileResult second = WriteJournals(sale(u"2406150002"_s, u"admin"_s, 0.0, 0.0, 12.0));
        // A failing QVERIFY leaves the function at once. Checking the results first could strand
        // the process in a folder that is removed with the QTemporaryDir.
        QVERIFY(QDir::setCurrent(previous));
        QVERIFY2(first.ok, qPrintable(first.error));
        QVERIFY2(second.ok, qPrintable(second.error));

        const QList<QByteArray> txt = contents(dir.filePath(u"log.txt"_s)).split('\n');
        QCOMPARE(txt.size(), 9); // two entries of four lines, then the end after the last CR LF
        QVERIFY(txt.at(0).startsWith("#2406150001 ["));
        QVERIFY(txt.at(4).startsWith("#2406150002 ["));
        // split() took the LF away but left the CR, so adding the LF back gives the complete line.
        QCOMPARE(txt.at(7) + '\n', Separator);

        const QList<QByteArray> csv = contents(dir.filePath(u"log.csv"_s)).split('\n');
        // The header, two rows and the empty rest after the last CR LF.
        QCOMPARE(csv.size(), 4);
        QCOMPARE(csv.at(0) + '\n', CsvHeader);
        QVERIFY(csv.at(1).startsWith("#2406150001;"));
        QVERIFY(csv.at(2).startsWith("#2406150002;"));
        QVERIFY(csv.at(3).isEmpty());
    }

    // What counts for the header is whether log.csv exists, not whether it holds anything: even an
    // empty one gets just the row.
    void existingFilesAreAppendedWithoutHeader()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile txt(dir.filePath(u"log.txt"_s));
        QVERIFY(txt.open(QIODevice::WriteOnly));
        txt.write("older entry\r\n");
        txt.close();
        QFile csv(dir.filePath(u"log.csv"_s));
        QVERIFY(csv.open(QIODevice::WriteOnly)); // empty
        csv.close();

        const FileResult result = write(dir.path());
        QVERIFY2(result.ok, qPrintable(result.error));
        QVERIFY(contents(dir.filePath(u"log.txt"_s)).startsWith("older entry\r\n#2406151234 ["));
        QCOMPARE(contents(dir.filePath(u"log.csv"_s)),
                 QByteArray("#2406151234;15.6.2024 14:05:09;admin;0:00:00;0,00 K\xe8;"
                            "9,50 K\xe8;9,50 K\xe8\r\n"));
    }

    // The blocked column is a small code: "dir:" and a name puts a folder in that file's place,
    // "missing" aims at a folder that is not there, and "readonly" takes away the write
    // permission.
    void failures_data()
    {
        QTest::addColumn<QString>("blocked"); // what stands in the way
        QTest::addColumn<QString>("failingFile");
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("txtWritten");
        QTest::newRow("log.txt is a folder") << u"dir:log.txt"_s << u"log.txt"_s << EISDIR << false;
        // The one row where log.txt is already complete when the failure comes.
        QTest::newRow("log.csv is a folder") << u"dir:log.csv"_s << u"log.csv"_s << EISDIR << true;
        QTest::newRow("folder does not exist") << u"missing"_s << u"log.txt"_s << ENOENT << false;
        QTest::newRow("read-only folder") << u"readonly"_s << u"log.txt"_s << EACCES << false;
    }

    void failures()
    {
        QFETCH(QString, blocked);
        QFETCH(QString, failingFile);
        QFETCH(int, error);
        QFETCH(bool, txtWritten);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QString folder = dir.path();
        if (blocked.startsWith(u"dir:")) {
            QVERIFY(QDir(folder).mkdir(blocked.mid(4)));
        } else if (blocked == u"missing") {
            folder = dir.filePath(u"missing"_s);
        } else if (blocked == u"readonly") {
            if (::geteuid() == 0)
                QSKIP("permissions do not hold back root");
            // New files cannot be created in a folder without write permission, hence EACCES on
            // log.txt, the first one tried.
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        }

        const FileResult result = write(folder);
        // Done ahead of the checks, which may leave the function. It names dir.path() because
        // folder does not exist in the "missing" row.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QVERIFY(!result.ok);
        QVERIFY2(result.error.contains(failingFile), qPrintable(result.error));
        QVERIFY2(result.error.contains(reason(error)), qPrintable(result.error));
        // log.txt comes first and keeps what reached it; log.csv is not touched after it failed.
        if (txtWritten)
            QVERIFY(contents(QDir(folder).filePath(u"log.txt"_s)).endsWith(Separator));
        else
            QVERIFY(!QFile::exists(QDir(folder).filePath(u"log.csv"_s)));
    }

    // log.txt has the sale when the disk fills: log.csv fails as it is created, and goes again.
    void diskFullOnCsv()
    {
        FullDisk disk;
        if (!disk.mounted())
            QSKIP("mounting a small tmpfs needs root");
        const QString folder = QFileInfo(disk.file(u"log.csv"_s)).absolutePath();
        // A folder in the place of log.csv makes the first attempt stop after log.txt. The second
        // attempt then has only log.csv left to write.
        QVERIFY(QDir(folder).mkdir(u"log.csv"_s));
        TJournalEntry entry(sale(u"2406151234"_s), settings, folder, pinnedNow, TJournalSet::Logs);
        QVERIFY(!entry.Write().ok);
        QVERIFY(QDir(folder).rmdir(u"log.csv"_s));
        // The disk is filled only after log.txt has its entry; filled earlier, it would make
        // log.txt fail instead.
        disk.fill();

        const FileResult result = entry.Write();
        QVERIFY(!result.ok);
        QVERIFY2(result.error.contains(u"log.csv"_s), qPrintable(result.error));
        QVERIFY2(result.error.contains(reason(ENOSPC)), qPrintable(result.error));
        QVERIFY(contents(disk.file(u"log.txt"_s)).endsWith(Separator));
        // A file can be created even where its data no longer fits. Left behind empty, it would
        // count as an existing log.csv and never get its header.
        QVERIFY(!QFile::exists(disk.file(u"log.csv"_s)));
    }

    // A link planted in a journal's place is refused; what it points to stays as it was, or
    // missing.
    void plantedLinkIsRefused_data()
    {
        QTest::addColumn<QString>("journal");
        QTest::addColumn<bool>("targetExists");
        QTest::newRow("log.txt to a file") << u"log.txt"_s << true;
        QTest::newRow("log.csv to a file") << u"log.csv"_s << true;
        // Opening a dangling link for writing would normally create its target, so here the target
        // must still be missing afterwards.
        QTest::newRow("log.txt to nothing yet") << u"log.txt"_s << false;
    }
    void plantedLinkIsRefused()
    {
        QFETCH(QString, journal);
        QFETCH(bool, targetExists);
        QTemporaryDir dir;
        QTemporaryDir elsewhere;
        // The target lies in a second folder, apart from the journals.
        QVERIFY(dir.isValid() && elsewhere.isValid());
        const QString target = elsewhere.filePath(u"secret"_s);
        if (targetExists) {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("untouched\n");
        }
        QVERIFY(QFile::link(target, dir.filePath(journal)));

        const FileResult result = write(dir.path());
        QVERIFY(!result.ok);
        QVERIFY2(result.error.contains(journal), qPrintable(result.error));
        QVERIFY2(result.error.contains(u"symbolický odkaz"_s), qPrintable(result.error));
        if (targetExists)
            QCOMPARE(contents(target), QByteArray("untouched\n"));
        else
            QVERIFY(!QFile::exists(target));
        // The link itself also stays, and is not replaced by a regular file.
        QVERIFY(QFileInfo(dir.filePath(journal)).isSymLink());
    }

    // Confirming again after a failure puts the same sale, with the first attempt's time, only
    // into the journal that lacks it.
    void retryWritesOnlyWhatIsMissing()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(QDir(dir.path()).mkdir(u"log.csv"_s));
        // Each call of the clock is a minute later than the one before: 14:05:09, then 14:06:09.
        // The 14:05:09 expected in log.csv proves that the retry keeps the first stamp.
        int calls = 0;
        TJournalEntry entry(
            sale(u"2406151234"_s), settings, dir.path(),
            [&] { return pinnedNow().addSecs(60 * calls++); }, TJournalSet::Logs);
        QVERIFY(!entry.Write().ok);
        // log.txt has the entry and log.csv does not, so the entry is partly written but not
        // finished.
        QVERIFY(entry.AnyWritten());
        QVERIFY(!entry.Written());
        QVERIFY(QDir(dir.path()).rmdir(u"log.csv"_s));

        const FileResult result = entry.Write();
        QVERIFY2(result.ok, qPrintable(result.error));
        QVERIFY(entry.Written());
        QCOMPARE(contents(dir.filePath(u"log.txt"_s)).count(Separator), 1);
        QCOMPARE(contents(dir.filePath(u"log.csv"_s)),
                 CsvHeader + QByteArray("#2406151234;15.6.2024 14:05:09;admin;0:00:00;0,00 K\xe8;"
                                        "9,50 K\xe8;9,50 K\xe8\r\n"));
        // Writing a finished entry again succeeds and adds nothing.
        QVERIFY(entry.Write().ok);
        QCOMPARE(contents(dir.filePath(u"log.txt"_s)).count(Separator), 1);
    }

    // An entry that cannot be written whole leaves no part of itself behind.
    void partialEntryIsCutBack()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(write(dir.path()).ok);
        const QByteArray before = contents(dir.filePath(u"log.txt"_s));
        rlimit previous{};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &previous), 0);
        rlimit tight = previous;
        // Leaves room for 20 bytes after the first entry, which is as far as "#2406151234
        // [15.6.20", so the second one breaks off within its first line.
        tight.rlim_cur = rlim_t(before.size() + 20);
        // SIGXFSZ ends the process by default. Once it is ignored, a write over the limit fails
        // with EFBIG instead.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &tight), 0);
        // The limit holds for the whole process, test output sent to a file included, so nothing
        // but this call runs under it.
        const FileResult result = write(dir.path());
        ::setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);

        QVERIFY(!result.ok);
        QVERIFY2(result.error.contains(reason(EFBIG)), qPrintable(result.error));
        QCOMPARE(contents(dir.filePath(u"log.txt"_s)), before);
    }

    // A log.csv created by a write that failed before its header was complete is removed, so the
    // next attempt starts it again with the header.
    void failedHeaderLeavesNoCsv()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // log.txt is written first, so that only the new log.csv meets the size limit of 0.
        QVERIFY(QDir(dir.path()).mkdir(u"log.csv"_s));
        TJournalEntry entry(sale(u"2406151234"_s), settings, dir.path(), pinnedNow,
                            TJournalSet::Logs);
        QVERIFY(!entry.Write().ok);
        QVERIFY(QDir(dir.path()).rmdir(u"log.csv"_s));
        rlimit previous{};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &previous), 0);
        rlimit none = previous;
        // The limit does not stop the file from being created, but not even the first byte of the
        // header can go in.
        none.rlim_cur = 0;
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &none), 0);
        const FileResult result = entry.Write();
        ::setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);

        QVERIFY(!result.ok);
        QVERIFY2(result.error.contains(u"log.csv"_s), qPrintable(result.error));
        QVERIFY2(result.error.contains(reason(EFBIG)), qPrintable(result.error));
        QVERIFY(!QFile::exists(dir.filePath(u"log.csv"_s)));
    }
};

QTEST_GUILESS_MAIN(TestJournals)
#include "tst_journals.moc"
