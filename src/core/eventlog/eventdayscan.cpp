/*
 * Turns a day's runs of lines into small fixed-size rows for a long list, and reads a single row's
 * full line back on demand. ScanEventDay cuts each run into lines, parses them, replaces user and
 * kind by table indexes and passes the rows on in batches; both tables last for the whole scan, so
 * an index means the same name in each batch. ReadEventRow later uses the row's offset and length
 * to fetch the texts that were not kept.
 */
#include "core/eventlog/eventdayscan.h"

#include "core/eventlog/eventline.h"
#include "platform/core/csvline.h"
#include "platform/core/linecutter.h"

#include <QFile>
#include <QHash>

#include <cmath>

namespace {

// Names past the 65535th share the last one; no café has that many users or kinds in a day.
class NameTable
{
public:
    quint16 Index(const QString &name)
    {
        const auto found = m_index.constFind(name);
        if (found != m_index.constEnd())
            return *found;
        // The 65536th new name puts "…" at index 65535. It is left out of the hash; from then on
        // the table is full and each unknown name returns at the next test.
        if (m_names.size() == Overflow) {
            m_names << QStringLiteral("…");
            return Overflow;
        }
        if (m_names.size() > Overflow)
            return Overflow;
        const auto index = quint16(m_names.size());
        m_names << name;
        m_index.insert(name, index);
        return index;
    }
    const QStringList &Names() const { return m_names; }

private:
    static constexpr qsizetype Overflow = 65535;
    QStringList m_names;
    QHash<QString, quint16> m_index;
};

} // namespace

TEventDayScan ScanEventDay(const QString &path, const QList<TEventRange> &ranges, qsizetype limit,
                           const std::function<void(TEventRowBatch &&)> &batch,
                           const std::atomic<bool> *stop, qsizetype batchRows)
{
    TEventDayScan scan;
    if (ranges.isEmpty())
        return scan;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        scan.file = FileResult::failure(DescribeFileError(path, file.errorString()));
        return scan;
    }
    NameTable users;
    NameTable kinds;
    TEventRowBatch pending;
    qsizetype rows = 0;
    const auto handOn = [&] {
        if (pending.Rows.isEmpty())
            return;
        // Every batch carries the whole tables so far, since its rows may point to names first
        // seen in earlier batches.
        pending.Users = users.Names();
        pending.Kinds = kinds.Names();
        batch(std::move(pending));
        pending = {};
    };
    const QByteArray header = EventsHeader().chopped(2);
    TEventLine parsed;
    constexpr qint64 ChunkBytes = 1024 * 1024;
    QByteArray chunk;
    for (const TEventRange &range : ranges) {
        // One less, as `take` counts before it looks: blank, damaged and overlong lines keep their
        // numbers too.
        int64_t line = range.FirstLine - 1;
        const auto damage = [&] {
            if (scan.FirstDamagedLines.size() < ReportedDamagedLines)
                scan.FirstDamagedLines.append(line);
            ++scan.Damaged;
        };
        const auto take = [&](const char *begin, const char *end, qint64 offset, bool overlong) {
            if (stop && *stop) {
                scan.Stopped = true;
                return false;
            }
            ++line;
            if (overlong) {
                damage();
                return true;
            }
            end = CsvLineEnd(begin, end);
            if (begin == end ||
                (line == 1 && QByteArrayView(begin, end - begin) == QByteArrayView(header)))
                return true;
            if (!ParseEventLine(begin, end, parsed)) {
                damage();
                return true;
            }
            // Tested after parsing, so blank and damaged lines use up none of the limit, which
            // counts over all runs.
            if (rows >= limit) {
                scan.Truncated = true;
                return false;
            }
            TEventRow row;
            row.Offset = range.Offset + offset;
            row.Line = line;
            row.Bytes = qint32(end - begin);
            row.User = users.Index(parsed.Event.User);
            row.Kind = kinds.Index(parsed.Event.Kind);
            // Rounded, not cut: 0.29 * 100 is just under 29 as a double. Without an amount the row
            // keeps NoEventAmount, which is not zero.
            if (parsed.Event.Amount)
                row.AmountCents = std::llround(*parsed.Event.Amount * 100);
            pending.Rows.append(row);
            ++rows;
            if (pending.Rows.size() >= batchRows)
                handOn();
            return true;
        };
        if (!file.seek(range.Offset)) {
            scan.file = FileResult::failure(DescribeFileError(path, file.errorString()));
            break;
        }
        TLineCutter lines(MaxEventLineBytes);
        bool going = true;
        for (qint64 left = range.Bytes; left > 0 && going;) {
            chunk.resize(qsizetype(std::min(left, ChunkBytes)));
            const qint64 got = file.read(chunk.data(), chunk.size());
            if (got < 0) {
                scan.file = FileResult::failure(DescribeFileError(path, file.errorString()));
                going = false;
                break;
            }
            if (got == 0)
                break; // the file was cut since it was indexed
            going = lines.Add(chunk.constData(), got, take);
            left -= got;
        }
        if (going)
            lines.Finish(take);
        // Finish can set Truncated or Stopped with `going` still true, so all are tested.
        if (!going || scan.Truncated || scan.Stopped || !scan.file)
            break;
    }
    // The last, short batch; it goes out after a read error, a stop or the limit too, so rows
    // already read are not lost.
    handOn();
    return scan;
}

bool ReadEventRow(QIODevice &file, const TEventRow &row, TEventLine &line)
{
    if (!file.seek(row.Offset))
        return false;
    const QByteArray bytes = file.read(row.Bytes);
    // Fewer bytes mean the file has become shorter. On false `line` may be partly overwritten.
    if (bytes.size() != row.Bytes || !ParseEventLine(bytes.begin(), bytes.end(), line))
        return false;
    line.Line = row.Line;
    return true;
}
