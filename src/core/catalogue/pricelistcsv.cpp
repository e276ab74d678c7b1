/*
 * Writes the price list as semicolon-separated text and reads such text back into entries. Parse
 * settles the encoding for the whole file first, then takes it line by line through one callback
 * that splits, decodes and checks the fields. A line becomes an entry only if nothing is wrong
 * with it; otherwise its reasons are gathered into one error, and reading goes on. The check
 * functions return an empty string for a good value and the reason in Czech for a bad one.
 */
#include "core/catalogue/pricelistcsv.h"

#include "core/catalogue/goodscatalogue.h"
#include "core/settlement/billrecord.h"
#include "platform/core/cp1250.h"
#include "platform/core/csvline.h"
#include "platform/core/linecutter.h"
#include "platform/core/regionalsettings.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>

namespace PriceListCsv {

namespace {

const QByteArray Utf8Mark = "\xEF\xBB\xBF";
const QString NameHeader = QStringLiteral("název");
const QString PriceHeader = QStringLiteral("cena");
const QString RateHeader = QStringLiteral("sazba_DPH");

// A field's text: UTF-8 or Windows-1250 as the whole file is. A byte-order mark inside the text
// stays, for the name check to refuse.
QString decodeField(const TCsvSpan &field, bool utf8)
{
    const std::string bytes = CsvSpanUnquoted(field);
    const QByteArrayView view(bytes.data(), qsizetype(bytes.size()));
    if (!utf8)
        return FromCp1250(view.toByteArray());
    // ConvertInitialBom keeps a leading mark as a character; by default the decoder would silently
    // drop it.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    return decoder(view);
}

// Only a mark at the start makes the file UTF-8 whatever it holds; else text that is valid
// UTF-8 is UTF-8.
bool isUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The text itself is not needed, but the decoder does its work only when the result is
    // converted to a QString, so hasError must come after this. Plain ASCII passes too, and reads
    // the same in both encodings.
    const QString text = decoder(bytes);
    return !decoder.hasError();
}

// A field quoted in a message: short, and nothing in it that moves the terminal's cursor.
QString shown(const QString &field)
{
    QString text;
    qsizetype characters = 0;
    for (qsizetype i = 0; i < field.size(); ++i, ++characters) {
        // The ellipsis comes only when a further character follows, so a field of exactly
        // MaxShownCharacters is shown whole. A surrogate pair counts as one character.
        if (characters == MaxShownCharacters)
            return text + u'…';
        const QChar c = field.at(i);
        if (c.isHighSurrogate() && i + 1 < field.size() && field.at(i + 1).isLowSurrogate()) {
            text += c;
            text += field.at(++i);
        } else {
            text += c.category() == QChar::Other_Control || c.isSurrogate() ? QChar(u'?') : c;
        }
    }
    return text;
}

bool isHeader(const QStringList &fields)
{
    // The third column's name is not looked at, so a header with or without the rate column is
    // recognised.
    return fields.size() >= 2 &&
           fields.at(0).trimmed().compare(NameHeader, Qt::CaseInsensitive) == 0 &&
           fields.at(1).trimmed().compare(PriceHeader, Qt::CaseInsensitive) == 0;
}

QString nameProblem(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("název je prázdný");
    // Goes by whole characters, not UTF-16 units, so that a message can name an emoji instead of
    // half of it.
    for (qsizetype i = 0; i < name.size(); ++i) {
        const bool pair =
            name.at(i).isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate();
        const QString character = name.mid(i, pair ? 2 : 1);
        i += character.size() - 1;
        const char32_t code = character.toUcs4().value(0);
        // The one check the item dialog makes too: written and read back as it was.
        if (!IsCp1250Text(character))
            return QStringLiteral("název obsahuje %1, který Windows-1250 nemá")
                .arg(QChar::isPrint(code)
                         ? u'"' + character + u'"'
                         : QStringLiteral("U+%1").arg(uint(code), 4, 16, QChar(u'0')).toUpper());
        if (QChar::category(code) == QChar::Other_Control)
            return QStringLiteral("název obsahuje řídicí znak");
    }
    // By now each character is known to exist in Windows-1250, where it takes one byte, so the
    // length in characters is also the length in the data file.
    if (name.size() > GoodsCatalogue::MaxNameBytes)
        return QStringLiteral("název je delší než %1 znaků").arg(GoodsCatalogue::MaxNameBytes);
    return {};
}

// "12", "12,5", "-0.99", ",5": at most two decimals, no thousands separators, no exponent.
QString parsePrice(const QString &field, double &price)
{
    // Group 3 holds the decimals after a whole part, group 4 those of a number like ",5". "12,"
    // passes with no decimals.
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+([.,](\\d*))?|[.,](\\d+))$"));
    const QString text = field.trimmed();
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return QStringLiteral("cena „%1“ není číslo").arg(shown(text));
    // A group that took no part has length 0, so one test serves both forms: "0,125" has three
    // decimals in group 3 and is refused.
    if (match.capturedLength(3) > 2 || match.capturedLength(4) > 2)
        return QStringLiteral("cena %1 má víc než dvě desetinná místa").arg(shown(text));
    QString point = text;
    point.replace(u',', u'.');
    bool ok = false;
    price = point.toDouble(&ok) + 0.0; // no negative zero
    if (!ok)
        return QStringLiteral("cena „%1“ není číslo").arg(shown(text));
    if (price < -GoodsCatalogue::MaxPrice || price > GoodsCatalogue::MaxPrice)
        return QStringLiteral("cena %1 leží mimo -999999.99 .. 999999.99").arg(shown(text));
    return {};
}

QString parseRate(const QString &field, std::optional<double> &rate)
{
    // Cleared first, so an empty field or a refused one leaves no rate. An empty field is not an
    // error, while "0" gives the item its own rate of 0 %.
    rate.reset();
    if (field.trimmed().isEmpty())
        return {};
    double value = 0;
    // The price's number format is reused, but its message speaks of a price and is replaced.
    if (const QString problem = parsePrice(field, value); !problem.isEmpty())
        return QStringLiteral("sazba DPH „%1“ není číslo s nejvýš dvěma desetinnými místy")
            .arg(shown(field.trimmed()));
    if (value < 0 || value > 100)
        return QStringLiteral("sazba DPH %1 leží mimo 0 .. 100").arg(shown(field.trimmed()));
    rate = value;
    return {};
}

} // namespace

QByteArray Build(const GoodsCatalogue &goods, bool utf8)
{
    QString text = NameHeader + u';' + PriceHeader + u';' + RateHeader + QStringLiteral("\r\n");
    for (int i = 0; i < goods.GoodsCount(); ++i) {
        const std::optional<double> rate = goods.ItemRate(i);
        text += CsvTextField(goods.ItemName(i)) + u';' + CsvField(FormatFixed(goods.ItemPrice(i))) +
                u';' + (rate ? CsvField(FormatFixed(*rate)) : QString()) + QStringLiteral("\r\n");
    }
    // The Windows-1250 form has no mark, yet Parse recognises it: the "á" in the header is the
    // byte E1 followed by "z", which is not valid UTF-8.
    return utf8 ? Utf8Mark + text.toUtf8() : ToCp1250(text);
}

Contents Parse(const QByteArray &bytes)
{
    Contents contents;
    QHash<QString, int> lineOfName;
    auto refuse = [&contents](int line, const QStringList &reasons) {
        // Only the list is capped; errorCount goes on counting, so the full number can still be
        // told.
        if (contents.errors.size() < size_t(MaxListedErrors))
            contents.errors.push_back({line, reasons.join(QStringLiteral("; "))});
        ++contents.errorCount;
    };
    const bool marked = bytes.startsWith(Utf8Mark);
    // The mark is cut off before splitting, or it would stick to the first field and hide the
    // header.
    const QByteArrayView body = QByteArrayView(bytes).sliced(marked ? Utf8Mark.size() : 0);
    const bool utf8 = marked || isUtf8(body);
    bool first = true;
    bool tooManyGoods = false;
    qsizetype goodsLines = 0;
    int lineNo = 0;
    std::vector<TCsvSpan> spans(8);
    QStringList fields;
    const TLineCutter::Line readLine = [&](const char *begin, const char *end, qint64,
                                           bool overlong) {
        // Blank and refused lines are counted too, so the numbers in messages are those of the
        // file.
        ++lineNo;
        if (overlong) {
            refuse(lineNo, {QStringLiteral("řádek je delší než 16 MiB")});
            return true;
        }
        end = CsvLineEnd(begin, end);
        int count = 0;
        bool wellFormed = SplitCsvLine(begin, end, spans.data(), int(spans.size()), count);
        // A count above the room given means the line has more fields than spans, so it is split
        // again with enough of them.
        if (count > int(spans.size())) {
            spans.resize(size_t(count));
            wellFormed = SplitCsvLine(begin, end, spans.data(), count, count);
        }
        fields.clear();
        for (int i = 0; i < count; ++i)
            fields << decodeField(spans[size_t(i)], utf8);
        // An empty line, if only quoted or blank (stray CRs too), carries nothing; spreadsheets
        // leave them at the end.
        if (fields.size() == 1 && fields.at(0).trimmed().isEmpty())
            return true;
        // Only the first line that is not blank or overlong can be the header; the same words
        // further down are checked as goods.
        if (std::exchange(first, false) && isHeader(fields))
            return true;
        // Faulty lines count as well. Exactly MaxGoods lines are accepted, and the next one ends
        // the reading.
        if (++goodsLines > MaxGoods) {
            tooManyGoods = true;
            return false;
        }

        QStringList reasons;
        if (!wellFormed)
            reasons << QStringLiteral(
                "pole v uvozovkách není uzavřené, nebo za uvozovkou následuje text");
        // Empty columns after the price are what a spreadsheet adds for a wider sheet.
        qsizetype used = fields.size();
        // "Pivo;45;;" has four fields and is used as two, so the item has no rate. "Pivo;45;;x"
        // stays at four and is refused.
        while (used > 2 && fields.at(used - 1).trimmed().isEmpty())
            --used;
        if (used != 2 && used != 3) {
            reasons << QStringLiteral("očekávána 2 nebo 3 pole (název;cena;sazba_DPH), nalezeno %1")
                           .arg(used);
            // Leaves at once, because with a single field there is no price to read below.
            refuse(lineNo, reasons);
            return true;
        }

        // The checks and the search for duplicates see the cleaned name, so " Pivo" and "Pivo" are
        // the same.
        const QString name = UnguardedText(GoodsCatalogue::TrimmedName(fields.at(0)));
        // Only a usable name is remembered, with its first line, even if the price beside it is
        // bad. A third "Pivo" therefore points to the first one.
        if (const QString problem = nameProblem(name); !problem.isEmpty())
            reasons << problem;
        else if (const auto earlier = lineOfName.constFind(name); earlier != lineOfName.cend())
            reasons
                << QStringLiteral("název „%1“ už je na řádku %2").arg(name).arg(earlier.value());
        else
            lineOfName.insert(name, lineNo);

        double price = 0;
        if (const QString problem = parsePrice(fields.at(1), price); !problem.isEmpty())
            reasons << problem;

        std::optional<double> rate;
        if (used == 3) {
            if (const QString problem = parseRate(fields.at(2), rate); !problem.isEmpty())
                reasons << problem;
        }

        if (reasons.isEmpty())
            contents.entries.push_back({name, price, rate});
        else
            refuse(lineNo, reasons);
        return true;
    };
    TLineCutter cutter(MaxFileBytes);
    // Finish is skipped when Add reports that the callback stopped the reading.
    if (cutter.Add(body.data(), body.size(), readLine))
        cutter.Finish(readLine);
    if (tooManyGoods) {
        // Entries and errors gathered so far are dropped, leaving the flag as the only result.
        contents = Contents();
        contents.tooManyGoods = true;
    }
    // The good lines are in entries even when others were refused, so a caller must look at
    // errorCount before taking them as the whole list.
    return contents;
}

} // namespace PriceListCsv
