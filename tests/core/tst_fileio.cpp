/*
 * Checks that a file is replaced whole or not at all, and that reading in pieces or up to a limit
 * stops where it should. WriteFileAtomically() is called directly, and the saves of goods, users
 * and settings go through the same full-disk test as Save functions held in its data table. Tests
 * work in a temporary folder or on a small disk of their own; those that write compare the
 * folder's listing as well as the content, so that a forgotten temporary file is noticed. The
 * reading tests tell missing, failed and too large apart.
 */
#include "core/catalogue/goodscatalogue.h"
#include "core/settings/settings.h"
#include "core/users/userobject.h"
#include "fulldisk.h"
#include "platform/core/fileio.h"
#include "testsupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

namespace {

using Save = std::function<FileResult(const QString &path, int version)>;

} // namespace

// Lets a std::function travel through the test data table. The macro specialises a Qt template and
// so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Save)

class TestFileIo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // In each row version scales the content: version 1 is the save that has to fit, version 2 a
    // bigger one tried on the full disk. For the plain write that is 3000 bytes of b, then 6000 of
    // c, so old and new content cannot be confused.
    void fullDiskKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Save>("save");
        QTest::newRow("atomic write") << "data.bin" << Save([](const QString &path, int version) {
            return WriteFileAtomically(path, QByteArray(version * 3000, 'a' + char(version)));
        });
        QTest::newRow("price list") << "zbozi.dat" << Save([](const QString &path, int version) {
            GoodsCatalogue goods;
            for (int i = 0; i < version * 40; ++i)
                goods.AddItem(QStringLiteral("Zboží %1").arg(i), i);
            return goods.SaveGoods(path);
        });
        QTest::newRow("users") << "users.dat" << Save([](const QString &path, int version) {
            TUserObject users(path);
            // The second call reads the users left by the first before it adds its own, so a full
            // disk must not hinder loading.
            users.Load();
            for (int i = 0; i < version * 20; ++i) {
                TUserRecord record;
                record.UserName = QStringLiteral("Obsluha %1").arg(i);
                users.AddUser(record);
            }
            return users.Save();
        });
        QTest::newRow("settings") << "settings.ini" << Save([](const QString &path, int version) {
            TSettings settings;
            settings.Mena = QString(version * 30, u'K');
            return SaveSettings(path, settings, {});
        });
    }
    // On a full disk a save fails with the system's reason and leaves the file as it was.
    void fullDiskKeepsTheOldFile()
    {
        QFETCH(QString, name);
        QFETCH(Save, save);
        FullDisk disk;
        // Without the rights to mount, the test is skipped and does not fail, so a run without
        // root says nothing about full disks.
        if (!disk.mounted())
            QSKIP("needs root to mount a small tmpfs");
        const QString path = disk.file(name);
        QVERIFY(save(path, 1).ok);
        const QByteArray before = ReadBytes(path);
        // Guards the comparison further down: an empty file before and after would match without
        // proving anything.
        QVERIFY(!before.isEmpty());
        // Only now, after the first save has succeeded, is the free space used up.
        disk.fill();

        const FileResult result = save(path, 2);
        QVERIFY(!result.ok);
        QVERIFY2(result.error.contains(path), qPrintable(result.error));
        QCOMPARE(ReadBytes(path), before);
        // Besides the saved file only the one that takes up the space may be there, so a failed
        // save has to clear away its temporary file. The list is sorted because name may come
        // before or after filler.
        QStringList expected = {QStringLiteral("filler"), name};
        expected.sort();
        QCOMPARE(disk.entries(), expected);
    }

    void replacesLeavingNoTemporary()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("f.dat"));
        QVERIFY(WriteFileAtomically(path, "old").ok);
        QVERIFY(WriteFileAtomically(path, "new").ok);
        QCOMPARE(ReadBytes(path), QByteArray("new"));
        // Hidden files are listed too, so a temporary whose name starts with a dot would not slip
        // through.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("f.dat")});
        // The parent folder does not exist; it is not created on the way, and the error names the
        // file.
        const FileResult failed =
            WriteFileAtomically(dir.filePath(QStringLiteral("missing/f.dat")), "x");
        QVERIFY(!failed.ok);
        QVERIFY(failed.error.contains(QStringLiteral("f.dat")));
    }

    void replacesKeepingPermissions()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("data.bin"));
        QVERIFY(WriteFileAtomically(path, "old").ok);
        // Replacing by rename puts a new file in the old one's place, so the mode does not carry
        // over by itself and has to be copied.
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0640), 0);
        QVERIFY(WriteFileAtomically(path, "new").ok);
        QCOMPARE(ReadBytes(path), QByteArray("new"));
        struct stat info = {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
        // st_mode also holds the file type; the mask keeps just the permission bits.
        QCOMPARE(info.st_mode & 07777, mode_t(0640));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    // A private file is its owner's alone from its first byte, whatever the file it replaces
    // allowed and whatever the umask lets through.
    void privateFileIsTheOwnersAlone_data()
    {
        QTest::addColumn<int>("oldMode"); // -1: no file yet
        QTest::newRow("new") << -1;
        QTest::newRow("replacing a readable file") << 0644;
        // Not even its owner may write to this file. A rename needs write permission on the folder
        // only, so replacing it still works, and the result must be 0600 and not the old 0400.
        QTest::newRow("replacing a read-only file") << 0400;
    }
    void privateFileIsTheOwnersAlone()
    {
        QFETCH(int, oldMode);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("key.pem"));
        const QByteArray name = QFile::encodeName(path);
        if (oldMode >= 0) {
            QVERIFY(WriteFileAtomically(path, "old").ok);
            QCOMPARE(::chmod(name.constData(), mode_t(oldMode)), 0);
        }
        // With a umask of 0 nothing is filtered, so a mode that is too open shows in full. The
        // umask belongs to the whole process and is put back before the first check, because a
        // failing QVERIFY leaves the function at once.
        const mode_t umaskBefore = ::umask(0);
        const FileResult written = WriteFileAtomically(path, "secret", FileAccess::OwnerOnly);
        ::umask(umaskBefore);
        QVERIFY2(written.ok, qPrintable(written.error));
        QCOMPARE(ReadBytes(path), QByteArray("secret"));
        struct stat info = {};
        QCOMPARE(::stat(name.constData(), &info), 0);
        QCOMPARE(info.st_mode & 07777, mode_t(0600));
    }

    // A write killed between its write and its rename leaves "<file>.tmp-" and six base-36
    // digits; the next save of that file removes them, and nothing that merely looks alike.
    void nextSaveRemovesItsLeftovers()
    {
        QTemporaryDir folder;
        const QDir dir(folder.path());
        const QStringList leftovers = {QStringLiteral("zbozi.dat.tmp-000000"),
                                       QStringLiteral("zbozi.dat.tmp-k3x9az")};
        // Near misses, such as another suffix, capitals, five or seven digits, an underscore,
        // another file's leftover, and a longer name that merely ends the same.
        const QStringList others = {
            QStringLiteral("zbozi.dat.bad"),         QStringLiteral("zbozi.dat.backup"),
            QStringLiteral("zbozi.dat.tmp-K3X9AZ"),  QStringLiteral("zbozi.dat.tmp-k3x9a"),
            QStringLiteral("zbozi.dat.tmp-k3x9az7"), QStringLiteral("zbozi.dat.tmp-k3x_az"),
            QStringLiteral("users.dat.tmp-k3x9az"),  QStringLiteral("xzbozi.dat.tmp-k3x9az"),
        };
        for (const QString &name : leftovers + others)
            QVERIFY(WriteBytes(dir.filePath(name), "x"));
        // Only regular files: a folder or a link of that name is not ours.
        QVERIFY(dir.mkdir(QStringLiteral("zbozi.dat.tmp-folder")));
        // The link points to an existing regular file, so the entry itself must be looked at and
        // not its target.
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("zbozi.dat.bad")),
                            dir.filePath(QStringLiteral("zbozi.dat.tmp-link01"))));

        QVERIFY(WriteFileAtomically(dir.filePath(QStringLiteral("zbozi.dat")), "new").ok);
        QStringList expected = others + QStringList{QStringLiteral("zbozi.dat"),
                                                    QStringLiteral("zbozi.dat.tmp-folder"),
                                                    QStringLiteral("zbozi.dat.tmp-link01")};
        expected.sort();
        // Folders, hidden entries and links, even broken ones, are listed, so anything removed by
        // mistake shows as a difference.
        QCOMPARE(
            dir.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                          QDir::Name),
            expected);
    }

    // A file cannot be renamed over a folder, so the write fails at its last step. The temporary,
    // complete by then, must still go: no file may remain beside the folder.
    void aFolderInThePlaceFails()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("data.bin"));
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("data.bin")));
        const FileResult result = WriteFileAtomically(path, "new");
        QVERIFY(!result.ok);
        QVERIFY(result.error.startsWith(path + QStringLiteral(": ")));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
    }
    // Pieces come in order and whole; the reader stops when told; a file that cannot be read
    // says so as ReadWholeFile does.
    void readsInChunks()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("data.bin"));
        QByteArray data;
        // The text is 3890 bytes long, so pieces of 1000 come as three full ones and a rest of
        // 890.
        for (int i = 0; i < 1000; ++i)
            data += QByteArray::number(i) + ';';
        QVERIFY(WriteBytes(path, data));
        QByteArray read;
        int pieces = 0;
        const auto collect = [&](const char *bytes, qsizetype size) {
            read.append(bytes, size);
            // With pieces of 1000 the size keeps this true to the end. With pieces of 7 the third
            // call returns false, after 21 bytes.
            return ++pieces < 3 || size > 7; // stops after the third piece of a small file
        };
        QCOMPARE(ReadFileInChunks(path, 1000, collect).status, ReadStatus::Ok);
        QCOMPARE(read, data);
        // collect holds both by reference, so they have to be reset between runs.
        read.clear();
        pieces = 0;
        // Being told to stop is no failure: the status is still Ok.
        QCOMPARE(ReadFileInChunks(path, 7, collect).status, ReadStatus::Ok);
        QCOMPARE(read, data.left(21));

        QCOMPARE(ReadFileInChunks(path + QStringLiteral(".none"), 7, collect).status,
                 ReadStatus::Missing);
        const ReadResult folderRead = ReadFileInChunks(folder.path(), 7, collect);
        QCOMPARE(folderRead.status, ReadStatus::Failed);
        QVERIFY(folderRead.error.startsWith(folder.path()));
    }

    // A file over the limit is refused after its size, a device after limit + 1 bytes.
    void readsUpToALimit()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("data.bin"));
        QVERIFY(WriteBytes(path, "12345"));
        // A file of exactly the limit is accepted; one byte over is refused.
        QCOMPARE(ReadWholeFile(path, 5).data, QByteArray("12345"));
        QCOMPARE(ReadWholeFile(path, 4).status, ReadStatus::TooLarge);
        // This device never ends and reports no size, so only counting the bytes while reading can
        // stop it. What was read up to then is not handed out.
        const ReadResult zero = ReadWholeFile(QStringLiteral("/dev/zero"), 1 << 20);
        QCOMPARE(zero.status, ReadStatus::TooLarge);
        QVERIFY(zero.data.isEmpty());
        // A device that ends at once is a good read of nothing, whatever the limit.
        QCOMPARE(ReadWholeFile(QStringLiteral("/dev/null"), 4).status, ReadStatus::Ok);
    }
};

QTEST_GUILESS_MAIN(TestFileIo)
#include "tst_fileio.moc"
