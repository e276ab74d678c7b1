/*
 * Computes the check that links one log line to the one before, and verifies a whole log by
 * recomputing it line by line. The reading callback carries the last good check forward and stops
 * at the first line that does not fit. The head is consulted only when the chain itself held,
 * because lines missing from the end leave a shorter chain that is still valid.
 */
#include "core/eventlog/eventchain.h"

#include "core/eventlog/eventhead.h"
#include "core/eventlog/eventline.h"
#include "core/eventlog/eventreader.h"
#include "platform/core/csvline.h"
#include "platform/core/fileio.h"
#include "platform/core/linecutter.h"

#include <QCryptographicHash>

#include <cerrno>
#include <cstring>

QByteArray EventCheck(QByteArrayView previousCheck, QByteArrayView lineBeforeCheck)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(previousCheck);
    hash.addData(lineBeforeCheck);
    return hash.result().toHex();
}

TEventChainResult VerifyEventChain(const QString &path, const std::atomic<bool> *stop)
{
    TEventChainResult result;
    // Before the log: lines appended meanwhile only make the log longer than its head.
    const TEventHeadRead head = ReadEventHead(path);
    const QByteArray header = EventsHeader().chopped(2);
    QByteArray previous = FirstEventCheck.toByteArray();
    int64_t line = 0;
    int64_t dataLines = 0;
    // A head that counts no lines has to match the chain's starting value; otherwise this stays
    // empty until the line the head counts as its last is reached.
    QByteArray checkAtHead = head.head.Lines == 0 ? previous : QByteArray();
    // The check covers the bytes up to the last ";"; what follows it is the check itself.
    const auto take = [&](const char *begin, const char *end, qint64, bool overlong) {
        ++line;
        if (stop && stop->load(std::memory_order_relaxed))
            return false;
        if (!overlong)
            end = CsvLineEnd(begin, end);
        if (!overlong && line == 1 && QByteArrayView(begin, end - begin) == header)
            return true;
        const char *semicolon =
            overlong ? nullptr
                     : static_cast<const char *>(memrchr(begin, ';', size_t(end - begin)));
        if (!semicolon || QByteArrayView(semicolon + 1, end - semicolon - 1) !=
                              EventCheck(previous, QByteArrayView(begin, semicolon + 1 - begin))) {
            result.Status = EventChainStatus::Broken;
            result.Line = line;
            return false;
        }
        // A deep copy, as the callback's bytes need not outlive the call.
        previous = QByteArray(semicolon + 1, end - semicolon - 1);
        if (++dataLines == head.head.Lines)
            checkAtHead = previous;
        return true;
    };
    const TLinesRead read = ReadFileLines(path, MaxEventLineBytes, take);
    if (read.file.status == ReadStatus::Missing) {
        result.Status = EventChainStatus::Unreadable;
        result.Error = DescribeFileError(path, ENOENT);
        return result;
    }
    if (read.file.status != ReadStatus::Ok) {
        result.Status = EventChainStatus::Unreadable;
        result.Error = read.file.error;
        return result;
    }
    // A stopped reading leaves the status Intact with lines unread, so it is caught here, before
    // the head comparison could report those lines as cut.
    if (stop && stop->load()) {
        result.Status = EventChainStatus::Unreadable;
        result.Error = DescribeFileError(path, QStringLiteral("kontrola byla zastavena"));
        return result;
    }
    // A write cut short, whether or not its line chains.
    if (read.torn)
        result = {EventChainStatus::TornLine, line, 0, {}};
    if (result.Status != EventChainStatus::Intact)
        return result;
    switch (head.status) {
    // No head and no data lines is a log not yet begun, and stays Intact.
    case TEventHeadRead::Missing:
        if (dataLines > 0)
            result = {EventChainStatus::NoHead, line, 0, {}};
        break;
    case TEventHeadRead::Damaged:
    case TEventHeadRead::Unreadable:
        result = {EventChainStatus::NoHead, line, 0, head.error};
        break;
    case TEventHeadRead::Read:
        if (dataLines < head.head.Lines)
            result = {EventChainStatus::Cut, line, head.head.Lines - dataLines, {}};
        else if (checkAtHead != head.head.Check)
            result = {EventChainStatus::HeadMismatch, line - dataLines + head.head.Lines, 0, {}};
        break;
    }
    return result;
}
