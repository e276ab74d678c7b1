/*
 * Keeps the life of each EET sale as tab-separated lines in an append-only journal and rebuilds
 * the current state by replaying them. The line builders put the kind first, the sale's key second
 * and, except in a sale line, a time fourth, so apply() can pick fields by position. Append() has
 * a torn tail mended so that a new line starts whole; Read() hands complete lines to apply() in
 * file order, on which the outcome depends. A change to a builder's columns needs the same change
 * in apply(), which must still read journals already written.
 */
#include "core/eet/eetjournal.h"

#include "platform/core/journalfile.h"

#include <QList>
#include <QMutex>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray Header = QByteArrayLiteral("# Velmorin EET 1\n");

// The service's texts may hold anything; a tab or a line end would split the line.
QByteArray field(const QString &text)
{
    QString flat = text;
    for (QChar &c : flat)
        if (c == u'\t' || c == u'\n' || c == u'\r')
            c = u' ';
    return flat.toUtf8();
}

QByteArray line(std::initializer_list<QByteArray> fields)
{
    QByteArray result;
    for (const QByteArray &f : fields) {
        // Tells the first field by an empty result, so the kind must not be empty; later empty
        // fields keep their place, as in on, tab, tab, tab, time.
        if (!result.isEmpty())
            result += '\t';
        result += f;
    }
    return result + '\n';
}

QByteArray timeField(const QDateTime &when)
{
    // A local time would be written without its offset and read back in whatever zone then
    // applies; fixing the offset keeps the instant.
    return when.toOffsetFromUtc(when.offsetFromUtc()).toString(Qt::ISODate).toLatin1();
}

// Cuts a torn last line off, so that the next one is whole.
int mendTail(int fd)
{
    struct stat info = {};
    if (::fstat(fd, &info) != 0)
        return errno;
    if (!S_ISREG(info.st_mode) || info.st_size == 0)
        return 0;
    off_t end = info.st_size;
    char c = 0;
    // A short read need not set errno, so EIO stands in to keep the failure from looking like 0,
    // success.
    if (::pread(fd, &c, 1, end - 1) != 1)
        return errno ? errno : EIO;
    if (c == '\n')
        return 0;
    // Back to the last line end; the torn line is never long.
    while (end > 0) {
        if (::pread(fd, &c, 1, end - 1) != 1)
            return errno ? errno : EIO;
        if (c == '\n')
            break;
        --end;
    }
    // end is just past the last line end: 120 whole bytes and 15 torn ones are cut to 120. Without
    // any line end it is 0 and the file is emptied.
    return ::ftruncate(fd, end) == 0 ? 0 : errno;
}

} // namespace

namespace EetJournal {

QByteArray SaleLine(const QString &key, const QString &datTrzby, const QString &celkTrzba,
                    const QByteArray &data)
{
    // data goes in as it is, since its bytes are sent again unchanged; it must hold no tab or line
    // end, and the values BuildEetData admits have none.
    return line({"sale", field(key), field(datTrzby), field(celkTrzba), data});
}

QByteArray AttemptLine(const QString &key, const QString &uuid, const QString &datOdesl, bool first)
{
    return line({"attempt", field(key), field(uuid), field(datOdesl), first ? "1" : "0"});
}

QByteArray PokLine(const QString &key, const QString &uuid, const QDateTime &when,
                   const QString &pok, const QStringList &warnings)
{
    QByteArray result = line({"pok", field(key), field(uuid), timeField(when), field(pok)});
    result.chop(1);
    for (const QString &warning : warnings)
        result += '\t' + field(warning);
    return result + '\n';
}

QByteArray ErrorLine(const QString &key, const QString &uuid, const QDateTime &when, int code,
                     const QString &text)
{
    return line(
        {"error", field(key), field(uuid), timeField(when), QByteArray::number(code), field(text)});
}

QByteArray FailedLine(const QString &key, const QString &uuid, const QDateTime &when,
                      const QString &reason)
{
    return line({"failed", field(key), field(uuid), timeField(when), field(reason)});
}

QByteArray AgainLine(const QString &key, const QDateTime &when)
{
    // The empty uuid keeps the time in the fourth column, where apply() looks for it.
    return line({"again", field(key), "", timeField(when)});
}

QByteArray OnLine(const QDateTime &when)
{
    return line({"on", "", "", timeField(when)});
}

QByteArray OffLine(const QDateTime &when)
{
    return line({"off", "", "", timeField(when)});
}

FileResult Append(const QString &path, const QByteArray &entry)
{
    // The desk and the sender append from their own threads: the one's mending of a torn tail
    // must never cut the other's line while it is being written.
    static QMutex appending;
    const QMutexLocker lock(&appending);
    return AppendJournalEntry(
        path, Header, [&entry] { return entry; }, mendTail);
}

TReadResult Read(const QString &path)
{
    TReadResult result;
    QByteArray pending;
    const ReadResult read =
        ReadFileInChunks(path, 64 * 1024, [&](const char *data, qsizetype size) {
            // A chunk may end inside a line; the rest waits in pending for the next chunk, so
            // apply() gets whole lines without their line end.
            pending.append(data, size);
            qsizetype start = 0;
            for (qsizetype end; (end = pending.indexOf('\n', start)) >= 0; start = end + 1)
                result.state.apply(pending.mid(start, end - start));
            pending.remove(0, start);
            return true;
        });
    // What is left in `pending` is a line a kill tore: it never reached the disk whole.
    if (read.status == ReadStatus::Failed)
        result.file = FileResult::failure(read.error);
    return result;
}

} // namespace EetJournal

const TEetSaleRecord *TEetJournalState::find(const QString &key) const
{
    // Positions in m_index stay right because apply() overwrites a sale in place or appends it,
    // and removes none.
    const auto it = m_index.constFind(key);
    return it == m_index.cend() ? nullptr : &m_sales[*it];
}

TEetSaleRecord *TEetJournalState::findMutable(const QString &key)
{
    const auto it = m_index.constFind(key);
    return it == m_index.cend() ? nullptr : &m_sales[*it];
}

int TEetJournalState::waitingCount() const
{
    int count = 0;
    for (const TEetSaleRecord &sale : m_sales)
        count += sale.status == TEetStatus::Waiting;
    return count;
}

bool TEetJournalState::wasOn(const QDateTime &when) const
{
    // The start belongs to the period and the end does not; a period without a valid end is still
    // running.
    for (const auto &[from, until] : m_on)
        if (from <= when && (!until.isValid() || when < until))
            return true;
    return false;
}

QDateTime TEetJournalState::oldestWaiting() const
{
    QDateTime oldest;
    for (const TEetSaleRecord &sale : m_sales) {
        const QDateTime time = sale.saleTime();
        if (sale.status == TEetStatus::Waiting && (!oldest.isValid() || time < oldest))
            oldest = time;
    }
    return oldest;
}

void TEetJournalState::apply(const QByteArray &text)
{
    if (text.startsWith('#'))
        return;
    const QList<QByteArray> fields = text.split('\t');
    if (fields.size() < 2)
        return;
    const QByteArray &kind = fields[0];
    if (kind == "on" || kind == "off") {
        const QDateTime when =
            fields.size() < 4 ? QDateTime()
                              : QDateTime::fromString(QString::fromUtf8(fields[3]), Qt::ISODate);
        if (!when.isValid())
            return;
        // A repeated mark changes nothing: a second on keeps the first start, and an off without a
        // period open is dropped.
        if (kind == "on" && !on())
            m_on.emplace_back(when, QDateTime());
        else if (kind == "off" && on())
            m_on.back().second = when;
        return;
    }
    const QString key = QString::fromUtf8(fields[1]);
    if (kind == "sale") {
        if (fields.size() < 5)
            return;
        // A sale written again (sent anew after a refusal) starts over with its new Data.
        TEetSaleRecord record;
        record.key = key;
        record.datTrzby = QString::fromUtf8(fields[2]);
        record.celkTrzba = QString::fromUtf8(fields[3]);
        record.data = fields[4];
        // Written before the marks: on since its first sale.
        if (m_on.empty() && record.saleTime().isValid())
            m_on.emplace_back(record.saleTime(), QDateTime());
        if (TEetSaleRecord *known = findMutable(key)) {
            *known = record;
        } else {
            m_index.insert(key, m_sales.size());
            m_sales.push_back(record);
        }
        return;
    }
    TEetSaleRecord *sale = findMutable(key);
    if (!sale || fields.size() < 4)
        return;
    const QDateTime when = QDateTime::fromString(QString::fromUtf8(fields[3]), Qt::ISODate);
    if (kind == "attempt") {
        ++sale->attempts;
        sale->lastAttempt = when;
    } else if (kind == "pok" && fields.size() >= 5) {
        // A POK confirms from any state, even Refused, as another attempt may have been the one
        // that got through.
        sale->status = TEetStatus::Confirmed;
        sale->pok = QString::fromUtf8(fields[4]);
        sale->failuresInARow = 0;
        sale->warnings.clear();
        for (qsizetype i = 5; i < fields.size(); ++i)
            sale->warnings << QString::fromUtf8(fields[i]);
    } else if (kind == "error" && fields.size() >= 6) {
        // Code and text are noted even for a confirmed sale; its status and failure count are left
        // alone.
        sale->errorCode = fields[4].toInt();
        sale->errorText = QString::fromUtf8(fields[5]);
        // A POK that came for another attempt stands; -1 is the service's "later".
        if (sale->status == TEetStatus::Confirmed)
            return;
        // -1 keeps the status and counts as a failure, so a waiting sale goes on waiting; any
        // other code refuses it until an again, pok or new sale line.
        if (sale->errorCode == -1) {
            ++sale->failuresInARow;
        } else {
            sale->status = TEetStatus::Refused;
            sale->failuresInARow = 0;
        }
    } else if (kind == "again") {
        // Asks for another try with the Data as recorded, where a new sale line would replace it.
        // A confirmed sale is not reopened.
        if (sale->status == TEetStatus::Refused) {
            sale->status = TEetStatus::Waiting;
            sale->failuresInARow = 0;
        }
    } else if (kind == "failed" && fields.size() >= 5) {
        sale->errorText = QString::fromUtf8(fields[4]);
        // A late failure of another attempt does not count against a confirmed or refused sale.
        if (sale->status == TEetStatus::Waiting)
            ++sale->failuresInARow;
    }
}
