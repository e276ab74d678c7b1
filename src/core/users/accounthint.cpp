#include "core/users/accounthint.h"

#include "platform/core/regionalsettings.h"

namespace {

QString dateTimeText(TDateTime value)
{
    const QDateTime at = FromOleDate(value);
    // A date that users.dat cannot have got from the program shows as no date.
    if (!at.isValid())
        return QString();
    return FormatShortDate(at.date()) + u' ' + FormatLongTime(at.time());
}

} // namespace

QString AccountHint(const TUserRecord &account, bool noPassword)
{
    QStringList lines{QStringLiteral("Účet vytvořen: %1").arg(dateTimeText(account.Created))};
    if (account.LastLogon > 0)
        lines << QStringLiteral("Poslední přihlášení: %1").arg(dateTimeText(account.LastLogon));
    if (noPassword)
        lines << QStringLiteral("Uživatel nemá nastaveno žádné heslo.");
    return lines.join(u'\n');
}
