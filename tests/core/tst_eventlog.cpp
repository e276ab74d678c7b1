#include "core/eventlog/eventhead.h"
#include "core/eventlog/eventlog.h"
#include "eventlogsupport.h"
#include "fulldisk.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QDateTime pinnedNow()
{
    return QDateTime(QDate(2026, 12, 14), QTime(14, 5, 9, 750));
}

// datum_čas;uživatel;událost;místo;účet;částka;podrobnosti;kontrola in Windows-1250
const QByteArray Header = "datum_\xe8"
                          "as;u\x9e"
                          "ivatel;ud\xe1lost;m\xedsto;\xfa\xe8"
                          "et;\xe8\xe1stka;podrobnosti;kontrola\r\n";

} // namespace

class TestEventLog : public QObject
{
    Q_OBJECT

    TEventLog log;
    QStringList failures;

    void start(const QString &folder)
    {
        log.SetFolder(folder);
        log.Reset();
        failures.clear();
    }

private Q_SLOTS:
    void initTestCase()
    {
        PinCzechRegionalSettings();
        log.SetClock(pinnedNow);
        log.SetFailureHandler([this](const QString &error) { failures << error; });
    }

    // The header once, each line's fields as the journals write them, and the chain from the
    // fixed first value on, also across a new start that finds the last check in the file.
    void linesAndChainAcrossRuns()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        start(dir.path());
        QVERIFY(log.Write({{},
                           u"=1+1"_s,
                           u"Sleva"_s,
                           u"PC 05"_s,
                           u"#2612140042"_s,
                           12.5,
                           u"zboží; 10 %\r\nřádek"_s}));
        const QByteArray first = ToCp1250(u"2026-12-14T14:05:09;\"'=1+1\";Sleva;PC 05;#2612140042;"
                                          "12,50;\"zboží; 10 % řádek\";"_s);
        const QByteArray expected = Header + first + EventCheck(FirstEventCheck, first) + "\r\n";
        QCOMPARE(ReadBytes(dir.filePath(EventsFile)).left(expected.size()), expected);

        log.Write(u"Přihlášení"_s);
        start(dir.path()); // a new run
        log.Write(u"Odhlášení"_s, {}, {}, std::nullopt, u"x"_s);
        const QByteArray bytes = ReadBytes(dir.filePath(EventsFile));
        QCOMPARE(bytes.count(Header), 1);
        QCOMPARE(FirstBrokenEventLine(bytes), 0);
        const QList<QStringList> rows = EventRows(dir.filePath(EventsFile));
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[2].mid(2, 5), (QStringList{u"Odhlášení"_s, {}, {}, {}, u"x"_s}));
        QVERIFY(failures.isEmpty());
    }

    // The head follows every write. A run that finds it not matching the log writes it anew and
    // first logs what it found; a log one line past its head (a stop before the head was
    // replaced) is no news.
    void headFollowsTheLog_data()
    {
        QTest::addColumn<QString>("change"); // what happens between the runs
        QTest::addColumn<QString>("note");   // the details of the note line; empty: none
        QTest::newRow("none") << u""_s << u""_s;
        QTest::newRow("older log without head")
            << u"remove head"_s << u"events.head chyběla; events.csv má 3 řádků"_s;
        QTest::newRow("last line deleted")
            << u"cut"_s << u"events.head uvádí 3 řádků, kontrola %1; events.csv má 2 řádků"_s;
        QTest::newRow("stopped before the head") << u"head behind"_s << u""_s;
        QTest::newRow("damaged head") << u"damage head"_s << u"není to hlava logu událostí"_s;
    }
    void headFollowsTheLog()
    {
        QFETCH(QString, change);
        QFETCH(QString, note);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(EventsFile);
        start(dir.path());
        QByteArray checks[4];
        for (int i = 1; i <= 3; ++i) {
            QVERIFY(log.Write(u"Přihlášení"_s));
            const TEventHeadRead head = ReadEventHead(path);
            QCOMPARE(head.status, TEventHeadRead::Read);
            QCOMPARE(head.head.Lines, int64_t(i));
            QCOMPARE(head.head.Check, ReadBytes(path).chopped(2).right(64));
            checks[i] = head.head.Check;
        }
        QCOMPARE(int(VerifyEventChain(path).Status), int(EventChainStatus::Intact));
        const QString headPath = EventHeadPath(path);
        if (change == u"remove head"_s)
            QVERIFY(QFile::remove(headPath));
        if (change == u"damage head"_s)
            QVERIFY(WriteBytes(headPath, "3;zz\r\n"));
        if (change == u"head behind"_s)
            QVERIFY(WriteEventHead(path, {2, checks[2]}).ok);
        if (change == u"cut"_s) {
            const QByteArray bytes = ReadBytes(path);
            QVERIFY(WriteBytes(path, bytes.left(bytes.lastIndexOf('\n', bytes.size() - 2) + 1)));
            QCOMPARE(int(VerifyEventChain(path).Status), int(EventChainStatus::Cut));
            note = note.arg(QString::fromLatin1(checks[3].left(12)));
        }
        start(dir.path()); // a new run
        QVERIFY(log.Write(u"Start programu"_s));
        const QList<QStringList> rows = EventRows(path);
        const int before = change == u"cut"_s ? 2 : 3;
        QCOMPARE(rows.size(), before + (note.isEmpty() ? 1 : 2));
        if (!note.isEmpty()) {
            QCOMPARE(rows[before].value(2), u"Nová hlava logu"_s);
            QVERIFY2(rows[before].value(6).contains(note), qPrintable(rows[before].value(6)));
        }
        QCOMPARE(rows.last().value(2), u"Start programu"_s);
        const TEventHeadRead head = ReadEventHead(path);
        QCOMPARE(head.head.Lines, int64_t(rows.size()));
        QCOMPARE(int(VerifyEventChain(path).Status), int(EventChainStatus::Intact));
        QVERIFY(failures.isEmpty());
    }

    // What a crash can leave at the end: the next run cuts the torn line off, and the chain goes
    // on from the last whole line.
    void tornEndCutBack_data()
    {
        QTest::addColumn<QByteArray>("left");
        QTest::addColumn<int>("wholeLines");
        QTest::newRow("torn data line") << QByteArray("2026-12-14T14:06:00;admin;Sle") << 2;
        QTest::newRow("torn header") << QByteArray() << 0;
        QTest::newRow("empty file") << QByteArray() << -1;
    }
    void tornEndCutBack()
    {
        QFETCH(QByteArray, left);
        QFETCH(int, wholeLines);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(EventsFile);
        start(dir.path());
        QByteArray whole;
        if (wholeLines > 0) {
            for (int i = 0; i < wholeLines; ++i)
                QVERIFY(log.Write(u"Přihlášení"_s));
            whole = ReadBytes(path);
            QVERIFY(WriteBytes(path, whole + left));
        } else {
            QVERIFY(WriteBytes(path, wholeLines == 0 ? Header.left(9) : QByteArray()));
        }
        start(dir.path());
        QVERIFY(log.Write(u"Start programu"_s));
        const QByteArray bytes = ReadBytes(path);
        QCOMPARE(FirstBrokenEventLine(bytes), 0);
        if (wholeLines > 0)
            QVERIFY(bytes.startsWith(whole));
        QCOMPARE(EventRows(path).size(), std::max(wholeLines, 0) + 1);
        QCOMPARE(EventRows(path).last().value(2), u"Start programu"_s);
    }

    // A full disk: the write fails with the system's reason, told once however often it fails,
    // and the lines already there stay whole; once there is room the chain goes on unbroken.
    void fullDisk()
    {
        FullDisk disk;
        if (!disk.mounted())
            QSKIP("needs root to mount a small tmpfs");
        const QString path = disk.file(EventsFile);
        start(QFileInfo(path).path());
        QVERIFY(log.Write(u"Přihlášení"_s));
        const QByteArray before = ReadBytes(path);
        disk.fill();
        for (int i = 0; i < 3; ++i) {
            const FileResult result =
                log.Write(u"Sleva"_s, u"PC 01"_s, {}, 1.0, QString(10000, u'x'));
            QVERIFY(!result);
            QVERIFY2(result.error.contains(path), qPrintable(result.error));
        }
        QCOMPARE(failures.size(), 1);
        QCOMPARE(ReadBytes(path), before);

        QVERIFY(QFile::remove(disk.file(u"filler"_s)));
        QVERIFY(log.Write(u"Odhlášení"_s));
        QCOMPARE(FirstBrokenEventLine(ReadBytes(path)), 0);
        QCOMPARE(EventRows(path).size(), 2);
        QCOMPARE(failures.size(), 1);
    }

    // A link in the log's place is refused, and what it points to is left alone.
    void linkNotFollowed()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(WriteBytes(dir.filePath(u"target"_s), "keep"));
        QVERIFY(QFile::link(dir.filePath(u"target"_s), dir.filePath(EventsFile)));
        start(dir.path());
        QVERIFY(!log.Write(u"Přihlášení"_s));
        QCOMPARE(ReadBytes(dir.filePath(u"target"_s)), QByteArray("keep"));
        QCOMPARE(failures.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestEventLog)
#include "tst_eventlog.moc"
