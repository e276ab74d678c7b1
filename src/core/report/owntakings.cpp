/*
 * Finds one user's rows in each currency by an exact, case-sensitive name match and writes a line
 * for each. The wording says "today" and the heading shows only To, so the report passed in should
 * cover a single day.
 */
#include "core/report/owntakings.h"

#include "core/report/reporttables.h"

#include <QStringList>

QString OwnTakingsText(const TBillsReport &report, const QString &user)
{
    QStringList lines;
    for (const TCurrencyReport &currency : report.Currencies) {
        for (const auto &[name, totals] : currency.Users) {
            if (name == user)
                lines << QStringLiteral("Účtů: %1, celkem %2 %3")
                             .arg(totals.Bills)
                             .arg(FormatCents(totals.Total), currency.Currency);
        }
    }
    if (lines.isEmpty())
        return QStringLiteral("%1 dnes nevyúčtoval(a) žádný účet.").arg(user);
    return QStringLiteral("Tržba uživatele %1 dnes (%2):\n")
               .arg(user, report.To.toString(QStringLiteral("d.M.yyyy"))) +
           lines.join(u'\n');
}
