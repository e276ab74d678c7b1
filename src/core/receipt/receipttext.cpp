/*
 * Lays out a settled bill as text for a fixed-width font, from the header down through the goods,
 * discounts and total to the tax and the payment. ReceiptColumns turns the paper into a width,
 * which ReceiptLines passes on to AddRow and Centred for each row. The figures are taken from the
 * bill and only formatted, never calculated anew.
 */
#include "core/receipt/receipttext.h"

#include "platform/core/regionalsettings.h"

namespace {

// The label at the left, the figure at the right; a label too long for both goes on a line of
// its own.
void AddRow(QStringList &lines, const QString &label, const QString &figure, int columns)
{
    const qsizetype gap = columns - label.size() - figure.size();
    // At least one space must part the two. At 32 columns, a label of 3 and a figure of 5
    // characters leave a gap of 24.
    if (gap >= 1) {
        lines << label + QString(gap, u' ') + figure;
        return;
    }
    lines << label;
    // A figure wider than the paper would give a negative count; it is then written whole, without
    // padding.
    lines << QString(std::max<qsizetype>(columns - figure.size(), 0), u' ') + figure;
}

QString Centred(const QString &text, int columns)
{
    // An odd rest goes to the right: 27 characters in 32 columns are indented by 2. Text wider
    // than the paper gets no indent.
    const qsizetype indent = std::max<qsizetype>((columns - text.size()) / 2, 0);
    return QString(indent, u' ') + text;
}

// Hours do not wrap at a day: 90061 seconds give 25:01:01.
QString Duration(uint32_t seconds)
{
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QChar(u'0'))
        .arg(seconds / 60 % 60, 2, 10, QChar(u'0'))
        .arg(seconds % 60, 2, 10, QChar(u'0'));
}

} // namespace

int ReceiptColumns(TReceiptPaper paper)
{
    switch (paper) {
    case TReceiptPaper::Roll58:
        return 32;
    case TReceiptPaper::Roll80:
        return 42;
    case TReceiptPaper::A4:
        break;
    }
    return 64;
}

QStringList ReceiptLines(const TBillRecord &bill, const QDateTime &when,
                         const std::array<QString, 3> &header, int columns)
{
    QStringList lines;
    // A header line wider than the paper goes on in the next line rather than off the edge.
    for (const QString &line : header) {
        const QString text = line.trimmed();
        // The width must be above 0, or this loop would not end. At 32 columns a line of 70
        // characters is cut into 32, 32 and 6, even within a word; an empty one adds nothing.
        for (qsizetype at = 0; at < text.size(); at += columns)
            lines << Centred(text.mid(at, columns).trimmed(), columns);
    }
    const QString rule(columns, u'-');
    lines << rule;
    AddRow(lines, QStringLiteral("Datum"), when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
           columns);
    AddRow(lines, QStringLiteral("Účet %1").arg(bill.Account), u'#' + bill.AccountNo, columns);
    AddRow(lines, QStringLiteral("Pokladní"), bill.User, columns);
    lines << rule;
    for (const TBillGoodsLine &goods : bill.Goods) {
        lines << goods.Name;
        AddRow(lines,
               QStringLiteral("  %1 × %2").arg(goods.Count).arg(FormatFixed(goods.UnitPrice)),
               FormatFixed(goods.Total), columns);
    }
    // Place 0 is the direct sale, which has no internet time. For a station the row is written
    // even when the price is 0.
    if (bill.Account != BillPlace(0))
        AddRow(lines, QStringLiteral("Internet %1").arg(Duration(bill.InetSeconds)),
               FormatFixed(bill.InetTariff), columns);
    if (bill.InetDiscount != 0)
        AddRow(lines, QStringLiteral("Sleva na internet"), FormatFixed(bill.InetDiscount), columns);
    if (bill.GoodsDiscount != 0)
        AddRow(lines, QStringLiteral("Sleva na zboží"), FormatFixed(bill.GoodsDiscount), columns);
    // Unlike the discounts above, this row stays when it is zero.
    AddRow(lines, QStringLiteral("Zaokrouhlení"), FormatFixed(bill.Rounding), columns);
    lines << QString(columns, u'=');
    AddRow(lines, QStringLiteral("CELKEM"), FormatFixed(bill.Total) + u' ' + bill.Currency,
           columns);
    lines << rule;
    AddRow(lines, QStringLiteral("Sazba DPH"), FormatFixed(bill.VatRate) + QStringLiteral(" %"),
           columns);
    AddRow(lines, QStringLiteral("Základ DPH"), FormatFixed(bill.VatBase), columns);
    AddRow(lines, QStringLiteral("DPH"), FormatFixed(bill.Vat), columns);
    lines << rule;
    AddRow(lines, QStringLiteral("Přijato"), FormatFixed(bill.Received), columns);
    AddRow(lines, QStringLiteral("Vráceno"), FormatFixed(bill.Change), columns);
    AddRow(lines, QStringLiteral("Měna"), bill.Currency, columns);
    return lines;
}
