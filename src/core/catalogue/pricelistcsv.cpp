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

QString decode(const QByteArray &bytes)
{
    if (bytes.startsWith(Utf8Mark))
        return QString::fromUtf8(bytes.mid(Utf8Mark.size()));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    return utf8.hasError() ? FromCp1250(bytes) : text;
}

struct Record
{
    int line = 0;
    QStringList fields;
    bool unclosedQuote = false;
};

// Splits CSV text into records: ";" between fields, CR LF, LF or CR between records, a field
// that starts with a double quote runs to the closing one (line breaks included, "" for a quote).
std::vector<Record> splitRecords(const QString &text)
{
    std::vector<Record> records;
    int line = 1;
    qsizetype i = 0;
    const qsizetype size = text.size();
    while (i < size) {
        Record record;
        record.line = line;
        QString field;
        bool quoted = false;
        bool fieldStart = true;
        for (; i < size; ++i) {
            const QChar c = text.at(i);
            if (quoted) {
                if (c == u'"') {
                    if (i + 1 < size && text.at(i + 1) == u'"') {
                        field += u'"';
                        ++i;
                    } else {
                        quoted = false;
                    }
                    continue;
                }
                if (c == u'\n' || (c == u'\r' && !(i + 1 < size && text.at(i + 1) == u'\n')))
                    ++line;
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
                if (c == u'\r' && i + 1 < size && text.at(i + 1) == u'\n')
                    ++i;
                ++i;
                ++line;
                break;
            }
            field += c;
            fieldStart = false;
        }
        record.fields << field;
        record.unclosedQuote = quoted;
        records.push_back(record);
    }
    return records;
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
    for (const uint code : name.toUcs4()) {
        const char32_t c = code;
        const QString character = QString::fromUcs4(&c, 1);
        if (!IsCp1250Text(character))
            return QStringLiteral("the name holds \"%1\", which Windows-1250 lacks").arg(character);
        if (QChar::category(c) == QChar::Other_Control)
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
        return QStringLiteral("the price \"%1\" is not a number").arg(text);
    if (match.capturedLength(3) > 2 || match.capturedLength(4) > 2)
        return QStringLiteral("the price %1 has more than two decimals").arg(text);
    QString point = text;
    point.replace(u',', u'.');
    bool ok = false;
    price = point.toDouble(&ok) + 0.0; // no negative zero
    if (!ok)
        return QStringLiteral("the price \"%1\" is not a number").arg(text);
    if (price < -GoodsCatalogue::MaxPrice || price > GoodsCatalogue::MaxPrice)
        return QStringLiteral("the price %1 lies outside -999999.99 .. 999999.99").arg(text);
    return {};
}

} // namespace

QByteArray Build(const GoodsCatalogue &goods, bool utf8)
{
    QString text = NameHeader + u';' + PriceHeader + QStringLiteral("\r\n");
    for (int i = 0; i < goods.GoodsCount(); ++i)
        text += CsvField(goods.ItemName(i)) + u';' + CsvField(FormatFixed(goods.ItemPrice(i))) +
                QStringLiteral("\r\n");
    return utf8 ? Utf8Mark + text.toUtf8() : ToCp1250(text);
}

Contents Parse(const QByteArray &bytes)
{
    Contents contents;
    QHash<QString, int> lineOfName;
    bool first = true;
    for (const Record &record : splitRecords(decode(bytes))) {
        // An empty line carries nothing; spreadsheets leave them at the end.
        if (record.fields.size() == 1 && record.fields.at(0).isEmpty())
            continue;
        if (std::exchange(first, false) && isHeader(record.fields))
            continue;

        QStringList reasons;
        if (record.unclosedQuote)
            reasons << QStringLiteral("a quoted field is not closed");
        // Empty columns after the price are what a spreadsheet adds for a wider sheet.
        qsizetype used = record.fields.size();
        while (used > 2 && record.fields.at(used - 1).trimmed().isEmpty())
            --used;
        if (used != 2) {
            reasons << QStringLiteral("expected 2 fields (name;price), found %1").arg(used);
            contents.errors.push_back({record.line, reasons.join(QStringLiteral("; "))});
            continue;
        }

        const QString name = GoodsCatalogue::TrimmedName(record.fields.at(0));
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
            contents.errors.push_back({record.line, reasons.join(QStringLiteral("; "))});
    }
    return contents;
}

} // namespace PriceListCsv
