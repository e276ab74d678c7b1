#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

inline const QString EventsFile = QStringLiteral("events.csv");

// The short names in the "událost" column; the day report and the log window count by them.
namespace EventKind {
inline const QString Logon = QStringLiteral("Přihlášení");
inline const QString LogonRefused = QStringLiteral("Odmítnuté přihlášení");
inline const QString Logoff = QStringLiteral("Odhlášení");
inline const QString ProgramStart = QStringLiteral("Start programu");
inline const QString ProgramEnd = QStringLiteral("Konec programu");
inline const QString SystemSessionEnd = QStringLiteral("Konec relace systému");
inline const QString AccountsRestored = QStringLiteral("Obnova účtů");
inline const QString SessionStarted = QStringLiteral("Zahájení sezení");
inline const QString SessionCancelled = QStringLiteral("Storno sezení");
inline const QString BillCancelled = QStringLiteral("Storno účtu");
inline const QString BillSettled = QStringLiteral("Vyúčtování");
inline const QString BillRefunded = QStringLiteral("Vrácení účtu");
inline const QString Discount = QStringLiteral("Sleva");
inline const QString CountLowered = QStringLiteral("Snížení počtu");
inline const QString AccountAbandoned = QStringLiteral("Opuštěný účet");
inline const QString ItemAdded = QStringLiteral("Nová položka");
inline const QString ItemChanged = QStringLiteral("Změna položky");
inline const QString ItemDeleted = QStringLiteral("Smazání položky");
inline const QString PricesImported = QStringLiteral("Import ceníku");
inline const QString SettingChanged = QStringLiteral("Změna nastavení");
inline const QString UserCreated = QStringLiteral("Nový uživatel");
inline const QString UserDeleted = QStringLiteral("Smazání uživatele");
inline const QString UserRenamed = QStringLiteral("Přejmenování uživatele");
inline const QString UserEnabled = QStringLiteral("Povolení uživatele");
inline const QString UserDisabled = QStringLiteral("Zakázání uživatele");
inline const QString UserRoleChanged = QStringLiteral("Změna role");
inline const QString UserPasswordChanged = QStringLiteral("Změna hesla");
inline const QString FileDamaged = QStringLiteral("Poškozený soubor");
// The chain's head (events.head) did not match the log and was written anew.
inline const QString EventHeadRenewed = QStringLiteral("Nová hlava logu");
inline const QString JournalWriteFailed = QStringLiteral("Chyba zápisu");
inline const QString StationLinkLost = QStringLiteral("Ztráta spojení se stanicí");
inline const QString StationLinkRegained = QStringLiteral("Obnova spojení se stanicí");
inline const QString StationPaired = QStringLiteral("Spárování stanice");
inline const QString StationUnpaired = QStringLiteral("Odebrání stanice");
inline const QString StationPairingFailed = QStringLiteral("Nezdařené párování stanice");
inline const QString StationPairingRefused = QStringLiteral("Odmítnuté párování stanice");
} // namespace EventKind

// Between the old and the new value of a change in Details (Windows-1250 has no arrow).
inline const QString EventArrow = QStringLiteral(" -> ");

// One line of events.csv. `Amount` is money where one belongs (the amount a cancellation,
// discount or lowered count took, a bill's total); for CountLowered, Details ends with
// "<from> -> <to>" (Windows-1250 has no arrow) so that the lowered units can be read back.
struct TEvent
{
    QDateTime When; // local time, to the second
    QString User;
    QString Kind;
    QString Place; // "PC 05", "přímý prodej" or empty
    QString Account;
    std::optional<double> Amount;
    QString Details;
};
