#pragma once

#include "core/eventlog/event.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QTime>

#include <cstdint>
#include <functional>
#include <memory>

// A line of events.csv is some 100 bytes; a longer one is damaged and is not held.
inline constexpr qsizetype MaxEventLineBytes = 64 * 1024;
inline constexpr int ReportedDamagedLines = 10;

// A data line as read back.
struct TEventLine
{
    int64_t Line = 0; // in the file, counted from 1 (the header is line 1)
    TEvent Event;
    QByteArray Check; // the `kontrola` field
    QByteArray Raw;   // the line's bytes without its line end
};

// Parses one line without its line end: eight fields, a real local time, an amount that is empty
// or a number with two decimals, a check of 64 hex digits. False for anything else.
bool ParseEventLine(const char *begin, const char *end, TEventLine &line);

// The time of a line: its first field, quoted or not, as yyyy-MM-ddTHH:mm:ss. False when it is
// no date and time. The reader and the day index both tell a line's time by this alone.
bool EventLineWhen(const char *begin, const char *end, QDate &day, QTime &time);

// Reads events.csv as its bytes come, handing each whole data line to `event`, which stops the
// reading by returning false. Damaged lines (unreadable, or longer than MaxEventLineBytes) are
// counted, not fatal; the header and blank lines are passed over.
class TEventReader
{
public:
    using Sink = std::function<bool(const TEventLine &line)>;
    explicit TEventReader(Sink event, int64_t firstLine = 1);
    ~TEventReader();
    TEventReader(const TEventReader &) = delete;
    TEventReader &operator=(const TEventReader &) = delete;

    bool Add(const char *data, qsizetype size);
    // After the last bytes: a last line without its line end is read too.
    void Finish();

    int64_t Damaged() const;
    QList<int64_t> FirstDamagedLines() const; // at most ReportedDamagedLines

private:
    struct State;
    std::unique_ptr<State> m_state;
};
