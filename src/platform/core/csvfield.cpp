#include "platform/core/csvfield.h"

QString CsvField(const QString &field)
{
    if (!field.contains(u';') && !field.contains(u'"') && !field.contains(u'\r') &&
        !field.contains(u'\n'))
        return field;
    QString quoted = field;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

namespace {

// ^'*[=+\-@]: what a spreadsheet would run, with or without the apostrophes that guard it.
template <typename Text>
bool LooksLikeFormula(const Text &text)
{
    for (const auto c : text) {
        if (c != u'\'')
            return c == u'=' || c == u'+' || c == u'-' || c == u'@';
    }
    return false;
}

} // namespace

QString CsvTextField(const QString &text)
{
    if (!LooksLikeFormula(text))
        return CsvField(text);
    QString quoted = u'\'' + text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString UnguardedText(const QString &field)
{
    return field.startsWith(u'\'') && LooksLikeFormula(QStringView(field).mid(1)) ? field.mid(1)
                                                                                  : field;
}

std::string_view UnguardedText(std::string_view field)
{
    return !field.empty() && field.front() == '\'' && LooksLikeFormula(field.substr(1))
               ? field.substr(1)
               : field;
}
