#pragma once

#include "core/eventlog/eventdayindex.h"
#include "platform/core/fileio.h"

#include <QList>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>

inline constexpr int64_t NoEventAmount = std::numeric_limits<int64_t>::min();

// One event of a day as a long day keeps it in memory: where its line lies and the values it is
// filtered and sorted by, 32 bytes; its texts are read again from the file when it is shown.
struct TEventRow
{
    qint64 Offset = 0;
    int64_t Line = 0;
    int64_t AmountCents = NoEventAmount;
    qint32 Bytes = 0; // without the line end
    quint16 User = 0; // indexes into the batch's Users and Kinds
    quint16 Kind = 0;
};

// Rows as they are read, with every user and kind named so far.
struct TEventRowBatch
{
    QList<TEventRow> Rows;
    QStringList Users;
    QStringList Kinds;
};

struct TEventDayScan
{
    FileResult file = FileResult::success();
    bool Truncated = false; // the day had more than `limit` events
    bool Stopped = false;
    int64_t Damaged = 0;
    QList<int64_t> FirstDamagedLines;
};

// Reads a day's lines from `ranges` and hands them on in batches of at most `batchRows`, so
// that a day of a million events shows as it comes; `stop` ends the reading between lines.
TEventDayScan ScanEventDay(const QString &path, const QList<TEventRange> &ranges, qsizetype limit,
                           const std::function<void(TEventRowBatch &&)> &batch,
                           const std::atomic<bool> *stop = nullptr, qsizetype batchRows = 20000);

// The line of `row` read back from the file, parsed; false when the file no longer has it.
bool ReadEventRow(QIODevice &file, const TEventRow &row, TEventLine &line);
