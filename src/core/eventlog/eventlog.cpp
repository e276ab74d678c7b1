#include "core/eventlog/eventlog.h"

#include "core/eventlog/eventchain.h"
#include "core/eventlog/eventhead.h"
#include "core/eventlog/eventline.h"
#include "core/eventlog/eventreader.h"
#include "platform/core/csvline.h"
#include "platform/core/journalfile.h"
#include "platform/core/linecutter.h"

#include <QDir>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

TEventLog EventLog;

namespace {

constexpr qsizetype TailChunk = 64 * 1024;
// More than a check and its ";": a longer last field is no check, and is chained to as found.
constexpr qsizetype LastFieldLimit = 256;

bool readAt(int fd, char *data, qsizetype size, off_t offset)
{
    while (size > 0) {
        const ssize_t got = ::pread(fd, data, size_t(size), offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            if (got == 0)
                errno = EIO;
            return false;
        }
        data += got;
        size -= got;
        offset += got;
    }
    return true;
}

// The offset just past the last '\n' before `end`, 0 when there is none; -1 on a read error.
// Reads backwards a chunk at a time, so that memory stays bounded whatever the line's length.
off_t afterLastLineBreak(int fd, off_t end)
{
    QByteArray chunk;
    while (end > 0) {
        const qsizetype size = qsizetype(std::min<off_t>(end, TailChunk));
        chunk.resize(size);
        if (!readAt(fd, chunk.data(), size, end - size))
            return -1;
        const qsizetype at = chunk.lastIndexOf('\n');
        if (at >= 0)
            return end - size + at + 1;
        end -= size;
    }
    return 0;
}

} // namespace

void TEventLog::SetFolder(const QString &folder)
{
    const std::lock_guard lock(m_mutex);
    m_folder = folder;
    m_lastCheck.clear();
}

void TEventLog::SetClock(std::function<QDateTime()> now)
{
    const std::lock_guard lock(m_mutex);
    m_now = std::move(now);
}

void TEventLog::SetFailureHandler(std::function<void(const QString &)> handler)
{
    const std::lock_guard lock(m_mutex);
    m_onFailure = std::move(handler);
}

void TEventLog::SetUserSource(std::function<QString()> currentUser)
{
    const std::lock_guard lock(m_mutex);
    m_currentUser = std::move(currentUser);
}

void TEventLog::Reset()
{
    const std::lock_guard lock(m_mutex);
    m_lastCheck.clear();
    m_headNote.clear();
    m_failureTold = false;
}

QString TEventLog::Path() const
{
    const std::lock_guard lock(m_mutex);
    return QDir(m_folder).filePath(EventsFile);
}

// Cuts off a torn last line, gives an empty file its header and takes the last line's check.
int TEventLog::readTail(int fd)
{
    struct stat status = {};
    if (::fstat(fd, &status) != 0)
        return errno;
    if (!S_ISREG(status.st_mode)) {
        m_lastCheck = QByteArray(FirstEventCheck.data(), FirstEventCheck.size());
        return 0;
    }
    off_t size = status.st_size;
    char last = '\n';
    if (size > 0 && !readAt(fd, &last, 1, size - 1))
        return errno;
    if (last != '\n') {
        const off_t whole = afterLastLineBreak(fd, size);
        if (whole < 0)
            return errno;
        if (::ftruncate(fd, whole) != 0 || ::fsync(fd) != 0)
            return errno;
        size = whole;
    }
    if (size == 0) {
        if (!WriteAll(fd, EventsHeader()))
            return errno;
        size = EventsHeader().size();
    }
    // The last line's last field, without its line break.
    const qsizetype length = qsizetype(std::min<off_t>(size, LastFieldLimit));
    QByteArray tail(length, Qt::Uninitialized);
    if (!readAt(fd, tail.data(), length, size - length))
        return errno;
    tail.chop(tail.endsWith("\r\n") ? 2 : 1);
    const qsizetype from = std::max(tail.lastIndexOf(';'), tail.lastIndexOf('\n')) + 1;
    const QByteArray field = tail.mid(from);
    // The header's own last field: no line before this one is in the chain.
    m_lastCheck =
        field == "kontrola" ? QByteArray(FirstEventCheck.data(), FirstEventCheck.size()) : field;
    return readLines(fd);
}

int TEventLog::readLines(int fd)
{
    const QString path = QDir(m_folder).filePath(EventsFile);
    const TEventHeadRead head = ReadEventHead(path);
    m_headNote.clear();
    // The usual start: the head names the log's last line.
    if (head.status == TEventHeadRead::Read && head.head.Check == m_lastCheck) {
        m_lines = head.head.Lines;
        return 0;
    }
    int64_t lines = 0;
    QByteArray checkAtHead; // of the line the head counts to
    const QByteArray header = EventsHeader().chopped(2);
    const auto take = [&](const char *begin, const char *end, qint64 offset, bool overlong) {
        if (!overlong && offset == 0 &&
            QByteArrayView(begin, CsvLineEnd(begin, end) - begin) == header)
            return true;
        ++lines;
        if (head.status == TEventHeadRead::Read && lines == head.head.Lines && !overlong) {
            end = CsvLineEnd(begin, end);
            const char *semicolon =
                static_cast<const char *>(memrchr(begin, ';', size_t(end - begin)));
            checkAtHead = semicolon ? QByteArray(semicolon + 1, end - semicolon - 1) : QByteArray();
        }
        return true;
    };
    TLineCutter cutter(MaxEventLineBytes);
    QByteArray chunk(TailChunk, Qt::Uninitialized);
    for (off_t at = 0;;) {
        const ssize_t got = ::pread(fd, chunk.data(), size_t(chunk.size()), at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        if (got == 0)
            break;
        cutter.Add(chunk.constData(), got, take);
        at += got;
    }
    cutter.Finish(take);
    m_lines = lines;
    switch (head.status) {
    case TEventHeadRead::Missing:
        // A new log, or one from before there were heads.
        if (lines > 0)
            m_headNote = QStringLiteral("%1 chyběla; %2 má %3 řádků")
                             .arg(EventsHeadFile, EventsFile)
                             .arg(lines);
        break;
    case TEventHeadRead::Damaged:
    case TEventHeadRead::Unreadable:
        m_headNote = QStringLiteral("%1; %2 má %3 řádků").arg(head.error, EventsFile).arg(lines);
        break;
    case TEventHeadRead::Read:
        // Longer than the head, and the head's line in place: a stop between the append and
        // the head's write.
        if (lines >= head.head.Lines && checkAtHead == head.head.Check)
            break;
        m_headNote = QStringLiteral("%1 uvádí %2; %3 má %4 řádků")
                         .arg(EventsHeadFile, head.head.Summary(), EventsFile)
                         .arg(lines);
        break;
    }
    return 0;
}

FileResult TEventLog::Write(TEvent event)
{
    std::unique_lock lock(m_mutex);
    if (event.User.isEmpty() && m_currentUser)
        event.User = m_currentUser();
    if (m_folder.isEmpty())
        return FileResult::success();
    const QDateTime now = m_now ? m_now() : QDateTime::currentDateTime();
    event.When = now.addMSecs(-now.time().msec());
    QByteArray check;
    int64_t added = 0;
    const bool tailKnown = !m_lastCheck.isEmpty();
    const QString path = QDir(m_folder).filePath(EventsFile);
    FileResult result = AppendJournalEntry(
        path, EventsHeader(),
        [&] {
            QByteArray lines;
            check = m_lastCheck;
            added = 0;
            if (!m_headNote.isEmpty()) {
                const TEvent note{event.When,   event.User, EventKind::EventHeadRenewed, {}, {},
                                  std::nullopt, m_headNote};
                lines += EventLine(note, check, &check);
                ++added;
            }
            lines += EventLine(event, QByteArray(check), &check);
            ++added;
            return lines;
        },
        tailKnown ? std::function<int(int)>() : [this](int fd) { return readTail(fd); });
    if (result) {
        m_lastCheck = check;
        m_lines += added;
        m_headNote.clear();
        result = WriteEventHead(path, {m_lines, m_lastCheck});
        if (result)
            return result;
    }
    // What the failure left is looked at again by the next write.
    m_lastCheck.clear();
    if (m_failureTold || !m_onFailure)
        return result;
    m_failureTold = true;
    const auto tell = m_onFailure;
    // The handler may show or write anything; the log is free again by then.
    lock.unlock();
    tell(result.error);
    return result;
}

FileResult TEventLog::Write(const QString &kind, const QString &place, const QString &account,
                            std::optional<double> amount, const QString &details)
{
    return Write(TEvent{{}, {}, kind, place, account, amount, details});
}
