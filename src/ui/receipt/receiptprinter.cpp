/*
 * Finds the printer and paints a receipt on it line by line. PrintReceipt first resolves the name
 * through ReceiptTarget, then works out font, margins and page in millimetres and converts them to
 * the device's dots for painting. Failure travels in the result as an empty printer name with a
 * text in error.
 */
#include "ui/receipt/receiptprinter.h"

#include "core/receipt/receipttext.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

// The printable width of each paper; receipt printers leave a few millimetres at each side.
double PrintableMm(TReceiptPaper paper)
{
    switch (paper) {
    case TReceiptPaper::Roll58:
        return 48;
    case TReceiptPaper::Roll80:
        return 72;
    case TReceiptPaper::A4:
        break;
    }
    return 170;
}

double PaperMm(TReceiptPaper paper)
{
    switch (paper) {
    case TReceiptPaper::Roll58:
        return 58;
    case TReceiptPaper::Roll80:
        return 80;
    case TReceiptPaper::A4:
        break;
    }
    return 210;
}

// A point is 1/72 of an inch, and an inch is 25.4 mm.
constexpr double MmPerPoint = 25.4 / 72;

} // namespace

// An empty name is resolved to the default printer's real name, so the caller can both open that
// printer and name it in a message.
TReceiptTarget ReceiptTarget(const QString &printer)
{
    const QPrinterInfo info =
        printer.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(printer);
    if (!info.isNull())
        return {info.printerName(), QString()};
    if (printer.isEmpty())
        return {QString(), QStringLiteral("Účtenku nelze vytisknout: systém nemá výchozí "
                                          "tiskárnu (zvolte ji v Možnostech, strana Účtenka).")};
    return {QString(),
            QStringLiteral("Účtenku nelze vytisknout: tiskárna %1 není dostupná.").arg(printer)};
}

TReceiptTarget PrintReceipt(const QStringList &lines, const QString &title, const QString &printer,
                            TReceiptPaper kind)
{
    const TReceiptTarget target = ReceiptTarget(printer);
    if (target.printer.isEmpty())
        return target;
    const QPrinterInfo info = QPrinterInfo::printerInfo(target.printer);

    // A monospaced face whose advance fills the printable width with the receipt's columns.
    QFont font(QStringLiteral("Liberation Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    const int columns = ReceiptColumns(kind);
    const double paper = PaperMm(kind);
    const double printable = PrintableMm(kind);
    // Liberation Mono advances 0.6 em.
    const double points = std::min(printable / columns / 0.6 / MmPerPoint, 11.0);
    // The size follows from the width of one column. Were 48 mm shared by 32 columns, each would
    // get 1.5 mm, the em would be 1.5 / 0.6 = 2.5 mm and the font about 7.1 points. The cap of 11
    // points keeps a wide sheet with few columns from getting huge letters; the text then fills
    // only part of the width.
    font.setPointSizeF(points);
    const double lineMm = points * 1.25 * MmPerPoint;
    // Half of what the printer leaves unprinted: (58 - 48) / 2 = 5 mm, (80 - 72) / 2 = 4 mm, and
    // 20 mm on A4.
    const double margin = (paper - printable) / 2;

    QPrinter device(info, QPrinter::HighResolution);
    device.setDocName(title);
    // Puts the origin at the paper's corner instead of the printable area's, so the margins are
    // added by hand below.
    device.setFullPage(true);
    // A roll's page grows with the text: 40 lines of 3 mm with margins of 5 mm make 120 + 10 + 10
    // = 140 mm. Short receipts still get 60 mm.
    const QPageSize size =
        kind == TReceiptPaper::A4
            ? QPageSize(QPageSize::A4)
            : QPageSize(QSizeF(paper, std::max(lines.size() * lineMm + 2 * margin + 10, 60.0)),
                        QPageSize::Millimeter, title, QPageSize::ExactMatch);
    device.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF()));

    QPainter painter;
    const TReceiptTarget failed = {
        QString(), QStringLiteral("Účtenku nelze vytisknout na tiskárně %1.").arg(target.printer)};
    if (!painter.begin(&device))
        return failed;
    painter.setFont(font);
    const double dotsPerMm = device.resolution() / 25.4;
    const double left = margin * dotsPerMm;
    const double lineHeight = lineMm * dotsPerMm;
    const double bottom = device.height() - margin * dotsPerMm;
    // drawText places the baseline, so the first line is lowered by the ascent to keep its top at
    // the margin. The metrics are taken for the device, as its resolution differs from the
    // screen's.
    double y = margin * dotsPerMm + QFontMetricsF(font, &device).ascent();
    for (const QString &line : lines) {
        // A roll page of the size asked for holds all lines, so this break matters for long
        // receipts on A4.
        if (y > bottom) {
            device.newPage();
            y = margin * dotsPerMm + QFontMetricsF(font, &device).ascent();
        }
        painter.drawText(QPointF(left, y), line);
        y += lineHeight;
    }
    if (!painter.end())
        return failed;
    return target;
}
