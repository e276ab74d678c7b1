/*
 * Maps each day to the byte runs its lines take up in the log, and reads one day back from those
 * runs. Update builds a new map in one pass and replaces the old one once the pass has ended well;
 * Ranges looks a day up, and ReadEventDay feeds its runs to a TEventReader. Ranges are offsets
 * into the file as it was when indexed, so Update comes before Ranges, and the reading copes with
 * a file that has since become shorter.
 */
#include "core/eventlog/eventdayindex.h"

#include "platform/core/linecutter.h"

#include <QFile>
#include <QFileInfo>

namespace {

// 2024-03-05 becomes 20240305. No valid date gives 0, which Update uses for "no day yet".
int DayKey(const QDate &date)
{
    return date.year() * 10000 + date.month() * 100 + date.day();
}

} // namespace

FileResult TEventDayIndex::Update(const QString &path, const std::atomic<bool> *stop)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        m_days.clear();
        m_size = 0;
        m_modified = {};
        return FileResult::success();
    }
    if (info.size() == m_size && info.lastModified() == m_modified)
        return FileResult::success();

    std::map<int, QList<TEventRange>> days;
    // Points into a list inside the map: map nodes stay put, and every append sets it again, so it
    // does not dangle when a list grows.
    TEventRange *last = nullptr;
    int lastDay = 0;
    int64_t line = 0;
    const auto take = [&](const char *begin, const char *end, qint64 offset, bool overlong) {
        if (stop && *stop)
            return false;
        ++line;
        if (overlong) {
            last = nullptr;
            return true;
        }
        const qint64 bytes = (end - begin) + 1; // with its "\n"
        QDate date;
        QTime time;
        const int day = EventLineWhen(begin, end, date, time) ? DayKey(date) : lastDay;
        if (day == 0)
            return true; // the header, or damage before the first dated line
        // A run grows only by the line that follows it directly: one at offset 50 with 81 bytes
        // takes in the line at 131. Days going 5, 6, 5 give the 5th two runs.
        if (last && day == lastDay && last->Offset + last->Bytes == offset) {
            last->Bytes += bytes;
        } else {
            QList<TEventRange> &runs = days[day];
            runs.append({offset, bytes, line});
            last = &runs.last();
            lastDay = day;
        }
        return true;
    };
    const TLinesRead read = ReadFileLines(path, MaxEventLineBytes, take);
    if (read.file.status == ReadStatus::Missing) {
        m_days.clear();
        m_size = 0;
        return FileResult::success();
    }
    if (read.file.status != ReadStatus::Ok)
        return FileResult::failure(read.file.error);
    if (stop && *stop)
        return FileResult::success();
    m_days = std::move(days);
    // The size compared before the pass, so lines appended during it make the next Update read
    // again.
    m_size = info.size();
    m_modified = info.lastModified();
    return FileResult::success();
}

QList<TEventRange> TEventDayIndex::Ranges(const QDate &day) const
{
    const auto found = m_days.find(DayKey(day));
    return found == m_days.end() ? QList<TEventRange>() : found->second;
}

FileResult ReadEventDay(const QString &path, const QList<TEventRange> &ranges, qsizetype limit,
                        TEventDay &day)
{
    day = {};
    if (ranges.isEmpty())
        return FileResult::success();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FileResult::failure(DescribeFileError(path, file.errorString()));
    constexpr qint64 ChunkBytes = 1024 * 1024;
    QByteArray chunk;
    for (const TEventRange &range : ranges) {
        TEventReader reader(
            [&day, limit](const TEventLine &line) {
                // Checked before the append, so exactly `limit` events leave Truncated false and
                // only one more sets it.
                if (day.Lines.size() >= limit) {
                    day.Truncated = true;
                    return false;
                }
                day.Lines.append(line);
                return true;
            },
            range.FirstLine);
        if (!file.seek(range.Offset))
            return FileResult::failure(DescribeFileError(path, file.errorString()));
        bool going = true;
        for (qint64 left = range.Bytes; left > 0 && going;) {
            chunk.resize(qsizetype(std::min(left, ChunkBytes)));
            const qint64 got = file.read(chunk.data(), chunk.size());
            if (got < 0)
                return FileResult::failure(DescribeFileError(path, file.errorString()));
            if (got == 0)
                break; // the file was cut since it was indexed
            going = reader.Add(chunk.constData(), got);
            left -= got;
        }
        if (going)
            reader.Finish();
        day.Damaged += reader.Damaged();
        for (const int64_t line : reader.FirstDamagedLines()) {
            if (day.FirstDamagedLines.size() < ReportedDamagedLines)
                day.FirstDamagedLines.append(line);
        }
        // Finish may hit the limit too while `going` stays true, hence the test of Truncated
        // itself.
        if (day.Truncated)
            break;
    }
    return FileResult::success();
}
