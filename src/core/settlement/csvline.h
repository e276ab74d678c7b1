#pragma once

#include <QtGlobal>

#include <functional>
#include <string>
#include <string_view>

// The journals' CSV as it is read back: ";" between fields, a field that starts with a double
// quote runs to the closing one, "" standing for a quote. A record is one line: a quoted field
// ends at the end of its line at the latest, so that a damaged line cannot hide the ones after it.
// Lines end at "\n"; one "\r" just before it belongs to the line end, any other "\r" to its
// field, quoted or not (a reader that trims its fields sees it as a blank).

// One field of a line, pointing into the line's bytes.
struct TCsvSpan
{
    const char *begin = nullptr;
    const char *end = nullptr;
    bool doubledQuotes = false; // a quoted field whose inner quotes are still doubled

    std::string_view view() const { return {begin, size_t(end - begin)}; }
};

// Splits one line, without its line end, into at most `capacity` spans; `count` is the number of
// fields the line has. False for an unclosed quote or text after a closing one.
bool SplitCsvLine(const char *begin, const char *end, TCsvSpan *fields, int capacity, int &count);

// A line's end without the "\r" of a CR LF.
inline const char *CsvLineEnd(const char *begin, const char *end)
{
    return end > begin && end[-1] == '\r' ? end - 1 : end;
}

// The field's bytes with its quotes undone.
std::string CsvSpanUnquoted(const TCsvSpan &field);

// `count` ASCII digits at `p` as a number (the fields of a date and time); false at anything else.
bool CsvDigits(const char *p, int count, int &value);

// The text as it was written: quotes undone, the apostrophe that guards it from spreadsheets
// taken off. Still the file's bytes (Windows-1250).
std::string CsvSpanText(const TCsvSpan &field);

// Cuts bytes that come in pieces, cut anywhere, into lines without their "\n" (a "\r" before it
// stays). A line longer than the limit is not held: it is handed over as overlong, without bytes.
class TLineCutter
{
public:
    // Returns false to stop the reading. `offset` is where the line starts in the whole input.
    using Line =
        std::function<bool(const char *begin, const char *end, qint64 offset, bool overlong)>;

    explicit TLineCutter(qsizetype maxLineBytes) : m_maxLineBytes(maxLineBytes) {}

    // False once `line` has stopped the reading.
    bool Add(const char *data, qsizetype size, const Line &line);
    // The last line when the input did not end with "\n" (a torn line); true when there was one.
    bool Finish(const Line &line);

private:
    void takePiece(const char *begin, const char *end);

    qsizetype m_maxLineBytes;
    qint64 m_consumed = 0;  // bytes added before the present piece
    qint64 m_lineStart = 0; // where the line in `m_pending` started
    std::string m_pending;  // the start of a line that goes on in the next bytes
    bool m_overlong = false;
};
