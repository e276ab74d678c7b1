/*
 * Checks that IsProgramFile recognises the program's own files however a path is spelled, and that
 * WriteExportedFile will not overwrite them. initTestCase builds one tree of data, config and
 * links for all the tests and makes the data folder the working folder, since many of the paths
 * are relative to it. The table of paths is then tried with the data folder named and with it left
 * empty. The export test runs on the same tree and adds a file of its own.
 */
#include "core/app/programfiles.h"
#include "testsupport.h"

#include <QTemporaryDir>
#include <QtTest>

// The console modes' guard against a mistyped file name: the program's own files are found
// by any name that reaches them.
class TestProgramFiles : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    // The working folder belongs to the whole process, so it is remembered here and restored by
    // cleanupTestCase.
    QString m_startDir;

    QString root(const QString &name) const { return m_root.filePath(name); }

private Q_SLOTS:
    void initTestCase()
    {
        m_startDir = QDir::currentPath();
        QVERIFY(QDir(m_root.path()).mkpath(QStringLiteral("data/sub")));
        QVERIFY(QDir(m_root.path()).mkpath(QStringLiteral("data/backup/2026-12-14")));
        QVERIFY(QDir(m_root.path()).mkpath(QStringLiteral("config")));
        // Only some of the program's files are created. Rows such as log.csv and restore.dat name
        // files that do not exist, so they must be recognised by name and place alone.
        for (const char *name : {"data/zbozi.dat", "data/bills.csv", "data/velmorin.lock",
                                 "data/backup/2026-12-14/zbozi.dat", "report.html"})
            QVERIFY(WriteBytes(root(QLatin1String(name)), "x"));
        QVERIFY(
            QFile::link(root(QStringLiteral("data/bills.csv")), root(QStringLiteral("odkaz.csv"))));
        // events.csv is never created, so this link points at nothing. It must still count as the
        // program's file, because writing through it would create the journal.
        QVERIFY(QFile::link(root(QStringLiteral("data/events.csv")),
                            root(QStringLiteral("budouci.csv"))));
        // A link to a whole folder: the path through it has no "data" in it, yet leads to the same
        // bills.csv.
        QVERIFY(QFile::link(root(QStringLiteral("data")), root(QStringLiteral("datalink"))));
        QVERIFY(
            QFile::link(root(QStringLiteral("report.html")), root(QStringLiteral("jinam.html"))));
        // The paths below are taken from the data folder, as a command given there names them.
        QDir::setCurrent(root(QStringLiteral("data")));
    }
    void cleanupTestCase() { QDir::setCurrent(m_startDir); }

    void recognised_data()
    {
        QTest::addColumn<QString>("path"); // {root} stands for the test's folder
        QTest::addColumn<bool>("own");
        QTest::newRow("by name") << QStringLiteral("bills.csv") << true;
        QTest::newRow("full path") << QStringLiteral("{root}/data/zbozi.dat") << true;
        QTest::newRow("./ form") << QStringLiteral("./bills.csv") << true;
        QTest::newRow("../ form") << QStringLiteral("sub/../zbozi.dat") << true;
        QTest::newRow("../ out and back") << QStringLiteral("../data/bills.csv") << true;
        QTest::newRow("a journal not there yet") << QStringLiteral("log.csv") << true;
        QTest::newRow("not there yet, ../ form") << QStringLiteral("sub/../log.txt") << true;
        QTest::newRow("a damaged file kept") << QStringLiteral("users.dat.bad") << true;
        QTest::newRow("the previous price list") << QStringLiteral("zbozi.dat.bak") << true;
        QTest::newRow("open accounts") << QStringLiteral("restore.dat") << true;
        QTest::newRow("the event log's head") << QStringLiteral("events.head") << true;
        QTest::newRow("the list before the last edit") << QStringLiteral("zbozi.dat.prev") << true;
        QTest::newRow("the lock") << QStringLiteral("velmorin.lock") << true;
        // settings.ini belongs to the configuration folder only. The row further down with the
        // same name in the data folder expects false.
        QTest::newRow("settings.ini elsewhere")
            << QStringLiteral("{root}/config/settings.ini") << true;
        QTest::newRow("a link to bills.csv") << QStringLiteral("{root}/odkaz.csv") << true;
        QTest::newRow("a link to a journal not there yet")
            << QStringLiteral("{root}/budouci.csv") << true;
        QTest::newRow("the data folder through a link")
            << QStringLiteral("{root}/datalink/bills.csv") << true;
        QTest::newRow("a copy in backup/") << QStringLiteral("backup/2026-12-14/zbozi.dat") << true;
        // Everything under backup/ is protected, even a new file whose name the program does not
        // use.
        QTest::newRow("a new file in backup/") << QStringLiteral("backup/prosinec.html") << true;
        QTest::newRow("backup/ itself") << QStringLiteral("backup") << true;
        QTest::newRow("a harmless name") << QStringLiteral("prosinec.html") << false;
        // This path is directly in the root and not in data/, so the name alone does not make it
        // the program's file.
        QTest::newRow("the same name elsewhere") << QStringLiteral("{root}/bills.csv") << false;
        QTest::newRow("a name like a companion") << QStringLiteral("zbozi.dat.old") << false;
        QTest::newRow("settings.ini of another folder") << QStringLiteral("settings.ini") << false;
        QTest::newRow("a link elsewhere") << QStringLiteral("{root}/jinam.html") << false;
        // The folder's name merely begins with "backup". A comparison of path prefixes without the
        // separator would wrongly take it for backup/.
        QTest::newRow("beside backup/") << QStringLiteral("backup-stare/x.html") << false;
    }
    void recognised()
    {
        QFETCH(QString, path);
        QFETCH(bool, own);
        // The temporary folder gets its name at run time, so the table holds a placeholder that is
        // filled in here.
        path.replace(QStringLiteral("{root}"), m_root.path());
        const TFileLocations locations{root(QStringLiteral("config")),
                                       root(QStringLiteral("data"))};
        QCOMPARE(IsProgramFile(path, locations), own);
        // A data folder not given is the working folder.
        QCOMPARE(IsProgramFile(path, {root(QStringLiteral("config")), QString()}), own);
    }

    // What a window exports goes anywhere the user chooses but over the running program's files.
    void exportsSpareTheProgramFiles()
    {
        const QString link = root(QStringLiteral("odkaz.csv"));
        const FileResult refused = WriteExportedFile(link, "page");
        QVERIFY(!refused.ok);
        // odkaz.csv leads to data/bills.csv. The refusal names the path as the user gave it, not
        // the file behind the link.
        QCOMPARE(refused.error, ProgramFileRefusal(link));
        // No locations are passed here, so this relative name relies on the data folder being the
        // working folder.
        QVERIFY(!WriteExportedFile(QStringLiteral("bills.csv"), "page").ok);
        // The content is still the single byte from initTestCase, so neither attempt, through the
        // link or by name, wrote anything.
        QCOMPARE(ReadBytes(root(QStringLiteral("data/bills.csv"))), QByteArray("x"));
        QVERIFY(WriteExportedFile(root(QStringLiteral("prehled.html")), "page").ok);
        QCOMPARE(ReadBytes(root(QStringLiteral("prehled.html"))), QByteArray("page"));
    }
};

QTEST_GUILESS_MAIN(TestProgramFiles)
#include "tst_programfiles.moc"
