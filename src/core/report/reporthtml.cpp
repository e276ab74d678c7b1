/*
 * Writes the bills and events reports as one HTML page. ReportHtml fixes the order: the title, for
 * each currency a chart of its days and then its tables, the events table, and last the notes on
 * left-out lines and the log's head. The tables come from the reporttables functions as plain
 * texts, and names, cells and notes pass through Escaped before they join the markup.
 */
#include "core/report/reporthtml.h"

#include "core/report/reporttables.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The last row of a table is bold because it holds the total. The chart has no total row, so its
// .chart rules, being more specific, set that row back to normal.
const QString Style =
    QStringLiteral("body{font-family:sans-serif;margin:2em;color:#222}"
                   "table{border-collapse:collapse;margin:.5em 0 1.5em}"
                   "th,td{border:1px solid #bbb;padding:.2em .6em;white-space:nowrap}"
                   "th{background:#eee}td{text-align:right}td:first-child{text-align:left}"
                   "tr:last-child td{font-weight:bold}"
                   ".chart td{border:none}.chart tr:last-child td{font-weight:normal}"
                   ".chart table{margin:0}.chart .bar td{border:none;padding:0;height:1.1em}"
                   ".chart .area{text-align:left}");

QString Escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// Each cell is put into a small template of its own, so a per cent sign in a text, as in a VAT
// rate, cannot be taken for a place marker.
QString HtmlTable(const TReportTable &table)
{
    QString html = QStringLiteral("<h3>%1</h3>\n<table>\n<tr>").arg(Escaped(table.Title));
    for (const QString &cell : table.Header)
        html += QStringLiteral("<th>%1</th>").arg(Escaped(cell));
    html += QStringLiteral("</tr>\n");
    for (const QStringList &row : table.Rows) {
        html += QStringLiteral("<tr>");
        for (const QString &cell : row)
            html += QStringLiteral("<td>%1</td>").arg(Escaped(cell));
        html += QStringLiteral("</tr>\n");
    }
    return html + QStringLiteral("</table>\n");
}

// Each day's total paid as a bar, the largest one BarPixels long.
constexpr double BarPixels = 400;

// Lengths follow the absolute totals, so a day of refunds gets a bar too, in red. With days of
// 2000 and -500 the largest is 2000, which gives 100 and 25 per cent, or bars of 400 and 100
// pixels.
QString DaysChart(const TCurrencyReport &currency)
{
    TCents largest = 0;
    for (const auto &[day, totals] : currency.Days)
        largest = std::max(largest, std::abs(totals.Total));
    QString html = QStringLiteral("<h3>Celkem po dnech</h3>\n<table class=\"chart\">\n");
    for (const auto &[day, totals] : currency.Days) {
        // When all the days are 0 there is nothing to divide by, and the percentage is 0. A bar is
        // still at least 1 pixel wide, so the day's row keeps its mark.
        const double percent = largest ? 100.0 * double(std::abs(totals.Total)) / largest : 0;
        // A table of its own, so long in pixels, not a sized block: the cash desk's window shows
        // the page with Qt's rich text, which sizes tables only and no cell by its contents.
        html += QStringLiteral("<tr><td>%1</td><td class=\"area\"><table class=\"bar\" "
                               "width=\"%3\" cellspacing=\"0\"><tr><td width=\"%3\" bgcolor=\"%2\">"
                               "&nbsp;</td></tr></table></td>"
                               "<td>%4</td></tr>\n")
                    .arg(day.toString(QStringLiteral("yyyy-MM-dd")),
                         totals.Total < 0 ? QStringLiteral("#c0392b") : QStringLiteral("#3b73b9"),
                         QString::number(std::max(qRound(percent * BarPixels / 100), 1)),
                         Escaped(FormatCents(totals.Total)));
    }
    return html + QStringLiteral("</table>\n");
}

} // namespace

QByteArray ReportHtml(const TBillsReport &report, const TEventsReport &events, TReportDates dates)
{
    const QString title = Escaped(ReportTitle(report, dates));
    // Title and style go in by one arg call: %1 is replaced both in the head and in the heading,
    // and the inserted texts are not searched for markers.
    QString html = QStringLiteral("<!DOCTYPE html>\n<html lang=\"cs\">\n<head>\n<meta "
                                  "charset=\"utf-8\">\n<title>%1</title>\n<style>%2</style>\n"
                                  "</head>\n<body>\n<h1>%1</h1>\n")
                       .arg(title, Style);
    if (report.Currencies.isEmpty())
        html += QStringLiteral("<p>%1</p>\n").arg(Escaped(NoBillsText()));
    for (const TCurrencyReport &currency : report.Currencies) {
        html += QStringLiteral("<h2>Měna: %1</h2>\n").arg(Escaped(currency.Currency));
        html += DaysChart(currency);
        for (const TReportTable &table : CurrencyTables(currency))
            html += HtmlTable(table);
    }
    if (events.Read)
        html += HtmlTable(EventsTable(events));
    // The three note functions return an empty text when there is nothing to tell, and then no
    // empty paragraph is written.
    if (const QString skipped = SkippedText(report); !skipped.isEmpty())
        html += QStringLiteral("<p>%1</p>\n").arg(Escaped(skipped));
    if (const QString damaged = DamagedEventsText(events); !damaged.isEmpty())
        html += QStringLiteral("<p>%1</p>\n").arg(Escaped(damaged));
    if (const QString head = EventHeadText(events); !head.isEmpty())
        html += QStringLiteral("<p>%1</p>\n").arg(Escaped(head));
    // The encoding must agree with the charset named in the page's head.
    return (html + QStringLiteral("</body>\n</html>\n")).toUtf8();
}
