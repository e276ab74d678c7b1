/*
 * Checks how DataFile loads a file that is whole, damaged, useless, missing or unreadable, using a
 * tiny format made up for the test. load passes two callbacks that share `whole`: the first parses
 * the bytes and keeps the usable part there, the second builds a correct file from it for the
 * rewrite. The tests then compare the status, the message and the bytes on disk, both in the file
 * and in the .bad file beside it.
 */
#include "fulldisk.h"
#include "platform/core/datafile.h"
#include "testsupport.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// %1 is the file's name without its folder. %2 is the reason in the second text and the full path
// in the third.
const DataFile::Messages Texts = {QStringLiteral("%1 damaged"), QStringLiteral("%1: %2"),
                                  QStringLiteral("%1 useless at %2")};

// A file whose first byte counts the bytes that follow; those that are there are whole.
DataFileLoad load(const QString &path, QByteArray &whole)
{
    return DataFile::Load(
        path, Texts,
        [&whole](const QByteArray &data) {
            // An empty file gives -1, which equals its size minus one, so it counts as whole with
            // nothing in it.
            const int declared = data.isEmpty() ? -1 : data.at(0);
            // mid stops at the end of the data. For a count of 5 followed by "ab" it keeps "ab",
            // and 5 against 2 means damaged; with nothing after the count there is nothing usable.
            whole = data.mid(1, declared);
            if (declared == data.size() - 1)
                return DataFileParse::Whole;
            return whole.isEmpty() ? DataFileParse::NothingUsable : DataFileParse::Damaged;
        },
        [&whole] { return char(whole.size()) + whole; });
}

// Two paths with the same number are names of one file. Gives 0 when the path cannot be examined.
ino_t inodeOf(const QString &path)
{
    struct stat info = {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

} // namespace

class TestDataFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { PinCzechRegionalSettings(); }

    void outcomes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("onDisk"); // afterwards; .bad holds `bytes` when damaged
        // The literals are split because a and b are hex digits and would otherwise be read as
        // part of the \x escape.
        QTest::newRow("whole") << QByteArray("\x02"
                                             "ab")
                               << int(DataFileLoad::Loaded)
                               << QByteArray("\x02"
                                             "ab");
        QTest::newRow("damaged") << QByteArray("\x05"
                                               "ab")
                                 << int(DataFileLoad::Damaged)
                                 << QByteArray("\x02"
                                               "ab");
        QTest::newRow("nothing usable")
            << QByteArray("\x05") << int(DataFileLoad::Unreadable) << QByteArray("\x05");
    }
    void outcomes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, onDisk);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("data.dat"));
        QVERIFY(WriteBytes(path, bytes));
        // An older .bad file shows the difference: a damaged file must replace it, the other
        // outcomes must leave it alone.
        QVERIFY(WriteBytes(path + QStringLiteral(".bad"), "older"));

        QByteArray whole;
        const DataFileLoad result = load(path, whole);
        QTEST(int(result.status), "status");
        QCOMPARE(ReadBytes(path), onDisk);
        switch (result.status) {
        case DataFileLoad::Damaged:
            QCOMPARE(result.message, QStringLiteral("data.dat damaged"));
            QVERIFY2(result.rewritten.ok, qPrintable(result.rewritten.error));
            QCOMPARE(ReadBytes(path + QStringLiteral(".bad")), bytes);
            break;
        case DataFileLoad::Unreadable:
            QCOMPARE(result.message,
                     QStringLiteral("data.dat useless at %1").arg(QDir::toNativeSeparators(path)));
            QCOMPARE(ReadBytes(path + QStringLiteral(".bad")), QByteArray("older"));
            break;
        default:
            QVERIFY(result.message.isEmpty());
            QCOMPARE(ReadBytes(path + QStringLiteral(".bad")), QByteArray("older"));
        }
    }

    void missingAndUnreadable()
    {
        QTemporaryDir dir;
        QByteArray whole;
        QCOMPARE(load(dir.filePath(QStringLiteral("none.dat")), whole).status,
                 DataFileLoad::Missing);
        // A folder in the file's place exists but cannot be read as a file, so it is Unreadable
        // and not Missing.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.dat")));
        const DataFileLoad result = load(dir.filePath(QStringLiteral("folder.dat")), whole);
        QCOMPARE(result.status, DataFileLoad::Unreadable);
        QVERIFY2(result.message.startsWith(QStringLiteral("folder.dat: ")) &&
                     result.message.contains(dir.filePath(QStringLiteral("folder.dat"))),
                 qPrintable(result.message));
    }

    // The .bad name is a second link to the original, which stays in place.
    void keepingLeavesTheOriginalInPlace()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("data.dat"));
        QVERIFY(WriteBytes(path, "damaged"));
        QVERIFY(WriteBytes(path + QStringLiteral(".bad"), "older"));
        // Taken beforehand, so that a rename followed by a new file at the old path would be
        // noticed.
        const ino_t original = inodeOf(path);

        QVERIFY(DataFile::KeepDamaged(path, "damaged").ok);
        QCOMPARE(inodeOf(path), original);
        QCOMPARE(inodeOf(path + QStringLiteral(".bad")), original);
        QCOMPARE(ReadBytes(path), QByteArray("damaged"));
    }

    // When the rewrite cannot be written, the damaged original is still there to be read again.
    void rewriteOnAFullDiskKeepsTheOriginal()
    {
        FullDisk disk;
        if (!disk.mounted())
            QSKIP("needs root to mount a small tmpfs");
        const QString path = disk.file(QStringLiteral("data.dat"));
        // The count says 100 but 3000 bytes follow, so the file is damaged with its first 100
        // bytes usable, and a rewrite is due.
        const QByteArray bytes = char(100) + QByteArray(3000, 'a');
        QVERIFY(WriteBytes(path, bytes));
        disk.fill();

        QByteArray whole;
        const DataFileLoad result = load(path, whole);
        // The load still succeeds with what was usable; the failed rewrite is reported apart, in
        // `rewritten`.
        QCOMPARE(result.status, DataFileLoad::Damaged);
        QVERIFY(!result.rewritten.ok);
        QVERIFY2(result.rewritten.error.contains(path), qPrintable(result.rewritten.error));
        QCOMPARE(ReadBytes(path), bytes);
        // Keeping the original works on a full disk because a second name needs no room for the
        // data.
        QCOMPARE(ReadBytes(path + QStringLiteral(".bad")), bytes);
    }
};

QTEST_GUILESS_MAIN(TestDataFile)
#include "tst_datafile.moc"
