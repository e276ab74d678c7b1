#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

class GoodsCatalogue;

// The price list as a spreadsheet reads it: a header "název;cena;sazba_DPH", then one line per
// goods index in order, ";" separated, CR LF, fields quoted as log.csv's are, the price and the
// VAT rate with two decimals and the regional decimal separator; an item without a rate of its
// own has the rate empty.
namespace PriceListCsv {

// Windows-1250, or UTF-8 after a byte-order mark.
QByteArray Build(const GoodsCatalogue &goods, bool utf8);

struct Entry
{
    QString name;
    double price = 0;
    std::optional<double> rate; // the optional third column: 0..100, two decimals at most
};

struct LineError
{
    int line = 0; // 1-based, where the record starts
    QString reason;
};

// A café's price list is a few hundred lines; a file far beyond that is refused unread.
inline constexpr qint64 MaxFileBytes = 16 * 1024 * 1024;
inline constexpr qsizetype MaxGoods = 10000;
inline constexpr qsizetype MaxListedErrors = 100;
// Of a field quoted in a reason.
inline constexpr qsizetype MaxShownCharacters = 40;

struct Contents
{
    std::vector<Entry> entries;
    std::vector<LineError> errors; // the first MaxListedErrors; any error refuses the whole file
    qsizetype errorCount = 0;      // of every bad line
    bool tooManyGoods = false;     // more than MaxGoods lines of goods; nothing else is read
};

// Reads either encoding (a byte-order mark, or text that is valid UTF-8, is UTF-8; anything
// else Windows-1250), one record a line as the journals' CSV is read, "," or "." as the decimal
// separator, the header line optional. Names are trimmed, lose the apostrophe that guards them
// from spreadsheets, and are compared as the item dialog does; every bad line is counted with its
// reasons.
Contents Parse(const QByteArray &bytes);

} // namespace PriceListCsv
