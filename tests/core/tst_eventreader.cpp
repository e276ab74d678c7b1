/*
 * Checks that the event log reads back as it was written and that its chain of checks shows edits,
 * removals and cuts. EventFixture builds logs in memory; ReadEvents() feeds their bytes straight
 * to the reader, while the functions that go by path get them from a file in a temporary folder.
 * Several tests start from Day() and alter its bytes, so the expected line numbers follow from the
 * order of its events. The chain tests put a head file beside the log, which has to happen after
 * write(), since that removes the former head. One test drives the global EventLog and hands it
 * back without folder or clock.
 */
#include "core/eventlog/eventchain.h"
#include "core/eventlog/eventdayindex.h"
#include "core/eventlog/eventdayscan.h"
#include "core/eventlog/eventhead.h"
#include "core/eventlog/eventline.h"
#include "core/eventlog/eventlog.h"
#include "core/eventlog/eventreader.h"
#include "eventfixture.h"
#include "testsupport.h"

#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

// Five events of two days; line numbers count the header as line 1.
EventFixture Day()
{
    EventFixture events;
    events.add(QStringLiteral("2026-12-14T08:00:00"), QStringLiteral("Jana"),
               QStringLiteral("Přihlášení"));
    events.add(QStringLiteral("2026-12-14T09:10:00"), QStringLiteral("Jana"),
               QStringLiteral("Storno sezení"), QStringLiteral("PC 05"),
               QStringLiteral("2612140001"), QStringLiteral("45,50"),
               QStringLiteral("internet 40,00; Káva 1×"));
    // This name starts with = and holds both the separator and quotes, so the formula guard and
    // the quoting have to work on one field together.
    events.add(QStringLiteral("2026-12-14T10:00:00"), QStringLiteral("=Petr;\"x\""),
               QStringLiteral("Sleva"), QStringLiteral("přímý prodej"), QString(),
               QStringLiteral("-3,00"), QStringLiteral("zboží 10 %"));
    events.add(QStringLiteral("2026-12-14T11:00:00"), QStringLiteral("Jana"),
               QStringLiteral("Snížení počtu"), QStringLiteral("PC 02"), QString(),
               QStringLiteral("60,00"), QStringLiteral("Káva: 3 → 1"));
    events.add(QStringLiteral("2026-12-15T07:00:00"), QStringLiteral("Petr"),
               QStringLiteral("Odhlášení"));
    return events;
}

// What one pass of the reader yields, copied out so that it outlives the reader.
struct ReadBack
{
    QList<TEventLine> lines;
    int64_t damaged = 0;
    QList<int64_t> damagedLines;
};

// piece must be above zero, or the loop would never advance. Feeding 16 bytes by 7 makes calls of
// 7, 7 and 2; std::min keeps the last one inside the buffer. Empty input makes no Add() call and
// goes straight to Finish().
ReadBack ReadEvents(const QByteArray &bytes, qsizetype piece)
{
    ReadBack back;
    TEventReader reader([&back](const TEventLine &line) {
        back.lines.append(line);
        return true;
    });
    for (qsizetype at = 0; at < bytes.size(); at += piece)
        reader.Add(bytes.constData() + at, std::min(piece, bytes.size() - at));
    // Must come before the counts are taken: a last line without its line end can be judged only
    // once the input is known to be over.
    reader.Finish();
    back.damaged = reader.Damaged();
    back.damagedLines = reader.FirstDamagedLines();
    return back;
}

} // namespace

class TestEventReader : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString write(const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("events.csv"));
        // The path is the same for each call, so both files go first; a head left by the former
        // data row would otherwise be compared with the new log.
        QFile::remove(path);
        QFile::remove(EventHeadPath(path));
        // QVERIFY returns without a value and cannot stand in a function that returns one, so a
        // failure here ends the whole run.
        if (!WriteBytes(path, bytes))
            qFatal("cannot write the fixture");
        return path;
    }

private slots:
    void initTestCase() { PinCzechRegionalSettings(); }

    // Whatever the pieces the bytes come in, every field reads back as written: quotes,
    // the formula guard, Windows-1250 text, an empty and a negative amount.
    void readsFieldsBack_data()
    {
        QTest::addColumn<qsizetype>("piece");
        // More bytes than the fixture holds, so the log arrives in one call. In the 1-byte row
        // even CR and LF, or the two halves of a doubled quote, come in separate calls.
        QTest::newRow("whole") << qsizetype(1 << 20);
        QTest::newRow("7 bytes") << qsizetype(7);
        QTest::newRow("1 byte") << qsizetype(1);
    }
    void readsFieldsBack()
    {
        QFETCH(qsizetype, piece);
        const EventFixture events = Day();
        const ReadBack back = ReadEvents(events.bytes, piece);
        QCOMPARE(back.damaged, 0);
        QCOMPARE(back.lines.size(), 5);
        const TEventLine &cancel = back.lines[1];
        QCOMPARE(cancel.Line, 3);
        QCOMPARE(cancel.Event.When, QDateTime(QDate(2026, 12, 14), QTime(9, 10)));
        QCOMPARE(cancel.Event.Kind, QStringLiteral("Storno sezení"));
        QCOMPARE(cancel.Event.Place, QStringLiteral("PC 05"));
        QCOMPARE(cancel.Event.Account, QStringLiteral("2612140001"));
        QCOMPARE(cancel.Event.Amount, std::optional<double>(45.5));
        QCOMPARE(cancel.Event.Details, QStringLiteral("internet 40,00; Káva 1×"));
        // Raw is the line as stored but without its line end, which the fixture's copy includes.
        QCOMPARE(cancel.Raw + "\r\n", events.lines[1]);
        // The last 66 bytes of a stored line are the 64 characters of its check and CR LF;
        // right(66).left(64) leaves the check alone.
        QCOMPARE(cancel.Check, events.lines[1].right(66).left(64));
        const TEventLine &discount = back.lines[2];
        QCOMPARE(discount.Event.User, QStringLiteral("=Petr;\"x\""));
        QCOMPARE(discount.Event.Amount, std::optional<double>(-3));
        // An empty amount reads back as no value, which is not the same as an amount of zero.
        QVERIFY(!back.lines[0].Event.Amount);
        QCOMPARE(back.lines[4].Line, 6);
    }

    // A damaged line is counted by its number and hides neither the line before nor after.
    void damagedLinesAreCounted()
    {
        const EventFixture events = Day();
        QByteArray bytes = events.bytes;
        const QByteArray good = events.lines[1];
        bytes.replace(good, QByteArray(good).replace("45,50", "45,5x"));
        bytes.replace(events.lines[3], "2026-12-14T11:00:00;\"Jana;Sleva\r\n");
        bytes += QByteArray(MaxEventLineBytes + 10, 'x') + "\r\n";
        bytes += events.lines[4];
        const ReadBack back = ReadEvents(bytes, 4096);
        QCOMPARE(back.damaged, 3);
        QCOMPARE(back.damagedLines, (QList<int64_t>{3, 5, 7}));
        QCOMPARE(back.lines.size(), 4);
        QCOMPARE(back.lines.last().Line, 8);
    }

    // A quoted time is the same time to the reader and to the day index: the report and the log
    // window count the line under the same day.
    void quotedTimeReadAlike()
    {
        const EventFixture events = Day();
        QByteArray bytes = events.bytes;
        bytes.replace(events.lines[4], "\"2026-12-15T07:00:00\"" + events.lines[4].mid(19));
        bytes.replace(events.lines[2], "\"2026-12-14T10:00:00" + events.lines[2].mid(19));
        const ReadBack back = ReadEvents(bytes, 7);
        QCOMPARE(back.damagedLines, QList<int64_t>{4});
        QCOMPARE(back.lines.size(), 4);
        QCOMPARE(back.lines.last().Event.When, QDateTime(QDate(2026, 12, 15), QTime(7, 0, 0)));

        const QString path = write(bytes);
        TEventDayIndex index;
        QVERIFY(index.Update(path).ok);
        // Returns the numbers of the good lines and of the damaged ones for one day, found through
        // the index. The limit of 100 is far above the five events, so it cuts nothing off.
        const auto read = [&](const QDate &date) {
            TEventDay day;
            if (!ReadEventDay(path, index.Ranges(date), 100, day).ok)
                qFatal("cannot read the day");
            QList<int64_t> lines;
            for (const TEventLine &line : day.Lines)
                lines << line.Line;
            return std::pair(lines, day.FirstDamagedLines);
        };
        QCOMPARE(read(QDate(2026, 12, 14)), std::pair(QList<int64_t>{2, 3, 5}, QList<int64_t>{4}));
        QCOMPARE(read(QDate(2026, 12, 15)), std::pair(QList<int64_t>{6}, QList<int64_t>{}));
    }

    // Each row is the log of Day() as someone left it; the head beside it is the one the cash
    // desk wrote for the whole log.
    void chain_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("status");
        // The line the verdict points at; 0 when the log is intact or has no line to point at.
        QTest::addColumn<qint64>("line");
        // How many lines the head counts beyond those found; above zero only in the rows with
        // status Cut.
        QTest::addColumn<qint64>("missing");
        using S = EventChainStatus;
        const EventFixture events = Day();
        const QByteArray &all = events.bytes;
        const QByteArray header = EventsHeader();
        QTest::newRow("intact") << all << int(S::Intact) << qint64(0) << qint64(0);
        // The line end is not covered by the check, so converting CR LF to LF leaves the chain
        // intact.
        QTest::newRow("LF line ends")
            << QByteArray(all).replace("\r\n", "\n") << int(S::Intact) << qint64(0) << qint64(0);
        // The chain starts with the first event and not with the header, so the log stays intact
        // without it.
        QTest::newRow("no header")
            << all.mid(header.size()) << int(S::Intact) << qint64(0) << qint64(0);
        QTest::newRow("amount edited") << QByteArray(all).replace(";45,50;", ";4,50;")
                                       << int(S::Broken) << qint64(3) << qint64(0);
        QTest::newRow("first line edited") << QByteArray(all).replace("T08:00:00", "T08:00:01")
                                           << int(S::Broken) << qint64(2) << qint64(0);
        // The last six bytes are four characters of the check and CR LF. Putting back three zeros
        // leaves a check of 63 characters.
        QTest::newRow("check edited")
            << QByteArray(all).replace(events.lines[3].right(6), "000\r\n") << int(S::Broken)
            << qint64(5) << qint64(0);
        QTest::newRow("line removed") << QByteArray(all).replace(events.lines[1], "")
                                      << int(S::Broken) << qint64(3) << qint64(0);
        QTest::newRow("line inserted")
            << QByteArray(all).replace(events.lines[2], events.lines[2] + events.lines[0])
            << int(S::Broken) << qint64(5) << qint64(0);
        // A blank line is not skipped: it takes number 4 and breaks the chain.
        QTest::newRow("blank line inserted")
            << QByteArray(all).replace(events.lines[2], "\r\n" + events.lines[2]) << int(S::Broken)
            << qint64(4) << qint64(0);
        QTest::newRow("lines swapped") << QByteArray(all).replace(events.lines[1] + events.lines[2],
                                                                  events.lines[2] + events.lines[1])
                                       << int(S::Broken) << qint64(3) << qint64(0);
        // The 20 bytes cut off are CR LF and 18 characters of the check.
        QTest::newRow("torn last line")
            << all.chopped(20) << int(S::TornLine) << qint64(6) << qint64(0);
        // All 64 characters of the check are there, but without its line end the line still counts
        // as torn.
        QTest::newRow("last line without its CR LF")
            << all.chopped(2) << int(S::TornLine) << qint64(6) << qint64(0);
        QTest::newRow("overlong line") << all + QByteArray(MaxEventLineBytes + 1, ';') + "\r\n"
                                       << int(S::Broken) << qint64(7) << qint64(0);
        // The chain of what is left holds: only the head tells.
        QTest::newRow("last line removed")
            << all.chopped(events.lines[4].size()) << int(S::Cut) << qint64(5) << qint64(1);
        QTest::newRow("last two removed")
            << all.chopped(events.lines[4].size() + events.lines[3].size()) << int(S::Cut)
            << qint64(4) << qint64(2);
        QTest::newRow("header alone") << header << int(S::Cut) << qint64(1) << qint64(5);
        QTest::newRow("empty file") << QByteArray() << int(S::Cut) << qint64(0) << qint64(5);
        // Rewritten with its chain recomputed, as many lines as the head counts: the head's
        // check tells.
        EventFixture forged;
        for (int i = 0; i < 5; ++i)
            forged.add(QStringLiteral("2026-12-14T08:0%1:00").arg(i), QStringLiteral("Jana"),
                       QStringLiteral("Přihlášení"));
        QTest::newRow("rewritten, chain recomputed")
            << forged.bytes << int(S::HeadMismatch) << qint64(6) << qint64(0);
        // A line appended after the head was written (a stop before it was replaced).
        EventFixture longer = Day();
        // Six events against a head that counts five. The head's check belongs to the fifth event
        // and is not compared with the end of the longer log, so this is no mismatch.
        longer.add(QStringLiteral("2026-12-15T08:00:00"), QStringLiteral("Petr"),
                   QStringLiteral("Přihlášení"));
        QTest::newRow("one line past the head")
            << longer.bytes << int(S::Intact) << qint64(0) << qint64(0);
    }
    void chain()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, status);
        QFETCH(qint64, line);
        QFETCH(qint64, missing);
        const EventFixture events = Day();
        const QString path = write(bytes);
        // Each row gets the head of the unaltered Day() log: five lines and the check of the last.
        // It is written after write(), which would delete it.
        QVERIFY(WriteEventHead(path, {int64_t(events.lines.size()), events.check}).ok);
        const TEventChainResult result = VerifyEventChain(path);
        QCOMPARE(int(result.Status), status);
        QCOMPARE(qint64(result.Line), line);
        QCOMPARE(qint64(result.Missing), missing);
    }

    // Without a usable head the end of a log with lines cannot be told; a log without lines
    // needs none.
    void withoutHead_data()
    {
        QTest::addColumn<QByteArray>("head"); // empty: no file
        QTest::addColumn<bool>("lines");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("reason");
        using S = EventChainStatus;
        // No head file at all gives NoHead without an error text; a head that is there but cannot
        // be used gives the same status with a reason.
        QTest::newRow("missing") << QByteArray() << true << int(S::NoHead) << false;
        QTest::newRow("missing, header alone") << QByteArray() << false << int(S::Intact) << false;
        QTest::newRow("damaged") << QByteArray("5;xyz\r\n") << true << int(S::NoHead) << true;
        // Everything but the count is well formed here, so the refusal can only come from the -1.
        // The head is stored in Windows-1250, hence the conversion of its Czech header.
        QTest::newRow("negative count")
            << ToCp1250(QStringLiteral("řádky;kontrola\r\n-1;%1\r\n")
                            .arg(QString::fromLatin1(FirstEventCheck.toByteArray())))
            << true << int(S::NoHead) << true;
    }
    void withoutHead()
    {
        QFETCH(QByteArray, head);
        QFETCH(bool, lines);
        QFETCH(int, status);
        QFETCH(bool, reason);
        const QString path = write(lines ? Day().bytes : EventsHeader());
        // write() has already removed the former head, so doing nothing here leaves the log
        // without one.
        if (!head.isEmpty())
            QVERIFY(WriteBytes(EventHeadPath(path), head));
        const TEventChainResult result = VerifyEventChain(path);
        QCOMPARE(int(result.Status), status);
        QCOMPARE(!result.Error.isEmpty(), reason);
    }

    // What the cash desk's writer appends reads back field for field and chains, also across a
    // new run that finds the file already there.
    void writersLinesReadBack()
    {
        QTemporaryDir dir;
        EventLog.SetFolder(dir.path());
        EventLog.Reset();
        // A fixed clock with 450 ms on top of whole seconds; the events below leave their own time
        // empty, so the log fills it in.
        EventLog.SetClock([] { return QDateTime(QDate(2026, 12, 14), QTime(9, 5, 7, 450)); });
        const TEvent lowered{{},
                             QStringLiteral("=Jana; \"K\""),
                             EventKind::CountLowered,
                             QStringLiteral("PC 05"),
                             QStringLiteral("2612140001"),
                             -12.5,
                             QStringLiteral("Káva: 3 -> 1")};
        QVERIFY(EventLog.Write(lowered).ok);
        // Stands for a new run: what was kept in memory is dropped, and the next Write() has to
        // carry on the chain from the file.
        EventLog.Reset();
        QVERIFY(
            EventLog.Write(TEvent{{}, QStringLiteral("Petr"), EventKind::Logoff, {}, {}, {}, {}})
                .ok);
        // The log is global and the folder is deleted when dir goes out of scope, so both settings
        // are taken back first.
        EventLog.SetFolder(QString());
        EventLog.SetClock({});
        QCOMPARE(VerifyEventChain(dir.filePath(EventsFile)).Status, EventChainStatus::Intact);
        const ReadBack back = ReadEvents(ReadBytes(dir.filePath(EventsFile)), 1 << 20);
        QCOMPARE(back.damaged, 0);
        QCOMPARE(back.lines.size(), 2);
        const TEvent &event = back.lines[0].Event;
        // The 450 ms are gone, since the log keeps times to the second.
        QCOMPARE(event.When, QDateTime(QDate(2026, 12, 14), QTime(9, 5, 7)));
        QCOMPARE(event.User, lowered.User);
        QCOMPARE(event.Kind, lowered.Kind);
        QCOMPARE(event.Place, lowered.Place);
        QCOMPARE(event.Account, lowered.Account);
        QCOMPARE(event.Amount, lowered.Amount);
        QCOMPARE(event.Details, lowered.Details);
        QVERIFY(!back.lines[1].Event.Amount);
    }

    // A long day comes in batches of where its lines lie and their keys; each line reads back
    // from its place as it was written, the names are shared, and a limit or a stop ends it.
    void dayScannedInBatches()
    {
        EventFixture events;
        events.add(QStringLiteral("2026-12-13T23:00:00"), QStringLiteral("Jana"), EventKind::Logon);
        for (int i = 0; i < 7; ++i)
            events.add(QStringLiteral("2026-12-14T08:00:%1").arg(i, 2, 10, QChar(u'0')),
                       i % 2 ? QStringLiteral("Petr") : QStringLiteral("Šárka"),
                       EventKind::Discount, QStringLiteral("PC 01"), QString::number(i),
                       i == 3 ? QString() : QStringLiteral("%1,50").arg(i));
        const QString path = m_dir.filePath(QStringLiteral("scan.csv"));
        QVERIFY(WriteBytes(path, events.bytes));
        TEventDayIndex index;
        QVERIFY(index.Update(path).ok);
        const QList<TEventRange> ranges = index.Ranges(QDate(2026, 12, 14));

        QList<qsizetype> sizes;
        QList<TEventRow> rows;
        TEventRowBatch last;
        const TEventDayScan scan = ScanEventDay(
            path, ranges, 100,
            [&](TEventRowBatch &&batch) {
                // Size and rows are taken before the move, which leaves batch without usable
                // content. last ends up holding the final batch with its name lists.
                sizes << batch.Rows.size();
                rows << batch.Rows;
                last = std::move(batch);
            },
            nullptr, 3);
        QVERIFY(scan.file.ok);
        QVERIFY(!scan.Truncated);
        // Seven rows in batches of three: two full ones and a rest of one.
        QCOMPARE(sizes, (QList<qsizetype>{3, 3, 1}));
        // The last batch holds one row, by Šárka, yet lists both users: the names gather over the
        // whole scan, so a row's index means the same in each batch.
        QCOMPARE(last.Users, (QStringList{QStringLiteral("Šárka"), QStringLiteral("Petr")}));
        QCOMPARE(last.Kinds, QStringList{EventKind::Discount});
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        for (int i = 0; i < rows.size(); ++i) {
            TEventLine line;
            QVERIFY(ReadEventRow(file, rows[i], line));
            // i + 1 steps over the event of the 13th; the line number is i + 3 because the header
            // counts too.
            QCOMPARE(line.Raw + "\r\n", events.lines[i + 1]);
            QCOMPARE(rows[i].Line, int64_t(i + 3));
            QCOMPARE(rows[i].User, quint16(i % 2));
            // For i = 2 the amount 2,50 becomes 250. Row 3 has no amount and carries a marker
            // value, so it cannot be taken for zero.
            QCOMPARE(rows[i].AmountCents, i == 3 ? NoEventAmount : int64_t(i * 100 + 50));
        }

        rows.clear();
        const TEventDayScan limited = ScanEventDay(
            path, ranges, 4, [&](TEventRowBatch &&batch) { rows << batch.Rows; }, nullptr, 3);
        QVERIFY(limited.Truncated);
        // The limit counts rows and not batches: with batches of three it still ends at exactly
        // four.
        QCOMPARE(rows.size(), 4);

        // Set before the scan starts, so not even a first batch may be delivered.
        const std::atomic<bool> stop = true;
        rows.clear();
        const TEventDayScan stopped = ScanEventDay(
            path, ranges, 100, [&](TEventRowBatch &&batch) { rows << batch.Rows; }, &stop, 3);
        QVERIFY(stopped.Stopped);
        QVERIFY(rows.isEmpty());
    }

    // A path that cannot be read has its own status, unlike an empty file, which counts as a log
    // cut short when a head stands beside it.
    void unreadableFile()
    {
        const TEventChainResult missing =
            VerifyEventChain(m_dir.filePath(QStringLiteral("none.csv")));
        QCOMPARE(missing.Status, EventChainStatus::Unreadable);
        QVERIFY(missing.Error.contains(QStringLiteral("none.csv")));
        const TEventChainResult folder = VerifyEventChain(m_dir.path());
        QCOMPARE(folder.Status, EventChainStatus::Unreadable);
        QVERIFY(!folder.Error.isEmpty());
    }
};

// Runs without a GUI application, so no display is needed. The class is declared in a .cpp file,
// so its moc output has to be included here.
QTEST_GUILESS_MAIN(TestEventReader)
#include "tst_eventreader.moc"
