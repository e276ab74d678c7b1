/*
 * Lines come out of one state machine, the cutter, which keeps an unfinished line between pieces
 * and tracks input offsets. Reading forwards feeds one cutter chunk after chunk and ends with
 * `Finish`, which hands over what is still pending. Reading backwards joins each block with the
 * bytes carried from the later one, runs a new cutter over the whole lines in it and hands those
 * over in reverse.
 */
#include "platform/core/linecutter.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <vector>

void TLineCutter::takePiece(const char *begin, const char *end)
{
    // The rest of an overlong line is dropped until its line end resets the flag.
    if (m_overlong)
        return;
    // Checked before appending, so `m_pending` never exceeds the limit; a line of exactly the
    // limit is kept.
    if (qsizetype(m_pending.size()) + (end - begin) > m_maxLineBytes) {
        m_overlong = true;
        m_pending = std::string();
        return;
    }
    m_pending.append(begin, size_t(end - begin));
}

bool TLineCutter::Add(const char *data, qsizetype size, const Line &line)
{
    const char *p = data;
    const char *const end = data + size;
    while (p < end) {
        const char *lineEnd = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
        if (!lineEnd) {
            // Only a line's first piece sets its start; later pieces must not move it.
            if (m_pending.empty() && !m_overlong)
                m_lineStart = m_consumed + (p - data);
            takePiece(p, end);
            break;
        }
        bool going;
        // A line wholly inside this piece is lent straight from the caller's buffer, so its
        // pointers hold only during the call.
        if (m_pending.empty() && !m_overlong) {
            const qint64 offset = m_consumed + (p - data);
            going = lineEnd - p > m_maxLineBytes ? line(nullptr, nullptr, offset, true)
                                                 : line(p, lineEnd, offset, false);
        } else {
            takePiece(p, lineEnd);
            going = m_overlong ? line(nullptr, nullptr, m_lineStart, true)
                               : line(m_pending.data(), m_pending.data() + m_pending.size(),
                                      m_lineStart, false);
            m_overlong = false;
            m_pending.clear();
        }
        if (!going) {
            m_consumed += size;
            return false;
        }
        p = lineEnd + 1;
    }
    // Moved on only after the loop, since offsets above add `p - data` to it. With "ab\nc" then
    // "d\n", "c" starts at 3 and "cd" is reported at 3.
    m_consumed += size;
    return true;
}

bool TLineCutter::Finish(const Line &line)
{
    // Taken before the reset below, which makes a second call return false.
    const bool torn = m_overlong || !m_pending.empty();
    if (m_overlong)
        line(nullptr, nullptr, m_lineStart, true);
    else if (!m_pending.empty())
        line(m_pending.data(), m_pending.data() + m_pending.size(), m_lineStart, false);
    m_overlong = false;
    m_pending.clear();
    return torn;
}

TLinesRead ReadFileLines(const QString &path, qsizetype maxLineBytes, const TLineCutter::Line &line)
{
    constexpr qsizetype ChunkBytes = 1024 * 1024;
    TLinesRead read;
    TLineCutter cutter(maxLineBytes);
    bool going = true;
    read.file = ReadFileInChunks(path, ChunkBytes, [&](const char *data, qsizetype size) {
        going = cutter.Add(data, size, line);
        return going;
    });
    // After a stop or a failed read the pending bytes are no torn line, so they are not handed
    // over.
    if (read.file.status == ReadStatus::Ok && going)
        read.torn = cutter.Finish(line);
    return read;
}

TLinesRead ReadFileLinesFromEnd(const QString &path, qsizetype maxLineBytes,
                                const TLineCutter::Line &line, qsizetype blockBytes)
{
    TLinesRead read;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (!file.exists()) {
            read.file.status = ReadStatus::Missing;
        } else {
            read.file.status = ReadStatus::Failed;
            read.file.error = DescribeFileError(path, file.errorString());
        }
        return read;
    }
    struct Found
    {
        QByteArray bytes;
        qint64 offset;
        bool overlong;
    };
    qint64 end = file.size();
    // Stays a line end for an empty file, which is therefore not torn.
    char final = '\n';
    if (end > 0 && !(file.seek(end - 1) && file.getChar(&final))) {
        read.file = {ReadStatus::Failed, {}, DescribeFileError(path, file.errorString())};
        return read;
    }
    // Set before any line is handed over, so it holds even if the reader stops early.
    read.torn = final != '\n';
    // The part of the later bytes before their first line end: a line whose start lies earlier.
    QByteArray carry;
    bool carryOverlong = false;
    bool last = true;
    while (end > 0) {
        const qint64 start = std::max<qint64>(0, end - blockBytes);
        if (!file.seek(start)) {
            read.file = {ReadStatus::Failed, {}, DescribeFileError(path, file.errorString())};
            return read;
        }
        const QByteArray block = file.read(end - start);
        // A short read would shift every offset worked out from `start`, so it counts as a
        // failure.
        if (block.size() != end - start) {
            read.file = {ReadStatus::Failed, {}, DescribeFileError(path, file.errorString())};
            return read;
        }
        QByteArray bytes = block + carry;
        qsizetype whole = 0; // where the block's whole lines begin in `bytes`
        // Bytes before the first line end may belong to a line begun earlier, so they wait for the
        // block before. At offset 0 nothing comes earlier.
        if (start > 0) {
            const qsizetype first = block.indexOf('\n');
            if (first < 0) {
                // A line already too long stays so, without its bytes.
                carry = carryOverlong ? QByteArray() : bytes;
                // The line end does not count towards the limit.
                if (carry.size() - (carry.endsWith('\n') ? 1 : 0) > maxLineBytes) {
                    carry.clear();
                    carryOverlong = true;
                }
                end = start;
                continue;
            }
            // For "aa\nbb\ncc\n" in blocks of 4, the first block starts at 5 and holds "\ncc\n":
            // `whole` is 1, so "cc" is at 6 and "\n" is carried to complete "bb".
            whole = first + 1;
        }
        std::vector<Found> found;
        TLineCutter cutter(maxLineBytes);
        const TLineCutter::Line collect = [&](const char *b, const char *e, qint64 offset,
                                              bool overlong) {
            // Copied, because `Finish` clears the cutter's buffer before the lines are handed
            // over.
            found.push_back(
                {overlong ? QByteArray() : QByteArray(b, e - b), start + whole + offset, overlong});
            return true;
        };
        cutter.Add(bytes.constData() + whole, bytes.size() - whole, collect);
        // Only the file's last line can lack its line end; carried bytes of earlier lines end with
        // one. An overlong tail is added below instead.
        if (last && !carryOverlong)
            cutter.Finish(collect);
        // The line starts after the block's last line end, or at 0 when there is none (-1 + 1).
        if (carryOverlong)
            found.push_back({QByteArray(), start + block.lastIndexOf('\n') + 1, true});
        last = false;
        carryOverlong = false;
        carry = bytes.left(whole);
        for (auto it = found.rbegin(); it != found.rend(); ++it)
            if (!line(it->bytes.constData(), it->bytes.constData() + it->bytes.size(), it->offset,
                      it->overlong))
                return read;
        end = start;
    }
    return read;
}
