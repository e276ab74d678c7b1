/*
 * Parses log lines strictly and hands each good one to a sink, with its line number. Bytes come in
 * through Add in pieces cut anywhere, Finish ends the last line, and State::take sorts each line
 * into blank, header, damaged or event. EventLineWhen reads the time alone, for callers that need
 * only the day. The check is tested for its shape here, not against the chain.
 */
#include "core/eventlog/eventreader.h"

#include "core/eventlog/eventline.h"

#include "platform/core/cp1250.h"
#include "platform/core/csvline.h"
#include "platform/core/linecutter.h"
#include "platform/core/money.h"

#include <algorithm>

namespace {

// In the order of the columns, as they index the split fields; EventFieldCount is the number a
// line must have.
enum TEventField
{
    efWhen,
    efUser,
    efKind,
    efPlace,
    efAccount,
    efAmount,
    efDetails,
    efCheck,
    EventFieldCount
};

bool IsCheck(const TCsvSpan &field)
{
    return field.end - field.begin == 64 && std::all_of(field.begin, field.end, [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

QString Text(const TCsvSpan &field)
{
    const std::string bytes = CsvSpanText(field);
    return FromCp1250(QByteArray(bytes.data(), qsizetype(bytes.size())));
}

} // namespace

bool EventLineWhen(const char *begin, const char *end, QDate &day, QTime &time)
{
    // A time holds no quote or ";": a quoted one is the same 19 bytes between quotes.
    const char *p = begin;
    if (p < end && *p == '"')
        ++p;
    constexpr int Length = 19;
    if (end - p < Length)
        return false;
    const char *after = p + Length;
    if (p != begin && (after == end || *after++ != '"'))
        return false;
    // The line may end here: one cut after its time still belongs to a day, though ParseEventLine
    // refuses it.
    if (after != end && *after != ';')
        return false;
    int y, mo, d, h, mi, s;
    if (!CsvDigits(p, 4, y) || p[4] != '-' || !CsvDigits(p + 5, 2, mo) || p[7] != '-' ||
        !CsvDigits(p + 8, 2, d) || p[10] != 'T' || !CsvDigits(p + 11, 2, h) || p[13] != ':' ||
        !CsvDigits(p + 14, 2, mi) || p[16] != ':' || !CsvDigits(p + 17, 2, s) ||
        !QDate::isValid(y, mo, d) || !QTime::isValid(h, mi, s))
        return false;
    day = QDate(y, mo, d);
    time = QTime(h, mi, s);
    return true;
}

// On false `line` may hold a mix of old and new values. On success its Line is left for the caller
// to set.
bool ParseEventLine(const char *begin, const char *end, TEventLine &line)
{
    end = CsvLineEnd(begin, end);
    TCsvSpan fields[EventFieldCount];
    int count = 0;
    if (!SplitCsvLine(begin, end, fields, EventFieldCount, count) || count != EventFieldCount)
        return false;
    TEvent &event = line.Event;
    QDate day;
    QTime time;
    if (!EventLineWhen(begin, end, day, time) || !IsCheck(fields[efCheck]))
        return false;
    event.When = QDateTime(day, time);
    const TCsvSpan &amount = fields[efAmount];
    event.Amount.reset();
    // An empty field is no amount, unlike 0; 1250 cents become 12.5.
    if (amount.begin != amount.end) {
        TCents cents = 0;
        if (!ParseCents(amount.begin, amount.end, cents))
            return false;
        event.Amount = double(cents) / 100;
    }
    event.User = Text(fields[efUser]);
    event.Kind = Text(fields[efKind]);
    event.Place = Text(fields[efPlace]);
    event.Account = Text(fields[efAccount]);
    event.Details = Text(fields[efDetails]);
    line.Check = QByteArray(fields[efCheck].begin, fields[efCheck].end - fields[efCheck].begin);
    line.Raw = QByteArray(begin, end - begin);
    return true;
}

struct TEventReader::State
{
    Sink event;
    int64_t line = 0; // of the last line handed over
    int64_t damaged = 0;
    QList<int64_t> firstDamaged;
    TLineCutter lines{MaxEventLineBytes};
    TEventLine parsed;
    const QByteArray header = EventsHeader().chopped(2);

    void damage()
    {
        if (firstDamaged.size() < ReportedDamagedLines)
            firstDamaged.append(line);
        ++damaged;
    }

    bool take(const char *begin, const char *end, bool overlong)
    {
        // Counted before any test, so that the numbers match the file's lines whatever they hold.
        ++line;
        if (overlong) {
            damage();
            return true;
        }
        end = CsvLineEnd(begin, end);
        if (begin == end)
            return true;
        // Only the file's first line can be the header; the same bytes further on are damage.
        if (line == 1 && QByteArrayView(begin, end - begin) == header)
            return true;
        if (!ParseEventLine(begin, end, parsed)) {
            damage();
            return true;
        }
        parsed.Line = line;
        return event(parsed);
    }
};

TEventReader::TEventReader(Sink event, int64_t firstLine) : m_state(std::make_unique<State>())
{
    m_state->event = std::move(event);
    m_state->line = firstLine - 1;
}

// Defined here, where State is complete, as unique_ptr needs to delete it.
TEventReader::~TEventReader() = default;

// False once the sink has refused a line; the caller then stops and leaves out Finish, which could
// call the sink again.
bool TEventReader::Add(const char *data, qsizetype size)
{
    State &state = *m_state;
    return state.lines.Add(data, size,
                           [&state](const char *begin, const char *end, qint64, bool overlong) {
                               return state.take(begin, end, overlong);
                           });
}

// Needed after the last Add for a line without "\n"; a refusal here is seen only by the sink.
void TEventReader::Finish()
{
    State &state = *m_state;
    state.lines.Finish([&state](const char *begin, const char *end, qint64, bool overlong) {
        return state.take(begin, end, overlong);
    });
}

int64_t TEventReader::Damaged() const
{
    return m_state->damaged;
}

QList<int64_t> TEventReader::FirstDamagedLines() const
{
    return m_state->firstDamaged;
}
