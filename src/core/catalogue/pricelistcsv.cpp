#include "core/catalogue/pricelistcsv.h"

#include "core/catalogue/goodscatalogue.h"
#include "core/settlement/billrecord.h"
#include "platform/core/cp1250.h"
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

// Only the mark at the start is taken off: a byte-order mark anywhere else stays in the text,
// for the name check to refuse.
QString decode(const QByteArray &bytes)
{
    const bool marked = bytes.startsWith(Utf8Mark);
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString text = utf8(marked ? bytes.mid(Utf8Mark.size()) : bytes);
    return marked || !utf8.hasError() ? text : FromCp1250(bytes);
}

struct Record
{
    int line = 0;
    QStringList fields;
    bool unclosedQuote = false;
};

// Reads CSV text record by record: ";" between fields, CR LF, LF or CR between records, a field
// that starts with a double quote runs to the closing one (line breaks included, "" for a
// quote). One record at a time, so that a file of empty lines builds nothing.
class RecordReader
{
public:
    explicit RecordReader(const QString &text) : m_text(text) {}

    bool next(Record &record)
    {
        const qsizetype size = m_text.size();
        // Empty lines carry nothing and make no record.
        while (m_at < size && (m_text.at(m_at) == u'\r' || m_text.at(m_at) == u'\n')) {
            if (m_text.at(m_at) == u'\r' && m_at + 1 < size && m_text.at(m_at + 1) == u'\n')
                ++m_at;
            ++m_at;
            ++m_line;
        }
        if (m_at >= size)
            return false;
        record = Record();
        record.line = m_line;
        QString field;
        bool quoted = false;
        bool fieldStart = true;
        qsizetype &i = m_at;
        for (; i < size; ++i) {
            const QChar c = m_text.at(i);
            if (quoted) {
                if (c == u'"') {
                    if (i + 1 < size && m_text.at(i + 1) == u'"') {
                        field += u'"';
                        ++i;
                    } else {
                        quoted = false;
                    }
                    continue;
                }
                if (c == u'\n' || (c == u'\r' && !(i + 1 < size && m_text.at(i + 1) == u'\n')))
                    ++m_line;
                field += c;
                continue;
            }
            if (c == u'"' && fieldStart) {
                quoted = true;
                fieldStart = false;
                continue;
            }
            if (c == u';') {
                record.fields << field;
                field.clear();
                fieldStart = true;
                continue;
            }
            if (c == u'\r' || c == u'\n') {
                if (c == u'\r' && i + 1 < size && m_text.at(i + 1) == u'\n')
                    ++i;
                ++i;
                ++m_line;
                break;
            }
            field += c;
            fieldStart = false;
        }
        record.fields << field;
        record.unclosedQuote = quoted;
        return true;
    }

private:
    const QString &m_text;
    qsizetype m_at = 0;
    int m_line = 1;
};

// A field quoted in a message: short, and nothing in it that moves the terminal's cursor.
QString shown(const QString &field)
{
    QString text;
    qsizetype characters = 0;
    for (qsizetype i = 0; i < field.size(); ++i, ++characters) {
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
    return fields.size() >= 2 &&
           fields.at(0).trimmed().compare(NameHeader, Qt::CaseInsensitive) == 0 &&
           fields.at(1).trimmed().compare(PriceHeader, Qt::CaseInsensitive) == 0;
}

QString nameProblem(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("the name is empty");
    for (qsizetype i = 0; i < name.size(); ++i) {
        const bool pair =
            name.at(i).isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate();
        const QString character = name.mid(i, pair ? 2 : 1);
        i += character.size() - 1;
        const char32_t code = character.toUcs4().value(0);
        // The one check the item dialog makes too: written and read back as it was.
        if (!IsCp1250Text(character))
            return QStringLiteral("the name holds %1, which Windows-1250 lacks")
                .arg(QChar::isPrint(code)
                         ? u'"' + character + u'"'
                         : QStringLiteral("U+%1").arg(uint(code), 4, 16, QChar(u'0')).toUpper());
        if (QChar::category(code) == QChar::Other_Control)
            return QStringLiteral("the name holds a control character");
    }
    if (name.size() > GoodsCatalogue::MaxNameBytes)
        return QStringLiteral("the name is longer than %1 characters")
            .arg(GoodsCatalogue::MaxNameBytes);
    return {};
}

// "12", "12,5", "-0.99", ",5": at most two decimals, no thousands separators, no exponent.
QString parsePrice(const QString &field, double &price)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+([.,](\\d*))?|[.,](\\d+))$"));
    const QString text = field.trimmed();
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return QStringLiteral("the price \"%1\" is not a number").arg(shown(text));
    if (match.capturedLength(3) > 2 || match.capturedLength(4) > 2)
        return QStringLiteral("the price %1 has more than two decimals").arg(shown(text));
    QString point = text;
    point.replace(u',', u'.');
    bool ok = false;
    price = point.toDouble(&ok) + 0.0; // no negative zero
    if (!ok)
        return QStringLiteral("the price \"%1\" is not a number").arg(shown(text));
    if (price < -GoodsCatalogue::MaxPrice || price > GoodsCatalogue::MaxPrice)
        return QStringLiteral("the price %1 lies outside -999999.99 .. 999999.99").arg(shown(text));
    return {};
}

} // namespace

QByteArray Build(const GoodsCatalogue &goods, bool utf8)
{
    QString text = NameHeader + u';' + PriceHeader + QStringLiteral("\r\n");
    for (int i = 0; i < goods.GoodsCount(); ++i)
        text += CsvTextField(goods.ItemName(i)) + u';' + CsvField(FormatFixed(goods.ItemPrice(i))) +
                QStringLiteral("\r\n");
    return utf8 ? Utf8Mark + text.toUtf8() : ToCp1250(text);
}

Contents Parse(const QByteArray &bytes)
{
    Contents contents;
    QHash<QString, int> lineOfName;
    auto refuse = [&contents](int line, const QStringList &reasons) {
        if (contents.errors.size() < size_t(MaxListedErrors))
            contents.errors.push_back({line, reasons.join(QStringLiteral("; "))});
        ++contents.errorCount;
    };
    bool first = true;
    qsizetype goodsLines = 0;
    const QString text = decode(bytes);
    RecordReader reader(text);
    for (Record record; reader.next(record);) {
        // An empty line, if only quoted, carries nothing; spreadsheets leave them at the end.
        if (record.fields.size() == 1 && record.fields.at(0).isEmpty())
            continue;
        if (std::exchange(first, false) && isHeader(record.fields))
            continue;
        if (++goodsLines > MaxGoods) {
            contents = Contents();
            contents.tooManyGoods = true;
            return contents;
        }

        QStringList reasons;
        if (record.unclosedQuote)
            reasons << QStringLiteral("a quoted field is not closed");
        // Empty columns after the price are what a spreadsheet adds for a wider sheet.
        qsizetype used = record.fields.size();
        while (used > 2 && record.fields.at(used - 1).trimmed().isEmpty())
            --used;
        if (used != 2) {
            reasons << QStringLiteral("expected 2 fields (name;price), found %1").arg(used);
            refuse(record.line, reasons);
            continue;
        }

        const QString name = UnguardedText(GoodsCatalogue::TrimmedName(record.fields.at(0)));
        if (const QString problem = nameProblem(name); !problem.isEmpty())
            reasons << problem;
        else if (const auto earlier = lineOfName.constFind(name); earlier != lineOfName.cend())
            reasons << QStringLiteral("the name \"%1\" is already on line %2")
                           .arg(name)
                           .arg(earlier.value());
        else
            lineOfName.insert(name, record.line);

        double price = 0;
        if (const QString problem = parsePrice(record.fields.at(1), price); !problem.isEmpty())
            reasons << problem;

        if (reasons.isEmpty())
            contents.entries.push_back({name, price});
        else
            refuse(record.line, reasons);
    }
    return contents;
}

} // namespace PriceListCsv
