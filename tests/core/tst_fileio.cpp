#include "core/catalogue/goodscatalogue.h"
#include "core/settings/settings.h"
#include "core/users/userobject.h"
#include "platform/core/fileio.h"
#include "testsupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

namespace {

// A small tmpfs, filled to the last byte after the original files were written.
class FullDisk
{
public:
    FullDisk()
    {
        if (::geteuid() != 0 || !m_folder.isValid())
            return;
        const QByteArray where = QFile::encodeName(m_folder.path());
        m_mounted = ::mount("tmpfs", where.constData(), "tmpfs", 0, "size=64k") == 0;
    }
    ~FullDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder.path()).constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    QString file(const QString &name) const { return QDir(m_folder.path()).filePath(name); }

    void fill() const
    {
        const int fd = ::open(QFile::encodeName(file(QStringLiteral("filler"))).constData(),
                              O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        QVERIFY(fd >= 0);
        const QByteArray block(512, 'x');
        while (::write(fd, block.constData(), size_t(block.size())) > 0) {
        }
        const QByteArray byte(1, 'x');
        while (::write(fd, byte.constData(), 1) > 0) {
        }
        QCOMPARE(errno, ENOSPC);
        ::close(fd);
    }
    QStringList entries() const
    {
        return QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

private:
    QTemporaryDir m_folder;
    bool m_mounted = false;
};

using Save = std::function<FileResult(const QString &path, int version)>;

} // namespace

Q_DECLARE_METATYPE(Save)

class TestFileIo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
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
        if (!disk.mounted())
            QSKIP("needs root to mount a small tmpfs");
        const QString path = disk.file(name);
        QVERIFY(save(path, 1).ok);
        const QByteArray before = ReadBytes(path);
        QVERIFY(!before.isEmpty());
        disk.fill();

        const FileResult result = save(path, 2);
        QVERIFY(!result.ok);
        QVERIFY2(result.error.contains(path), qPrintable(result.error));
        QCOMPARE(ReadBytes(path), before);
        QStringList expected = {QStringLiteral("filler"), name};
        expected.sort();
        QCOMPARE(disk.entries(), expected);
    }

    void replacesKeepingPermissions()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("data.bin"));
        QVERIFY(WriteFileAtomically(path, "old").ok);
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0640), 0);
        QVERIFY(WriteFileAtomically(path, "new").ok);
        QCOMPARE(ReadBytes(path), QByteArray("new"));
        struct stat info = {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
        QCOMPARE(info.st_mode & 07777, mode_t(0640));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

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
};

QTEST_GUILESS_MAIN(TestFileIo)
#include "tst_fileio.moc"
