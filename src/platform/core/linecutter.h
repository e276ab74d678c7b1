#pragma once

#include "platform/core/fileio.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <string>

// Cuts bytes that come in pieces, cut anywhere, into lines without their "\n" (a "\r" before it
// stays). A line longer than the limit is not held: it is handed over as overlong, without bytes.
class TLineCutter
{
public:
    // Returns false to stop the reading. `offset` is where the line starts in the whole input.
    using Line =
        std::function<bool(const char *begin, const char *end, qint64 offset, bool overlong)>;

    explicit TLineCutter(qsizetype maxLineBytes) : m_maxLineBytes(maxLineBytes) {}

    // False once `line` has stopped the reading.
    bool Add(const char *data, qsizetype size, const Line &line);
    // The last line when the input did not end with "\n" (a torn line); true when there was one.
    bool Finish(const Line &line);

private:
    void takePiece(const char *begin, const char *end);

    qsizetype m_maxLineBytes;
    qint64 m_consumed = 0;  // bytes added before the present piece
    qint64 m_lineStart = 0; // where the line in `m_pending` started
    std::string m_pending;  // the start of a line that goes on in the next bytes
    bool m_overlong = false;
};

// How a file was read into lines. A last line without its "\n" is what a write cut short leaves:
// it is handed over like any other line, and `torn` says that it was there, so that each reader
// decides alike what it means (the chain's check reports it; the other readers read it).
struct TLinesRead
{
    ReadResult file; // its data stays empty
    bool torn = false;
};

// Reads the file at `path` a MiB at a time and hands each line to `line`, which stops the reading
// by returning false (a torn last line is then not handed over).
TLinesRead ReadFileLines(const QString &path, qsizetype maxLineBytes,
                         const TLineCutter::Line &line);

// Reads the file at `path` from its end, `blockBytes` at a time, and hands its lines to `line`
// last first, so that a reader of the newest lines stops long before an old file's start (return
// false). A last line without its "\n" is handed over first and is `torn`.
TLinesRead ReadFileLinesFromEnd(const QString &path, qsizetype maxLineBytes,
                                const TLineCutter::Line &line, qsizetype blockBytes = 64 * 1024);
