#pragma once

#include <QtGlobal>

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
