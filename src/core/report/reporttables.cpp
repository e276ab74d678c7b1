/*
 * Turns the summed reports into tables of finished texts and into the sentences around them, which
 * ReportHtml then only has to lay out. CurrencyTables calls the builders for one currency; they
 * keep the rows in the order the report holds them and close with a total row drawn from the
 * report's own Total, not from the rows above. Cells belong to their header by position alone, so
 * a header and the function that fills its rows must be changed together.
 */
#include "core/report/reporttables.h"

#include "platform/core/regionalsettings.h"

namespace {

const QString IsoDate = QStringLiteral("yyyy-MM-dd");

// A rate of 2100 is written as 21 per cent, with the decimals that FormatFixed gives.
QString FormatRate(TCents rate)
{
    return FormatFixed(double(rate) / 100) + QStringLiteral(" %");
}

// Both kinds of discount share one column, so a row can be checked across: Internet plus goods,
// less discounts, plus rounding makes the total.
QStringList SumsRow(const QString &label, const TReportTotals &totals)
{
    return {label,
            QString::number(totals.Bills),
            FormatCents(totals.InetTariff),
            FormatCents(totals.Goods),
            FormatCents(totals.Discounts()),
            FormatCents(totals.Rounding),
            FormatCents(totals.Total)};
}

// One row per rate, the lowest first, as the map is sorted by rate. Totals without any rate add no
// row.
void AddVatRows(QList<QStringList> &rows, const QString &label, const TReportTotals &totals)
{
    for (const auto &[rate, vat] : totals.VatByRate)
        rows.append({label, FormatRate(rate), FormatCents(vat.Base), FormatCents(vat.Vat)});
}

// Fills two tables in one pass: a row of sums per group, and a VAT row per group and rate. Two
// days that both use the same two rates give 2 + 1 rows of sums and 4 + 2 rows of VAT, since the
// total is split by rate as well. The label function turns the key, a day or a user, into the
// first cell.
template <typename Key>
QList<TReportTable> GroupTables(const QString &group, const QString &title,
                                const QList<std::pair<Key, TReportTotals>> &rows,
                                const TReportTotals &total, QString (*label)(const Key &))
{
    TReportTable sums{title,
                      {group, QStringLiteral("Účtů"), QStringLiteral("Internet"),
                       QStringLiteral("Zboží"), QStringLiteral("Slevy"),
                       QStringLiteral("Zaokrouhlení"), QStringLiteral("Celkem")},
                      {}};
    TReportTable vat{
        title + QStringLiteral(": DPH podle sazeb"),
        {group, QStringLiteral("Sazba DPH"), QStringLiteral("Základ DPH"), QStringLiteral("DPH")},
        {}};
    for (const auto &[key, totals] : rows) {
        sums.Rows.append(SumsRow(label(key), totals));
        AddVatRows(vat.Rows, label(key), totals);
    }
    sums.Rows.append(SumsRow(QStringLiteral("Celkem"), total));
    AddVatRows(vat.Rows, QStringLiteral("Celkem"), total);
    return {sums, vat};
}

// Number 0 stands for no document, and the cell then shows a dash.
QString DocumentText(const TDocumentNo &number)
{
    return number.Number == 0 ? QStringLiteral("–") : number.Text();
}

// What came in and went back by each method, and what the drawer must hold.
TReportTable PaymentTable(const TReportTotals &total)
{
    TReportTable table{QStringLiteral("Podle způsobu platby"),
                       {QStringLiteral("Platba"), QStringLiteral("Tržba"),
                        QStringLiteral("Vrácení"), QStringLiteral("Celkem")},
                       {}};
    // Refunds are negative, so adding them gives what is left: 500.00 taken and -120.00 paid back
    // make 380.00.
    table.Rows.append({QStringLiteral("Hotově"), FormatCents(total.CashTakings),
                       FormatCents(total.CashRefunds),
                       FormatCents(total.CashTakings + total.CashRefunds)});
    table.Rows.append({QStringLiteral("Kartou"), FormatCents(total.CardTakings),
                       FormatCents(total.CardRefunds),
                       FormatCents(total.CardTakings + total.CardRefunds)});
    // The same sums as the cash row, because Drawer adds the cash fields alone. It is a view of
    // that cash and not a third method, so the total below leaves it out.
    table.Rows.append({QStringLiteral("Hotovost v pokladně"), FormatCents(total.CashTakings),
                       FormatCents(total.CashRefunds), FormatCents(total.Drawer())});
    table.Rows.append({QStringLiteral("Celkem"), FormatCents(total.CashTakings + total.CardTakings),
                       FormatCents(total.CashRefunds + total.CardRefunds),
                       FormatCents(total.Total)});
    return table;
}

// Cash and card refunds share a column, yet only the cash ones lower the drawer: with 300 taken in
// cash, a refund of 50 leaves 250 there if paid in cash and 300 if paid by card.
QStringList UserMethodRow(const QString &label, const TReportTotals &totals)
{
    return {label,
            FormatCents(totals.CashTakings),
            FormatCents(totals.CardTakings),
            FormatCents(totals.CashRefunds + totals.CardRefunds),
            FormatCents(totals.Drawer()),
            FormatCents(totals.Total)};
}

TReportTable UserMethodTable(const TCurrencyReport &currency)
{
    TReportTable table{QStringLiteral("Po uživatelích a způsobu platby"),
                       {QStringLiteral("Uživatel"), QStringLiteral("Hotově"),
                        QStringLiteral("Kartou"), QStringLiteral("Vrácení"),
                        QStringLiteral("Hotovost v pokladně"), QStringLiteral("Celkem")},
                       {}};
    for (const auto &[user, totals] : currency.Users)
        table.Rows.append(UserMethodRow(user, totals));
    table.Rows.append(UserMethodRow(QStringLiteral("Celkem"), currency.Total));
    return table;
}

TReportTable DocumentsTable(const TCurrencyReport &currency)
{
    TReportTable table{QStringLiteral("Doklady po dnech"),
                       {QStringLiteral("Den"), QStringLiteral("Účtů"), QStringLiteral("Vrácení"),
                        QStringLiteral("První doklad"), QStringLiteral("Poslední doklad")},
                       {}};
    // Days and the total go through the same function, so their columns cannot drift apart. In the
    // total row the documents are the first and last of the whole period.
    auto row = [](const QString &label, const TReportTotals &totals) {
        return QStringList{label, QString::number(totals.Bills), QString::number(totals.Refunds),
                           DocumentText(totals.FirstDocument), DocumentText(totals.LastDocument)};
    };
    for (const auto &[day, totals] : currency.Days)
        table.Rows.append(row(day.toString(QStringLiteral("yyyy-MM-dd")), totals));
    table.Rows.append(row(QStringLiteral("Celkem"), currency.Total));
    return table;
}

TReportTable RefundsTable(const TCurrencyReport &currency)
{
    TReportTable table{QStringLiteral("Vrácené účty"),
                       {QStringLiteral("Opravný doklad"), QStringLiteral("K dokladu"),
                        QStringLiteral("Uživatel"), QStringLiteral("Platba"),
                        QStringLiteral("Částka")},
                       {}};
    for (const TReportRefund &refund : currency.Refunds)
        table.Rows.append({refund.Document, refund.Original, refund.User,
                           refund.Card ? QStringLiteral("Kartou") : QStringLiteral("Hotově"),
                           FormatCents(refund.Total)});
    // Taken from the totals because the list above stops at MaxReportRefunds: past that many
    // refunds the listed amounts need not add up to this row.
    table.Rows.append({QStringLiteral("Celkem"), QString(), QString(), QString(),
                       FormatCents(currency.Total.CashRefunds + currency.Total.CardRefunds)});
    return table;
}

QString DayLabel(const QDate &day)
{
    return day.toString(IsoDate);
}

// The name is already the label; the function exists because GroupTables needs one for every key
// type.
QString UserLabel(const QString &user)
{
    return user;
}

} // namespace

// Amounts are whole cents up to this point and become a double only to be written, so no rounding
// error builds up in the sums: 12345 is shown as 123.45.
QString FormatCents(TCents cents)
{
    return FormatFixed(double(cents) / 100);
}

// The order of the list is the order in which ReportHtml shows the tables.
QList<TReportTable> CurrencyTables(const TCurrencyReport &currency)
{
    QList<TReportTable> tables =
        GroupTables<QDate>(QStringLiteral("Den"), QStringLiteral("Po dnech"), currency.Days,
                           currency.Total, DayLabel) +
        GroupTables<QString>(QStringLiteral("Uživatel"), QStringLiteral("Po uživatelích"),
                             currency.Users, currency.Total, UserLabel);
    tables << PaymentTable(currency.Total) << UserMethodTable(currency) << DocumentsTable(currency);
    // Only the refunds table depends on its content; the others appear even when a column is all
    // zeros.
    if (currency.Total.Refunds > 0)
        tables << RefundsTable(currency);
    return tables;
}

namespace {

// Eight cells in the order of the header in EventsTable, each count followed by its amount;
// discounts have an amount only.
QStringList EventsRow(const QString &label, const TUserEventTotals &totals)
{
    return {label,
            QString::number(totals.SessionsCancelled),
            FormatCents(totals.SessionsCancelledAmount),
            QString::number(totals.BillsCancelled),
            FormatCents(totals.BillsCancelledAmount),
            FormatCents(totals.Discounts),
            QString::number(totals.UnitsLowered),
            FormatCents(totals.LoweredAmount)};
}

QString LineList(const QList<int64_t> &first, int64_t count)
{
    QStringList lines;
    for (const int64_t line : first)
        lines << QString::number(line);
    if (count > first.size())
        lines << QStringLiteral("…");
    return lines.join(QStringLiteral(", "));
}

} // namespace

TReportTable EventsTable(const TEventsReport &events)
{
    TReportTable table{QStringLiteral("Storna, slevy a snížení počtu po uživatelích"),
                       {QStringLiteral("Uživatel"), QStringLiteral("Storna sezení"),
                        QStringLiteral("Částka sezení"), QStringLiteral("Storna účtů"),
                        QStringLiteral("Částka účtů"), QStringLiteral("Slevy"),
                        QStringLiteral("Snížené kusy"), QStringLiteral("Částka snížení")},
                       {}};
    for (const auto &[user, totals] : events.Users)
        table.Rows.append(EventsRow(user, totals));
    table.Rows.append(EventsRow(QStringLiteral("Celkem"), events.Total));
    return table;
}

QString DamagedEventsText(const TEventsReport &events)
{
    if (events.Damaged == 0)
        return {};
    // The first arg fills the count and the second the line list, as each call replaces the lowest
    // marker left.
    return QStringLiteral("Vynechané chybné řádky v events.csv: %1 (řádky %2)")
        .arg(events.Damaged)
        .arg(LineList(events.FirstDamagedLines, events.Damaged));
}

QString ReportTitle(const TBillsReport &report, TReportDates dates)
{
    const auto text = [dates](const QDate &day) {
        return dates == TReportDates::Regional ? FormatShortDate(day) : day.toString(IsoDate);
    };
    // A period of one day is named by that day alone; a longer one by its first and last day, both
    // included.
    if (report.From == report.To)
        return QStringLiteral("Tržby za %1").arg(text(report.From));
    return QStringLiteral("Tržby od %1 do %2").arg(text(report.From), text(report.To));
}

// Skipped lines are counted whatever their date, so this note can stand on a page that otherwise
// says there are no bills.
QString SkippedText(const TBillsReport &report)
{
    if (report.Skipped == 0)
        return {};
    QStringList lines;
    for (const int64_t line : report.FirstSkippedLines)
        lines << QString::number(line);
    if (report.Skipped > report.FirstSkippedLines.size())
        lines << QStringLiteral("…");
    return QStringLiteral("Vynechané chybné řádky: %1 (řádky %2)")
        .arg(report.Skipped)
        .arg(lines.join(QStringLiteral(", ")));
}

QString NoBillsText()
{
    return QStringLiteral("Žádné účty.");
}

QString EventHeadText(const TEventsReport &events)
{
    // Read is asked first, because an empty Head alone cannot tell a log without a head from
    // having no log.
    if (!events.Read)
        return QString();
    return events.Head.isEmpty() ? QStringLiteral("Hlava logu událostí chybí.")
                                 : QStringLiteral("Hlava logu událostí: %1.").arg(events.Head);
}
