/*
 * Tests where the program puts its settings and data, and how those folders are made.
 * XdgConfigHome, XdgDataHome and ChooseFileLocations work on values passed in, so their tests need
 * no real folders. IsInstalledExecutable, MakeUserFolder and ApplyFileLocations run in temporary
 * trees, where modes and links can be checked. ApplyFileLocations changes the working folder and
 * the settings path of the whole process, so its test puts the working folder back.
 */
#include "core/settings/settings.h"
#include "platform/core/filelocations.h"
#include "platform/core/installation.h"
#include "platform/core/userfolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Gives the permission bits, or -1 when stat fails, which equals no real mode and so fails the
// comparison.
int modeOf(const QString &path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// Makes the parent folders first, since opening for writing creates the file but not the way to
// it. An existing file is emptied; the destructor closes it.
bool touch(const QString &path)
{
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly);
}

} // namespace

class TestFileLocations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void xdgBaseFolders_data()
    {
        QTest::addColumn<QString>("configValue");
        QTest::addColumn<QString>("dataValue");
        QTest::addColumn<QString>("config");
        QTest::addColumn<QString>("data");
        QTest::newRow("unset") << QString() << QString() << "/home/pokladna/.config"
                               << "/home/pokladna/.local/share";
        // A slash at the end and a double slash are cleaned away, so that later joins and
        // comparisons see one form of the path.
        QTest::newRow("absolute") << "/srv/conf/"
                                  << "/srv//data"
                                  << "/srv/conf"
                                  << "/srv/data";
        // Relative values are invalid by the rules and must not put files under the working folder.
        QTest::newRow("relative") << "conf"
                                  << "./data"
                                  << "/home/pokladna/.config"
                                  << "/home/pokladna/.local/share";
    }
    void xdgBaseFolders()
    {
        QFETCH(QString, configValue);
        QFETCH(QString, dataValue);
        QProcessEnvironment environment;
        // A null string means the variable is left out of the environment altogether, which is not
        // the same as setting it to an empty value.
        if (!configValue.isNull())
            environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configValue);
        if (!dataValue.isNull())
            environment.insert(QStringLiteral("XDG_DATA_HOME"), dataValue);
        const QString home = QStringLiteral("/home/pokladna");
        // QTEST compares the result with the data column named in quotes.
        QTEST(XdgConfigHome(environment, home), "config");
        QTEST(XdgDataHome(environment, home), "data");
    }

    void chooseLocations_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("dataDir");
        QTest::addColumn<QString>("settingsFolder");
        QTest::addColumn<QString>("dataFolder");
        const QString current = QDir::currentPath();
        QTest::newRow("portable") << false << QString() << "/opt/kasa" << QString();
        // A relative folder is taken from the current working folder and cleaned: data/../den
        // becomes den below it. Settings stay beside the program.
        QTest::newRow("portable, --data-dir") << false << "data/../den"
                                              << "/opt/kasa" << current + "/den";
        QTest::newRow("installed") << true << QString() << "/cfg/velmorin"
                                   << "/share/velmorin";
        // The option moves only the data; the settings stay in the user's configuration folder.
        QTest::newRow("installed, --data-dir") << true << "/mnt/kasa/"
                                               << "/cfg/velmorin"
                                               << "/mnt/kasa";
    }
    void chooseLocations()
    {
        QFETCH(bool, installed);
        QFETCH(QString, dataDir);
        const TFileLocations locations =
            ChooseFileLocations(installed, QStringLiteral("/opt/kasa"), dataDir,
                                QStringLiteral("/cfg"), QStringLiteral("/share"));
        QTEST(locations.settingsFolder, "settingsFolder");
        QTEST(locations.dataFolder, "dataFolder");
    }

    void installedByPlace()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        // The path is relative to the folder of the program, so stage/bin leads to
        // stage/share/applications.
        const QString desktopEntry = QStringLiteral("../share/applications/velmorin.desktop");
        const QString usrBin = root.filePath(QStringLiteral("usr/bin"));
        const QString staged = root.filePath(QStringLiteral("stage/bin"));
        const QString build = root.filePath(QStringLiteral("build"));
        QVERIFY(QDir().mkpath(usrBin) && QDir().mkpath(staged) && QDir().mkpath(build));
        // Stands for a system where /bin is a link to /usr/bin. A program started through the link
        // must count as installed, so plain comparison of the two paths is not enough.
        QVERIFY(QFile::link(root.filePath(QStringLiteral("usr/bin")),
                            root.filePath(QStringLiteral("bin"))));

        QVERIFY(IsInstalledExecutable(usrBin, usrBin, desktopEntry));
        QVERIFY(IsInstalledExecutable(root.filePath(QStringLiteral("bin")), usrBin, desktopEntry));
        QVERIFY(!IsInstalledExecutable(build, usrBin, desktopEntry));
        // The staged folder has no desktop entry yet. The same call succeeds below once the entry
        // exists, so the entry alone makes the difference.
        QVERIFY(!IsInstalledExecutable(staged, usrBin, desktopEntry));
        // Installed into another prefix: its desktop entry sits where the build put it.
        QVERIFY(touch(root.filePath(QStringLiteral("stage/share/applications/velmorin.desktop"))));
        QVERIFY(IsInstalledExecutable(staged, usrBin, desktopEntry));
        QVERIFY(
            !IsInstalledExecutable(root.filePath(QStringLiteral("gone")), usrBin, desktopEntry));
        // The test, like build/velmorin, runs from the build tree.
        QVERIFY(!IsInstalledExecutable(QCoreApplication::applicationDirPath()));
    }

    void userFoldersPrivate()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString existing = root.filePath(QStringLiteral("home"));
        QVERIFY(QDir().mkdir(existing));
        // The mode is set outright, because the one mkdir gives depends on the umask. It differs
        // from 0700 so that a change to an existing folder would show.
        QVERIFY(QFile::setPermissions(
            existing, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                          QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
        // Three folders are missing below home, and each one made on the way must be private, not
        // just the last.
        const QString target = existing + QStringLiteral("/.local/share/velmorin");
        QVERIFY(MakeUserFolder(target).ok);
        QCOMPARE(modeOf(existing), 0755);
        QCOMPARE(modeOf(existing + QStringLiteral("/.local")), 0700);
        QCOMPARE(modeOf(existing + QStringLiteral("/.local/share")), 0700);
        QCOMPARE(modeOf(target), 0700);
        // A second call finds the folder there and succeeds, so callers need not check first.
        QVERIFY(MakeUserFolder(target).ok);

        const QString file = root.filePath(QStringLiteral("soubor"));
        QVERIFY(touch(file));
        // A file stands where a folder is needed. The error names that file, the part in the way,
        // and not the full target.
        const FileResult blocked = MakeUserFolder(file + QStringLiteral("/velmorin"));
        QVERIFY(!blocked.ok);
        QVERIFY2(blocked.error.startsWith(file + QStringLiteral(": ")), qPrintable(blocked.error));
    }

    void applyMovesSettingsAndWorkingFolder()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString before = QDir::currentPath();
        const TFileLocations locations{root.filePath(QStringLiteral("cfg/velmorin")),
                                       root.filePath(QStringLiteral("data/velmorin"))};
        const FileResult applied = ApplyFileLocations(locations);
        const QString now = QDir::currentPath();
        // The working folder is restored before the first check, as a failed check leaves the
        // function at once and would strand later tests in a folder that is being deleted.
        QDir::setCurrent(before);
        QVERIFY2(applied.ok, qPrintable(applied.error));
        // The system reports the working folder with links resolved, so the expected path is made
        // canonical too.
        QCOMPARE(now, QFileInfo(locations.dataFolder).canonicalFilePath());
        QCOMPARE(SettingsPath(), locations.settingsFolder + QStringLiteral("/settings.ini"));
        QCOMPARE(modeOf(locations.settingsFolder), 0700);

        // A data folder that cannot be made leaves the working folder and settings.ini alone.
        QVERIFY(touch(root.filePath(QStringLiteral("soubor"))));
        // The settings folder could be made here, but soubor is a file and can hold no data
        // folder. A failure in one of the two must leave both old locations in force.
        const TFileLocations blocked{root.filePath(QStringLiteral("jinde")),
                                     root.filePath(QStringLiteral("soubor/data"))};
        QVERIFY(!ApplyFileLocations(blocked).ok);
        QCOMPARE(QDir::currentPath(), before);
        QCOMPARE(SettingsPath(), locations.settingsFolder + QStringLiteral("/settings.ini"));
    }
};

QTEST_GUILESS_MAIN(TestFileLocations)
#include "tst_filelocations.moc"
