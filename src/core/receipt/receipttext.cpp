/*
 * Lays out a settled bill as lines of plain text, from the seller at the top to the payment at the
 * bottom. ReceiptLines adds the rows in print order, and the helpers above it pad, centre or wrap
 * each one to the same `columns`, which must be above 0. Amounts come from the bill as they stand
 * and are not worked out again, while the seller and the header lines come from the settings
 * passed in. No state is kept between calls.
 */
#include "core/receipt/receipttext.h"

#include "platform/core/regionalsettings.h"

#include <cmath>

namespace {

// The label at the left, the figure at the right; a label too long for both goes on a line of
// its own.
void AddRow(QStringList &lines, const QString &label, const QString &figure, int columns)
{
    // At least one space must part label and figure. On 32 columns "CELKEM" (6) and "120,00 Kč"
    // (9) leave a gap of 17.
    const qsizetype gap = columns - label.size() - figure.size();
    if (gap >= 1) {
        lines << label + QString(gap, u' ') + figure;
        return;
    }
    lines << label;
    // The padding is held at 0 because a figure wider than the paper would make it negative.
    lines << QString(std::max<qsizetype>(columns - figure.size(), 0), u' ') + figure;
}

QString Centred(const QString &text, int columns)
{
    // Rounded down, so an odd spare column falls to the right: 11 characters on 32 columns are
    // indented by 10.
    const qsizetype indent = std::max<qsizetype>((columns - text.size()) / 2, 0);
    return QString(indent, u' ') + text;
}

// A line wider than the paper goes on in the next line rather than off the edge.
void AddCentred(QStringList &lines, const QString &line, int columns)
{
    // A blank text adds no line at all, so a seller field left empty leaves no gap on the receipt.
    const QString text = line.trimmed();
    // Cut by character count, not between words: 70 characters on 32 columns become pieces of 32,
    // 32 and 6.
    for (qsizetype at = 0; at < text.size(); at += columns)
        lines << Centred(text.mid(at, columns).trimmed(), columns);
}

// Words on as few lines as fit.
void AddWrapped(QStringList &lines, const QString &text, int columns)
{
    QString line;
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts)) {
        // The 1 is the space before the word. A single word wider than the paper is not cut and
        // gets a line to itself.
        if (!line.isEmpty() && line.size() + 1 + word.size() > columns) {
            lines << line;
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    if (!line.isEmpty())
        lines << line;
}

// Hours are not folded into days, and two digits are only the least width: 3725 seconds give
// 01:02:05, 360000 give 100:00:00.
QString Duration(uint32_t seconds)
{
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QChar(u'0'))
        .arg(seconds / 60 % 60, 2, 10, QChar(u'0'))
        .arg(seconds % 60, 2, 10, QChar(u'0'));
}

// "21 %", "10,50 %".
QString RateText(double rate)
{
    return (rate == std::floor(rate) ? FormatFixed(rate, 0) : FormatFixed(rate)) +
           QStringLiteral(" %");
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
    // A4 ends up here, as would a value that has no case above.
    return 64;
}

QString DocumentTitle(const TBillRecord &bill)
{
    if (!bill.RefundOf.isEmpty())
        return QStringLiteral("Opravný doklad č. %1 k dokladu č. %2")
            .arg(bill.Doklad, bill.RefundOf);
    return QStringLiteral("Doklad č. %1").arg(bill.Doklad);
}

QStringList ReceiptLines(const TBillRecord &bill, const QDateTime &when, const TSettings &settings,
                         int columns)
{
    // The bill's own VAT rows decide this, not the settings, so a later change of settings does
    // not add or drop VAT on an older bill.
    const bool vat = !bill.VatRows.empty();
    // The rate after each amount, in a column of its own.
    const auto withRate = [vat](const QString &amount, std::optional<double> rate) {
        if (!vat)
            return amount;
        // A missing rate still takes its 8 characters, which keeps the amounts in one column.
        return amount + (rate ? RateText(*rate) : QString()).rightJustified(8);
    };
    const auto amountRow = [&](QStringList &lines, const QString &label, double amount,
                               std::optional<double> rate) {
        AddRow(lines, label, withRate(FormatFixed(amount), rate), columns);
    };

    QStringList lines;
    const TSeller &seller = settings.Prodejce;
    AddCentred(lines, seller.Nazev, columns);
    AddCentred(lines, seller.Sidlo, columns);
    if (!seller.ICO.trimmed().isEmpty())
        AddCentred(lines, QStringLiteral("IČO: ") + seller.ICO.trimmed(), columns);
    if (!seller.DIC.trimmed().isEmpty())
        AddCentred(lines, QStringLiteral("DIČ: ") + seller.DIC.trimmed(), columns);
    if (!seller.Provozovna.trimmed().isEmpty())
        AddCentred(lines, QStringLiteral("Provozovna: ") + seller.Provozovna.trimmed(), columns);
    for (const QString &line : settings.ReceiptHeader)
        AddCentred(lines, line, columns);

    const QString rule(columns, u'-');
    lines << rule;
    if (!bill.Doklad.isEmpty())
        AddWrapped(lines, DocumentTitle(bill), columns);
    AddRow(lines, QStringLiteral("Datum"),
           FormatShortDate(when.date()) + u' ' + FormatLongTime(when.time()), columns);
    // The direct sale is known by its place text; it gets a caption of its own and no internet
    // row.
    const bool directSale = bill.Account == BillPlace(0);
    AddRow(lines,
           directSale ? QStringLiteral("Přímý prodej") : QStringLiteral("Účet ") + bill.Account,
           u'#' + bill.AccountNo, columns);
    AddRow(lines, QStringLiteral("Pokladní"), bill.User, columns);
    lines << rule;

    std::optional<double> goodsRate;
    bool oneGoodsRate = true;
    for (const TBillGoodsLine &goods : bill.Goods) {
        lines << goods.Name;
        amountRow(lines,
                  QStringLiteral("  %1 × %2").arg(goods.Count).arg(FormatFixed(goods.UnitPrice)),
                  goods.Total, goods.VatRate);
        // Each rate is compared with the one before it, which is enough to find a mix: 21, 21, 12
        // clears the flag at the third item, and nothing sets it again.
        if (goodsRate && *goodsRate != goods.VatRate)
            oneGoodsRate = false;
        goodsRate = goods.VatRate;
    }
    if (!directSale)
        amountRow(lines, QStringLiteral("Internet %1").arg(Duration(bill.InetSeconds)),
                  bill.InetTariff, bill.InetVatRate);
    if (bill.InetDiscount != 0)
        amountRow(lines, QStringLiteral("Sleva na internet"), -bill.InetDiscount, bill.InetVatRate);
    // A goods discount over several rates is shared among them, as the VAT rows show.
    if (bill.GoodsDiscount != 0)
        amountRow(lines, QStringLiteral("Sleva na zboží"), -bill.GoodsDiscount,
                  oneGoodsRate ? goodsRate : std::nullopt);

    lines << rule;
    if (vat) {
        // The headings are padded to the same 11 characters as the figures below, so they stand
        // over them. On 32 columns this leaves 10 for the rate.
        AddRow(lines, QStringLiteral("Sazba DPH"),
               QStringLiteral("Základ").rightJustified(11) +
                   QStringLiteral("DPH").rightJustified(11),
               columns);
        for (const TVatRow &row : bill.VatRows)
            AddRow(lines, RateText(row.Rate),
                   FormatFixed(row.Base).rightJustified(11) +
                       FormatFixed(row.Vat).rightJustified(11),
                   columns);
    } else {
        lines << QStringLiteral("Nejsem plátce DPH.");
    }
    // Cash shows the rounding even when it is 0; other payments show it only when there is some.
    if (bill.Payment == TPayment::Cash || bill.Rounding != 0)
        AddRow(lines, QStringLiteral("Zaokrouhlení"), FormatFixed(bill.Rounding), columns);
    lines << QString(columns, u'=');
    AddRow(lines, QStringLiteral("CELKEM"), FormatFixed(bill.Total) + u' ' + bill.Currency,
           columns);
    lines << rule;
    AddRow(lines, QStringLiteral("Platba"), PaymentCaption(bill.Payment), columns);
    // The sign is turned for print, so a refund total of -120 reads as 120,00 returned. This
    // branch comes first, so a cash refund shows no received sum or change.
    if (!bill.RefundOf.isEmpty()) {
        AddRow(lines, QStringLiteral("Vráceno zákazníkovi"),
               FormatFixed(-bill.Total) + u' ' + bill.Currency, columns);
    } else if (bill.Payment == TPayment::Cash) {
        AddRow(lines, QStringLiteral("Přijato"), FormatFixed(bill.Received), columns);
        AddRow(lines, QStringLiteral("Vráceno"), FormatFixed(bill.Change), columns);
    }
    return lines;
}
