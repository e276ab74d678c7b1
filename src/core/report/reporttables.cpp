#include "core/report/reporttables.h"

#include "platform/core/regionalsettings.h"

namespace {

const QString IsoDate = QStringLiteral("yyyy-MM-dd");

QString FormatRate(TCents rate)
{
    return FormatFixed(double(rate) / 100) + QStringLiteral(" %");
}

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

void AddVatRows(QList<QStringList> &rows, const QString &label, const TReportTotals &totals)
{
    for (const auto &[rate, vat] : totals.VatByRate)
        rows.append({label, FormatRate(rate), FormatCents(vat.Base), FormatCents(vat.Vat)});
}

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

QString DayLabel(const QDate &day)
{
    return day.toString(IsoDate);
}

QString UserLabel(const QString &user)
{
    return user;
}

} // namespace

QString FormatCents(TCents cents)
{
    return FormatFixed(double(cents) / 100);
}

QList<TReportTable> CurrencyTables(const TCurrencyReport &currency)
{
    return GroupTables<QDate>(QStringLiteral("Den"), QStringLiteral("Po dnech"), currency.Days,
                              currency.Total, DayLabel) +
           GroupTables<QString>(QStringLiteral("Uživatel"), QStringLiteral("Po uživatelích"),
                                currency.Users, currency.Total, UserLabel);
}

namespace {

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
    return QStringLiteral("Vynechané chybné řádky v events.csv: %1 (řádky %2)")
        .arg(events.Damaged)
        .arg(LineList(events.FirstDamagedLines, events.Damaged));
}

QString ReportTitle(const TBillsReport &report, TReportDates dates)
{
    const auto text = [dates](const QDate &day) {
        return dates == TReportDates::Regional ? FormatShortDate(day) : day.toString(IsoDate);
    };
    if (report.From == report.To)
        return QStringLiteral("Tržby za %1").arg(text(report.From));
    return QStringLiteral("Tržby od %1 do %2").arg(text(report.From), text(report.To));
}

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
    if (!events.Read)
        return QString();
    return events.Head.isEmpty() ? QStringLiteral("Hlava logu událostí chybí.")
                                 : QStringLiteral("Hlava logu událostí: %1.").arg(events.Head);
}
