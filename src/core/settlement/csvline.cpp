/*
 * Reads semicolon-separated lines back from bytes that arrive in pieces. TLineCutter finds the
 * lines and copies only those that cross a piece boundary, SplitCsvLine marks the fields without
 * copying, and CsvSpanText turns a field into its text. Lines and spans point into the caller's or
 * the cutter's buffer, so they must be used before those bytes change. Pieces go to Add in input
 * order, and Finish comes after the last one.
 */
#include "core/settlement/csvline.h"

#include "core/settlement/billrecord.h"

#include <cstring>

bool SplitCsvLine(const char *p, const char *end, TCsvSpan *fields, int capacity, int &count)
{
    count = 0;
    bool wellFormed = true;
    // Each pass takes one field, and the end is tested only after it: an empty line has one empty
    // field, and "a;" has two.
    for (;;) {
        TCsvSpan field;
        if (p < end && *p == '"') {
            field.begin = ++p;
            bool closed = false;
            for (;;) {
                const char *quote = static_cast<const char *>(std::memchr(p, '"', size_t(end - p)));
                if (!quote) {
                    wellFormed = false; // an unclosed quote ends with its line
                    p = end;
                    break;
                }
                // Both quotes of a pair are skipped together; otherwise the second would be taken
                // for the closing one.
                if (quote + 1 < end && quote[1] == '"') {
                    field.doubledQuotes = true;
                    p = quote + 2;
                    continue;
                }
                p = quote + 1;
                closed = true;
                break;
            }
            field.end = closed ? p - 1 : p;
            // Text after the closing quote is dropped up to the next semicolon, so "ab"c;d gives
            // ab and d, and the line is reported as malformed.
            if (p < end && *p != ';') {
                wellFormed = false;
                p = static_cast<const char *>(std::memchr(p, ';', size_t(end - p)));
                if (!p)
                    p = end;
            }
        } else {
            field.begin = p;
            p = static_cast<const char *>(std::memchr(p, ';', size_t(end - p)));
            if (!p)
                p = end;
            field.end = p;
        }
        // Fields beyond the capacity are counted but not stored, so `count` can be larger than the
        // number of spans filled.
        if (count < capacity)
            fields[count] = field;
        ++count;
        if (p == end)
            break;
        ++p; // the ';'
    }
    return wellFormed;
}

std::string CsvSpanUnquoted(const TCsvSpan &field)
{
    std::string text(field.view());
    if (field.doubledQuotes) {
        std::string::size_type at = 0;
        // The step past the quote that stays keeps it from pairing with the next one: four quotes
        // in a row become two, not one.
        while ((at = text.find("\"\"", at)) != std::string::npos)
            text.erase(at++, 1);
    }
    return text;
}

std::string CsvSpanText(const TCsvSpan &field)
{
    // The quotes go first because the guarding apostrophe stands inside them. The view refers to a
    // temporary string, so it is copied within the same expression.
    return std::string(UnguardedText(CsvSpanUnquoted(field)));
}

void TLineCutter::takePiece(const char *begin, const char *end)
{
    if (m_overlong)
        return;
    // Checked before appending, so the held part never exceeds the limit. Once the flag is set,
    // further pieces of the same line are ignored until its end.
    if (qsizetype(m_pending.size()) + (end - begin) > m_maxLineBytes) {
        m_overlong = true;
        m_pending = std::string();
        return;
    }
    m_pending.append(begin, size_t(end - begin));
}

bool TLineCutter::Add(const char *data, qsizetype size, const Line &line)
{
    const char *p = data;
    const char *const end = data + size;
    while (p < end) {
        const char *lineEnd = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
        if (!lineEnd) {
            // An overlong line also leaves `m_pending` empty, so the flag is tested too; otherwise
            // its start would be moved to a later piece.
            if (m_pending.empty() && !m_overlong)
                m_lineStart = m_consumed + (p - data);
            takePiece(p, end);
            break;
        }
        bool going;
        // A line that lies wholly in this piece is handed over straight from `data`, without a
        // copy.
        if (m_pending.empty() && !m_overlong) {
            const qint64 offset = m_consumed + (p - data);
            going = lineEnd - p > m_maxLineBytes ? line(nullptr, nullptr, offset, true)
                                                 : line(p, lineEnd, offset, false);
        } else {
            takePiece(p, lineEnd);
            going = m_overlong ? line(nullptr, nullptr, m_lineStart, true)
                               : line(m_pending.data(), m_pending.data() + m_pending.size(),
                                      m_lineStart, false);
            m_overlong = false;
            m_pending.clear();
        }
        if (!going) {
            m_consumed += size;
            return false;
        }
        p = lineEnd + 1;
    }
    m_consumed += size;
    return true;
}

bool TLineCutter::Finish(const Line &line)
{
    // Noted before the state is cleared. The callback's answer is not used here, as no further
    // line could follow.
    const bool torn = m_overlong || !m_pending.empty();
    if (m_overlong)
        line(nullptr, nullptr, m_lineStart, true);
    else if (!m_pending.empty())
        line(m_pending.data(), m_pending.data() + m_pending.size(), m_lineStart, false);
    m_overlong = false;
    m_pending.clear();
    return torn;
}

// The caller must make sure that `count` bytes can be read. On failure `value` holds the digits
// before the bad byte: "12x" leaves 12.
bool CsvDigits(const char *p, int count, int &value)
{
    value = 0;
    for (int i = 0; i < count; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return false;
        value = value * 10 + (p[i] - '0');
    }
    return true;
}
