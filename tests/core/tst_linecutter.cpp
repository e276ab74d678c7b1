/*
 * Cuts small files into lines from the front and from the end, and checks that both directions
 * agree on the lines, their offsets and whether the last one is torn. A test writes the bytes to a
 * temporary file and passes a callback, which gets each line as a pair of pointers with its offset
 * and an overlong flag, and returns whether to go on. The result carries the file's status and the
 * torn flag. The length limit is 10 bytes throughout, and the same data rows serve both
 * directions.
 */
#include "platform/core/linecutter.h"
#include "testsupport.h"

#include <QTemporaryDir>

#include <QtTest>
#include <algorithm>

class TestLineCutter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every reader of the data files cuts them alike: a torn last line is read as the others
    // are and told apart, an overlong one is handed over without its bytes.
    void readFileLines_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("lines"); // "!" for an overlong one
        QTest::addColumn<bool>("torn");
        // Only the LF is taken off, so a line that ended in CR LF keeps its CR: "a;1\r\n" is
        // handed over as "a;1\r".
        QTest::newRow("whole lines")
            << QByteArray("a;1\r\nb;2\n") << QStringList{"a;1\r", "b;2"} << false;
        QTest::newRow("torn last line")
            << QByteArray("a;1\r\nb;") << QStringList{"a;1\r", "b;"} << true;
        // A CR alone does not end a line, so this one is still torn.
        QTest::newRow("torn after its CR")
            << QByteArray("a;1\r\nb;2\r") << QStringList{"a;1\r", "b;2\r"} << true;
        // No bytes give no lines, not one empty line, and nothing is torn.
        QTest::newRow("empty") << QByteArray() << QStringList() << false;
        // 20 bytes are over the limit of 10. The reader skips to the LF and takes up the next line
        // as usual.
        QTest::newRow("overlong, then whole") << QByteArray(20, 'x') + "\nshort\n"
                                              << QStringList{"!", "short"} << false;
        QTest::newRow("overlong at the end") << QByteArray(20, 'x') + '\n'
                                             << QStringList{"!"} << false;
        QTest::newRow("overlong and torn") << QByteArray(20, 'x') << QStringList{"!"} << true;
    }
    void readFileLines()
    {
        QFETCH(QByteArray, file);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("lines.csv"));
        WriteBytes(path, file);
        QStringList lines;
        const TLinesRead read =
            ReadFileLines(path, 10, [&](const char *begin, const char *end, qint64, bool overlong) {
                // The pointers are not used for an overlong line, as its bytes are not handed
                // over.
                lines << (overlong ? QStringLiteral("!")
                                   : QString::fromLatin1(begin, qsizetype(end - begin)));
                return true;
            });
        QCOMPARE(read.file.status, ReadStatus::Ok);
        QTEST(lines, "lines");
        QTEST(read.torn, "torn");
    }

    // Read from the end in blocks of any size, a file gives the same lines at the same offsets,
    // last first: a line cut by a block's start is whole, a long one over several blocks too.
    void readFileLinesFromEnd_data() { readFileLines_data(); }
    void readFileLinesFromEnd()
    {
        QFETCH(QByteArray, file);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("lines.csv"));
        // The row's bytes stand at both ends of the file. Where they lack a last LF, the first
        // copy runs into the next line, so "b;" becomes "b;middle". The 25 letters make an
        // overlong line that spans several of the smaller blocks.
        WriteBytes(path, file + "middle\n" + QByteArray(25, 'y') + "\nend;9\r\n" + file);
        QStringList forward;
        // The outer lambda is called on the spot with forward, so the callback it returns fills
        // that list.
        const TLineCutter::Line collect = [](QStringList &lines) {
            return [&lines](const char *begin, const char *end, qint64 offset, bool overlong) {
                // The offset is part of the compared text: in "a;1\r\nb;2\n" the second line
                // becomes "5:b;2".
                lines << QString::number(offset) + u':' +
                             (overlong ? QStringLiteral("!")
                                       : QString::fromLatin1(begin, qsizetype(end - begin)));
                return true;
            };
        }(forward);
        const bool torn = ReadFileLines(path, 10, collect).torn;
        std::reverse(forward.begin(), forward.end());
        // With 1 every byte is a block of its own, 10 and 11 lie at and just above the length
        // limit, and 4096 takes in the whole file at once.
        for (const qsizetype block : {1, 2, 3, 7, 10, 11, 64, 4096}) {
            QStringList backward;
            const TLinesRead read = ReadFileLinesFromEnd(
                path, 10,
                [&](const char *begin, const char *end, qint64 offset, bool overlong) {
                    backward << QString::number(offset) + u':' +
                                    (overlong ? QStringLiteral("!")
                                              : QString::fromLatin1(begin, qsizetype(end - begin)));
                    return true;
                },
                block);
            QCOMPARE(read.file.status, ReadStatus::Ok);
            QCOMPARE(backward, forward);
            QCOMPARE(read.torn, torn);
        }
    }

    void readingFromEndStops()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("lines.csv"));
        WriteBytes(path, "a\nb\nc\n");
        QStringList lines;
        const TLinesRead read = ReadFileLinesFromEnd(
            path, 10,
            [&](const char *begin, const char *end, qint64, bool) {
                lines << QString::fromLatin1(begin, qsizetype(end - begin));
                // True after "c", false after "b", so "a" is not handed over. The LF at the end of
                // the file does not give an empty line first.
                return lines.size() < 2;
            },
            1);
        QCOMPARE(lines, (QStringList{"c", "b"}));
        // Stopping early is not a failure to read.
        QCOMPARE(read.file.status, ReadStatus::Ok);
        QCOMPARE(ReadFileLinesFromEnd(folder.filePath(QStringLiteral("none")), 10,
                                      [](const char *, const char *, qint64, bool) { return true; })
                     .file.status,
                 ReadStatus::Missing);
    }

    // A reader that stops is handed no more lines, not even a torn last one.
    void stoppedReadingHandsOverNoMore()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("lines.csv"));
        // The last line has no LF and would count as torn if the reader got to it. The callback
        // stops at "b", so torn stays false.
        WriteBytes(path, "a\nb\nc");
        int lines = 0;
        const TLinesRead read = ReadFileLines(
            path, 10, [&](const char *, const char *, qint64, bool) { return ++lines < 2; });
        QCOMPARE(lines, 2);
        QVERIFY(!read.torn);
        QCOMPARE(ReadFileLines(folder.filePath(QStringLiteral("none")), 10,
                               [](const char *, const char *, qint64, bool) { return true; })
                     .file.status,
                 ReadStatus::Missing);
    }
};

QTEST_GUILESS_MAIN(TestLineCutter)
#include "tst_linecutter.moc"
