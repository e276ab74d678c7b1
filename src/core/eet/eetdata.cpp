/*
 * Builds the Data element of a sale attribute by attribute, formatting each value where needed,
 * checking it with its EetFields test and appending it. The first value that fails sets the error,
 * which turns the remaining steps into no-ops and leaves the result without data.
 */
#include "core/eet/eetdata.h"

#include "core/eet/eetfields.h"

#include <functional>

TEetDataResult BuildEetData(const TEetSale &sale, const TEetSettings &settings)
{
    TEetDataResult result;
    QByteArray data = QByteArrayLiteral("<Data");
    // Every value is checked against its pattern, which leaves out all that XML would escape.
    const auto add = [&](const char *name, const QString &value,
                         const std::function<bool(const QString &)> &valid, const QString &what) {
        if (!result.error.isEmpty())
            return;
        if (!valid(value)) {
            result.error = QStringLiteral("%1 „%2“ nemá tvar, který EET přijme.").arg(what, value);
            return;
        }
        // The patterns admit ASCII characters only, so Latin-1 loses nothing and gives the same
        // bytes as UTF-8.
        data += ' ' + QByteArray(name) + "=\"" + value.toLatin1() + '"';
    };
    add("eic_popl", settings.DIC, EetFields::IsEic, QStringLiteral("DIČ"));
    add("id_jednotky", settings.Provozovna, EetFields::IsIdJednotky,
        QStringLiteral("Číslo provozovny"));
    add("id_pokl", settings.Pokladna, EetFields::IsIdPokl, QStringLiteral("Označení pokladny"));
    add("porad_cis", sale.poradCis, EetFields::IsPoradCis, QStringLiteral("Číslo dokladu"));
    add("dat_trzby", EetFields::FormatDateTime(sale.datTrzby), EetFields::IsDateTime,
        QStringLiteral("Čas tržby"));
    // An amount too large comes back from FormatAmount empty, fails IsAmount and is reported here.
    add("celk_trzba", EetFields::FormatAmount(sale.celkTrzba), EetFields::IsAmount,
        QStringLiteral("Částka"));
    // Optional amounts are left out when unset, not sent as 0.00.
    if (sale.urcenoCerpZuct)
        add("urceno_cerp_zuct", EetFields::FormatAmount(*sale.urcenoCerpZuct), EetFields::IsAmount,
            QStringLiteral("Částka k pozdějšímu čerpání"));
    if (sale.cerpZuct)
        add("cerp_zuct", EetFields::FormatAmount(*sale.cerpZuct), EetFields::IsAmount,
            QStringLiteral("Částka čerpaná z dřívějších plateb"));
    if (!result.error.isEmpty())
        return result;
    result.data = data + "/>";
    return result;
}
