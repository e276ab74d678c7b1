/*
 * Checks the daily copies of the data files in real temporary folders: one dated folder per day,
 * removal of the oldest, and the outcome when the clock is wrong or the disk is full. Helpers lay
 * out data files and earlier day folders, DailyBackup::Make() or MakeAtStart() does the work, and
 * the folders left are compared with the expected ones. The date is passed in, so the results do
 * not depend on the system clock. daysAtStart() also sets the program's file locations, which is
 * why the current directory is remembered and restored.
 */
#include "core/app/dailybackup.h"
#include "fulldisk.h"
#include "platform/core/filelocations.h"
#include "testsupport.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

// Tests that need files make their own temporary folder, so no cleanup runs between them;
// `m_startDir` is the one thing they share.
class TestDailyBackup : public QObject
{
    Q_OBJECT

    QString m_startDir;

    // The content is the given text followed by the file's own name, such as "first zbozi.dat", so
    // a copy under the wrong name or from the wrong call shows up.
    static QStringList writeDataFiles(const QString &folder, const QByteArray &content)
    {
        QStringList files;
        for (const char *name : {"zbozi.dat", "users.dat", "settings.ini", "log.txt"}) {
            files << QDir(folder).filePath(QLatin1String(name));
            WriteBytes(files.last(), content + name);
        }
        // Not there yet: a file that does not exist is left out.
        files << QDir(folder).filePath(QStringLiteral("bills.csv"));
        return files;
    }

    // Hidden and system entries are included so that a leftover temporary file cannot escape the
    // comparison.
    static QStringList entries(const QString &folder)
    {
        return QDir(folder).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

    // `count` day folders from `first` on, each with a copy in it; gives their names.
    static QStringList makeDays(const QString &backup, const QDate &first, int count)
    {
        QStringList names;
        for (int i = 0; i < count; ++i) {
            // ISO names sort as text in date order, which wrongClock() relies on when it sorts its
            // expected list.
            names << first.addDays(i).toString(Qt::ISODate);
            QDir(backup).mkpath(names.last());
            WriteBytes(QDir(backup).filePath(names.last() + QStringLiteral("/zbozi.dat")), "old");
        }
        return names;
    }

    // Ages in the tests count from this day: 30 days back is 2026-11-14.
    static const QDate &today()
    {
        static const QDate day(2026, 12, 14);
        return day;
    }

private Q_SLOTS:
    // The goods' rates and the document counter go with the files they belong to.
    void holdsEveryDataFile()
    {
        QStringList names;
        // Names are checked for presence only, so DataFiles() may list more than these nine.
        for (const QString &file : DailyBackup::DataFiles())
            names << QFileInfo(file).fileName();
        for (const char *name : {"zbozi.dat", "zbozi_dph.dat", "users.dat", "settings.ini",
                                 "log.txt", "log.csv", "bills.csv", "doklad.txt", "events.csv"})
            QVERIFY2(names.contains(QLatin1String(name)), name);
    }

    void initTestCase() { m_startDir = QDir::currentPath(); }
    // Goes back once more for a daysAtStart() row that returned early at a failed check.
    void cleanupTestCase() { QDir::setCurrent(m_startDir); }

    void onePerDay()
    {
        QTemporaryDir data;
        const QStringList files = writeDataFiles(data.path(), "first ");
        const QString backup = data.filePath(QStringLiteral("backup"));

        QVERIFY(DailyBackup::Make(backup, files, today(), 30).ok);
        const QString day = backup + QStringLiteral("/2026-12-14");
        // bills.csv was in the list but not on disk: it is left out and the backup still succeeds.
        QCOMPARE(entries(day),
                 (QStringList{QStringLiteral("log.txt"), QStringLiteral("settings.ini"),
                              QStringLiteral("users.dat"), QStringLiteral("zbozi.dat")}));
        for (const QString &name : entries(day))
            QCOMPARE(ReadBytes(QDir(day).filePath(name)), ReadBytes(data.filePath(name)));

        // The second start of the day keeps the morning's copies.
        writeDataFiles(data.path(), "second ");
        QVERIFY(DailyBackup::Make(backup, files, today(), 30).ok);
        QCOMPARE(ReadBytes(day + QStringLiteral("/zbozi.dat")), QByteArray("first zbozi.dat"));
        QCOMPARE(entries(backup), QStringList{QStringLiteral("2026-12-14")});

        QVERIFY(DailyBackup::Make(backup, files, today().addDays(1), 30).ok);
        QCOMPARE(ReadBytes(backup + QStringLiteral("/2026-12-15/zbozi.dat")),
                 QByteArray("second zbozi.dat"));
        QCOMPARE(entries(backup),
                 (QStringList{QStringLiteral("2026-12-14"), QStringLiteral("2026-12-15")}));
    }

    // Day folders past the limit go; nothing else in backup/ is touched.
    void removesOnlyOldDays()
    {
        QTemporaryDir data;
        const QStringList files = writeDataFiles(data.path(), "");
        const QDir backup(data.filePath(QStringLiteral("backup")));
        // Unlike makeDays(), this takes any name and contents, so it can also make folders that
        // must not be removed.
        auto day = [&](const QString &name, const QStringList &inside) {
            QVERIFY(backup.mkpath(name));
            for (const QString &file : inside)
                WriteBytes(backup.filePath(name + u'/' + file), "old");
        };
        const QStringList copies = {QStringLiteral("zbozi.dat"), QStringLiteral("users.dat")};
        // These run from 14 November to 13 December, 30 days to 1 day before today, and all stay.
        // The limit lies between them and 13 November.
        const QStringList recent = makeDays(backup.path(), QDate(2026, 11, 14), 30);
        day(QStringLiteral("2026-11-13"), copies); // 31 days old
        day(QStringLiteral("2025-01-01"), copies);
        // With a copy's leftover from a killed start, and someone's file named much like one.
        day(QStringLiteral("2026-10-01"),
            copies + QStringList{QStringLiteral("poznamka.txt"),
                                 QStringLiteral("zbozi.dat.tmp-k3x9az"),
                                 QStringLiteral("zbozi.dat.tmp-mine")});
        // The name begins with a date but is not just a date, so the folder does not count as a
        // daily one.
        day(QStringLiteral("2026-10-02-puvodni"), copies);
        WriteBytes(backup.filePath(QStringLiteral("jak obnovit.txt")), "note");
        QTemporaryDir elsewhere;
        WriteBytes(elsewhere.filePath(QStringLiteral("zbozi.dat")), "keep");
        // A link named like an old day. Clearing it as a folder would delete files in the place it
        // points to, so both the link and the file behind it must survive.
        QVERIFY(QFile::link(elsewhere.path(), backup.filePath(QStringLiteral("2020-01-01"))));

        QVERIFY(DailyBackup::Make(backup.path(), files, today(), 30).ok);
        // 2026-11-13 and 2025-01-01 held nothing but copies, so they are gone completely.
        const QStringList kept =
            QStringList{QStringLiteral("2020-01-01"), QStringLiteral("2026-10-01"),
                        QStringLiteral("2026-10-02-puvodni")} +
            recent + QStringList{QStringLiteral("2026-12-14"), QStringLiteral("jak obnovit.txt")};
        QCOMPARE(entries(backup.path()), kept);
        // A day folder with someone's files in it loses only the copies and their leftovers.
        QCOMPARE(
            entries(backup.filePath(QStringLiteral("2026-10-01"))),
            (QStringList{QStringLiteral("poznamka.txt"), QStringLiteral("zbozi.dat.tmp-mine")}));
        QCOMPARE(entries(backup.filePath(QStringLiteral("2026-11-14"))),
                 QStringList{QStringLiteral("zbozi.dat")});
        QCOMPARE(ReadBytes(elsewhere.filePath(QStringLiteral("zbozi.dat"))), QByteArray("keep"));
    }

    // A clock that is wrong now or was wrong at an earlier start never costs the newest days.
    void wrongClock_data()
    {
        QTest::addColumn<QDate>("firstDay");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("keepDays");
        QTest::addColumn<int>("removed"); // the oldest of the 40 folders
        // The folders end on 14 December. 15 November is 30 days old and the first to stay, so 5
        // to 14 November go.
        QTest::newRow("a day later") << QDate(2026, 11, 5) << QDate(2026, 12, 15) << 30 << 10;
        // By date alone every folder is past the limit, but the newest 30 stay and 40 - 30 = 10
        // go.
        QTest::newRow("years ahead") << QDate(2026, 11, 5) << QDate(2031, 6, 1) << 30 << 10;
        QTest::newRow("years ahead, 5 days kept")
            << QDate(2026, 11, 5) << QDate(2031, 6, 1) << 5 << 35;
        // The folders end on 9 June. A long pause looks the same as a clock that jumped ahead, and
        // again the newest 30 stay.
        QTest::newRow("after a long pause") << QDate(2026, 5, 1) << QDate(2026, 12, 14) << 30 << 10;
        QTest::newRow("set back before the newest")
            << QDate(2026, 11, 5) << QDate(2026, 10, 1) << 30 << 0;
        // Today's folder already exists here. Nothing goes, although 5 to 12 November are more
        // than 30 days before 13 December.
        QTest::newRow("set back a day") << QDate(2026, 11, 5) << QDate(2026, 12, 13) << 30 << 0;
    }
    void wrongClock()
    {
        QFETCH(QDate, firstDay);
        QFETCH(QDate, today);
        QFETCH(int, keepDays);
        QFETCH(int, removed);
        QTemporaryDir data;
        const QStringList files = writeDataFiles(data.path(), "");
        const QString backup = data.filePath(QStringLiteral("backup"));
        const QStringList days = makeDays(backup, firstDay, 40);

        QVERIFY(DailyBackup::Make(backup, files, today, keepDays).ok);
        QStringList expected = days.mid(removed);
        // In the row set back a day, today is already among the folders and must not be listed
        // twice.
        if (!expected.contains(today.toString(Qt::ISODate)))
            expected << today.toString(Qt::ISODate);
        // Needed when today comes before the folders, as 1 October does before 5 November.
        expected.sort();
        QCOMPARE(entries(backup), expected);
    }

    void zeroDaysTurnsItOff()
    {
        QTemporaryDir data;
        const QStringList files = writeDataFiles(data.path(), "");
        const QDir backup(data.filePath(QStringLiteral("backup")));
        QVERIFY(backup.mkpath(QStringLiteral("2020-01-01")));
        // A limit of 0 does not mean "keep none": nothing is made, nothing is removed, and the
        // call still reports success.
        QVERIFY(DailyBackup::Make(backup.path(), files, today(), 0).ok);
        QCOMPARE(entries(backup.path()), QStringList{QStringLiteral("2020-01-01")});
    }

    // A full disk leaves no half day behind, so the next start tries again.
    void fullDiskReportsAndLeavesNoPart()
    {
        FullDisk disk;
        if (!disk.mounted())
            QSKIP("needs root to mount a small tmpfs");
        // The files are written before the disk is filled, so that what fails is the copying. The
        // path of x serves only to get the mounted folder.
        const QStringList files =
            writeDataFiles(QFileInfo(disk.file(QStringLiteral("x"))).path(), "x");
        disk.fill();
        const QString backup = disk.file(QStringLiteral("backup"));

        const FileResult result = DailyBackup::Make(backup, files, today(), 30);
        QVERIFY(!result.ok);
        QVERIFY2(
            result.error.startsWith(QStringLiteral("Zálohu datových souborů nelze vytvořit: ")),
            qPrintable(result.error));
        // The message must also carry the system's own reason, not just the fixed opening.
        QVERIFY2(result.error.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))),
                 qPrintable(result.error));
        // onePerDay() shows that a day already there is not copied again, so a part left here
        // could pass for a finished backup.
        QVERIFY(entries(backup).isEmpty());

        QFile::remove(disk.file(QStringLiteral("filler")));
        QVERIFY(DailyBackup::Make(backup, files, today(), 30).ok);
        QCOMPARE(entries(backup), QStringList{QStringLiteral("2026-12-14")});
    }

    // The limit at start: --backup-days, else settings.ini's [Backup] Days=, else 30.
    void daysAtStart_data()
    {
        QTest::addColumn<int>("backupDays"); // --backup-days; -1 when not given
        QTest::addColumn<QByteArray>("settings");
        // The old day is 2026-11-01, 43 days before today. The two flags together tell the limits
        // apart: 30 removes it and makes today's folder, 60 keeps it and makes today's, 0 keeps it
        // and makes none.
        QTest::addColumn<bool>("oldDayKept");
        QTest::addColumn<bool>("made");
        const QByteArray other = "[General]\r\nStanic=8\r\n";
        QTest::newRow("default 30") << -1 << other << false << true;
        QTest::newRow("settings 0") << -1 << other + "[Backup]\r\nDays=0\r\n" << true << false;
        // Lower case and spaces around the key and value are accepted.
        QTest::newRow("settings 60") << -1 << other + "[backup]\r\n days = 60\r\n" << true << true;
        // A negative number gives the default of 30; it does not turn the backup off.
        QTest::newRow("settings unreadable") << -1 << other + "[Backup]\r\nDays=-3\r\n"
                                             << false << true;
        // Unlike -1, a 0 from the option is a real value and wins over the 60.
        QTest::newRow("option over settings") << 0 << other + "[Backup]\r\nDays=60\r\n"
                                              << true << false;
    }
    void daysAtStart()
    {
        QFETCH(int, backupDays);
        QFETCH(QByteArray, settings);
        QTemporaryDir config;
        QTemporaryDir data;
        // Settings and data are in different folders, yet their copies end up side by side in one
        // day folder.
        QVERIFY(ApplyFileLocations({config.path(), data.path()}).ok);
        WriteBytes(config.filePath(QStringLiteral("settings.ini")), settings);
        WriteBytes(data.filePath(QStringLiteral("zbozi.dat")), "goods");
        const QDir backup(data.filePath(QStringLiteral("backup")));
        QVERIFY(backup.mkpath(QStringLiteral("2026-11-01")));
        // The newest 30 folders stay however old they are, as wrongClock() checks. Without these
        // 30, the one from 1 November would be among them and would stay even with a limit of 30.
        makeDays(backup.path(), QDate(2026, 11, 14), 30);

        QVERIFY(DailyBackup::MakeAtStart(backupDays, today()).ok);
        QTEST(backup.exists(QStringLiteral("2026-11-01")), "oldDayKept");
        QTEST(backup.exists(QStringLiteral("2026-12-14")), "made");
        // With a limit of 0 there is no folder for today to look into.
        if (backup.exists(QStringLiteral("2026-12-14"))) {
            QCOMPARE(ReadBytes(backup.filePath(QStringLiteral("2026-12-14/settings.ini"))),
                     settings);
            QCOMPARE(ReadBytes(backup.filePath(QStringLiteral("2026-12-14/zbozi.dat"))),
                     QByteArray("goods"));
        }
        // Has to come before `config` and `data` go out of scope and delete their folders, so that
        // the process is not left in one of them.
        QDir::setCurrent(m_startDir);
    }
};

QTEST_GUILESS_MAIN(TestDailyBackup)
#include "tst_dailybackup.moc"
