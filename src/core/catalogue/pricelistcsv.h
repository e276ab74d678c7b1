#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

class GoodsCatalogue;

// The price list as a spreadsheet reads it: a header "název;cena", then one line per goods
// index in order, ";" separated, CR LF, fields quoted as log.csv's are, the price with two
// decimals and the regional decimal separator.
namespace PriceListCsv {

// Windows-1250, or UTF-8 after a byte-order mark.
QByteArray Build(const GoodsCatalogue &goods, bool utf8);

struct Entry
{
    QString name;
    double price = 0;
};

struct LineError
{
    int line = 0; // 1-based, where the record starts
    QString reason;
};

struct Contents
{
    std::vector<Entry> entries;
    std::vector<LineError> errors; // any error refuses the whole file
};

// Reads either encoding (a byte-order mark, or text that is valid UTF-8, is UTF-8; anything
// else Windows-1250), "," or "." as the decimal separator, the header line optional. Names are
// trimmed and compared as the item dialog does; every bad line is listed with its reasons.
Contents Parse(const QByteArray &bytes);

} // namespace PriceListCsv
