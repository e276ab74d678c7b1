#pragma once

#include "core/eventlog/eventreader.h"
#include "platform/core/fileio.h"

#include <QDate>
#include <QDateTime>
#include <QList>

#include <atomic>
#include <cstdint>
#include <map>

// A run of lines of one day in events.csv.
struct TEventRange
{
    qint64 Offset = 0;
    qint64 Bytes = 0;
    int64_t FirstLine = 0; // the file's line number of the first one
};

// Where each day's lines lie in events.csv, from one pass over the file that looks at the first
// bytes of each line only. Lines are appended in time order, but a clock set back puts a day's
// lines in more than one run: each day keeps all of its runs, so none is lost. A line that names
// no day joins the run before it, so that the day it is shown with reports it as damaged.
class TEventDayIndex
{
public:
    // Reads the file again when its size or time changed since the last time; a missing file is
    // an empty log. A `stop` raised meanwhile leaves the index as it was.
    FileResult Update(const QString &path, const std::atomic<bool> *stop = nullptr);
    QList<TEventRange> Ranges(const QDate &day) const;

private:
    std::map<int, QList<TEventRange>> m_days; // by yyyyMMdd
    qint64 m_size = -1;
    QDateTime m_modified;
};

// A day's events, at most `limit` of them; the lines are read in pieces of at most 1 MiB.
struct TEventDay
{
    QList<TEventLine> Lines;
    bool Truncated = false; // the day had more than `limit` events
    int64_t Damaged = 0;
    QList<int64_t> FirstDamagedLines;
};
FileResult ReadEventDay(const QString &path, const QList<TEventRange> &ranges, qsizetype limit,
                        TEventDay &day);
