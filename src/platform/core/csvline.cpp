/*
 * Splits one journal line into spans that point into the caller's bytes, so no field's text is
 * copied while splitting. The spans are usable only as long as those bytes live. CsvSpanUnquoted
 * and CsvSpanText build a field's text from its span, while CsvDigits reads fixed-width numbers
 * straight from the bytes.
 */
#include "platform/core/csvline.h"

#include "platform/core/csvfield.h"

#include <cstring>

bool SplitCsvLine(const char *p, const char *end, TCsvSpan *fields, int capacity, int &count)
{
    count = 0;
    bool wellFormed = true;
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
        // Fields past the capacity are counted but not stored, so count can exceed the number of
        // spans filled.
        if (count < capacity)
            fields[count] = field;
        ++count;
        // Checked before the separator is skipped: "a;" gives two fields, the second empty, and an
        // empty line gives one.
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
        // Stepping past the kept quote stops it from pairing again: four quotes become two, not
        // one.
        while ((at = text.find("\"\"", at)) != std::string::npos)
            text.erase(at++, 1);
    }
    return text;
}

std::string CsvSpanText(const TCsvSpan &field)
{
    return std::string(UnguardedText(CsvSpanUnquoted(field)));
}

bool CsvDigits(const char *p, int count, int &value)
{
    // On false, value keeps the digits before the bad byte: "12x" leaves 12.
    value = 0;
    for (int i = 0; i < count; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return false;
        value = value * 10 + (p[i] - '0');
    }
    return true;
}
