#pragma once

#include <QString>

#include <string_view>

// The journals' CSV as it is written.

// A field that would split or break its line goes between double quotes, inner quotes doubled.
QString CsvField(const QString &field);

// A text field (a name, a place, a currency; never an amount) as CsvField writes it, except that
// text a spreadsheet would run as a formula (=, +, - or @ first, after any apostrophes) gets one
// apostrophe more in front and goes between quotes: the spreadsheet shows it as text.
QString CsvTextField(const QString &text);
// The text CsvTextField was given: one leading apostrophe less where it added one.
QString UnguardedText(const QString &field);
std::string_view UnguardedText(std::string_view field);
