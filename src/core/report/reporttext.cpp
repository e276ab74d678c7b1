/*
 * Builds the plain-text report as one string, which ReportText returns without printing it.
 * ReportText sets the order of the blocks and puts a blank line before each one after the title.
 * AlignedTable lays out a single table, and Printable cleans the cell texts before their widths
 * are measured.
 */
#include "core/report/reporttext.h"

#include "core/report/reporttables.h"

namespace {

// A name from the file must not move the terminal's cursor or change its colours.
QString Printable(QString text)
{
    // The parameter is a copy, so the caller's text stays as it was. Each control character
    // becomes one '?', so "\x1b[31m" turns into "?[31m".
    for (QChar &c : text) {
        if (c.category() == QChar::Other_Control)
            c = u'?';
    }
    return text;
}

QString AlignedTable(const TReportTable &table)
{
    // The header alone sets the number of columns, so no row may have more cells than it; a
    // shorter row is fine.
    QList<qsizetype> widths(table.Header.size(), 0);
    QList<QStringList> rows = {table.Header};
    for (const QStringList &row : table.Rows) {
        QStringList printable;
        for (const QString &cell : row)
            printable << Printable(cell);
        rows.append(printable);
    }
    for (const QStringList &row : rows) {
        for (qsizetype column = 0; column < row.size(); ++column)
            widths[column] = std::max(widths[column], row[column].size());
    }
    QString text = table.Title + u'\n';
    for (const QStringList &row : rows) {
        QString line;
        for (qsizetype column = 0; column < row.size(); ++column) {
            // With "5" and "120" in a number column the width is 3, so "5" is padded to "  5"
            // after the two-space gap.
            if (column == 0)
                line += row[column].leftJustified(widths[column]);
            else
                line += QStringLiteral("  ") + row[column].rightJustified(widths[column]);
        }
        text += line + u'\n';
    }
    return text;
}

} // namespace

QString ReportText(const TBillsReport &report, const TEventsReport &events)
{
    QString text = ReportTitle(report) + u'\n';
    if (report.Currencies.isEmpty())
        text += u'\n' + NoBillsText() + u'\n';
    for (const TCurrencyReport &currency : report.Currencies) {
        text += QStringLiteral("\nMěna: %1\n").arg(Printable(currency.Currency));
        for (const TReportTable &table : CurrencyTables(currency))
            text += u'\n' + AlignedTable(table);
    }
    if (events.Read)
        text += u'\n' + AlignedTable(EventsTable(events));
    // The notes come last, and an empty text leaves out its blank line too.
    if (const QString skipped = SkippedText(report); !skipped.isEmpty())
        text += u'\n' + skipped + u'\n';
    if (const QString damaged = DamagedEventsText(events); !damaged.isEmpty())
        text += u'\n' + damaged + u'\n';
    if (const QString head = EventHeadText(events); !head.isEmpty())
        text += u'\n' + head + u'\n';
    return text;
}
