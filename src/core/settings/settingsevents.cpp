/*
 * Finds out which settings changed and writes one event for each. SettingValues turns the settings
 * into a list of names and texts, and LogSettingsChanged compares such a list, taken before the
 * change, with one made from the settings afterwards. The caller must therefore call SettingValues
 * before it writes the new values.
 */
#include "core/settings/settingsevents.h"

#include "core/eventlog/eventlog.h"
#include "platform/core/regionalsettings.h"

#include <QStringList>

QList<std::pair<QString, QString>> SettingValues(const TSettings &settings)
{
    // The entries are matched by position, so each one must be present whatever its value; an
    // entry added only under a condition would shift those after it. The `value` calls give an
    // empty text for an enum number outside the list.
    return {
        {QStringLiteral("Stanic"), QString::number(settings.Stanic)},
        {QStringLiteral("CenaFixed"), FormatFixed(settings.CenaFixed)},
        {QStringLiteral("TimeSlotLength"), QString::number(settings.TimeSlotLength)},
        {QStringLiteral("CenaTimeSlot"), FormatFixed(settings.CenaTimeSlot)},
        {QStringLiteral("DPH"), FormatFixed(settings.DPH)},
        {QStringLiteral("Mena"), settings.Mena},
        {QStringLiteral("Web"), settings.Web},
        {QStringLiteral("Telefon"), settings.Telefon},
        // The "Účtenka" page, named as in settings.ini's [Uctenka].
        {QStringLiteral("Uctenka/Tisk"),
         QStringList{QStringLiteral("nikdy"), QStringLiteral("na dotaz"), QStringLiteral("vždy")}
             .value(int(settings.ReceiptPrint))},
        {QStringLiteral("Uctenka/Tiskarna"), settings.ReceiptPrinter.isEmpty()
                                                 ? QStringLiteral("(výchozí tiskárna)")
                                                 : settings.ReceiptPrinter},
        {QStringLiteral("Uctenka/Papir"),
         QStringList{QStringLiteral("58 mm"), QStringLiteral("80 mm"), QStringLiteral("A4")}.value(
             int(settings.ReceiptPaper))},
        {QStringLiteral("Uctenka/Radek1"), settings.ReceiptHeader[0]},
        {QStringLiteral("Uctenka/Radek2"), settings.ReceiptHeader[1]},
        {QStringLiteral("Uctenka/Radek3"), settings.ReceiptHeader[2]},
        {QStringLiteral("ZaokrouhleniHotovosti"), CashRoundingText(settings.ZaokrouhleniHotovosti)},
        {QStringLiteral("DPH/PodlePolozek"), QString::number(settings.DphPodlePolozek)},
        {QStringLiteral("DPH/Sazby"), VatRatesText(settings.DphSazby)},
        {QStringLiteral("DPH/Internet"), FormatFixed(settings.DphInternet)},
        {QStringLiteral("DPH/Neplatce"), QString::number(settings.Neplatce)},
        {QStringLiteral("Prodejce/Nazev"), settings.Prodejce.Nazev},
        {QStringLiteral("Prodejce/Sidlo"), settings.Prodejce.Sidlo},
        {QStringLiteral("Prodejce/ICO"), settings.Prodejce.ICO},
        {QStringLiteral("Prodejce/DIC"), settings.Prodejce.DIC},
        {QStringLiteral("Prodejce/Provozovna"), settings.Prodejce.Provozovna},
    };
}

void LogSettingChanged(const QString &name, const QString &before, const QString &after)
{
    // The texts are compared, not the numbers, so a price that still formats the same makes no
    // event. Stanic going from 24 to 30 gives "Stanic: 24", EventArrow and "30".
    if (before != after)
        EventLog.Write(EventKind::SettingChanged, {}, {}, std::nullopt,
                       name + QStringLiteral(": ") + before + EventArrow + after);
}

void LogSettingsChanged(const QList<std::pair<QString, QString>> &before, const TSettings &after)
{
    const QList<std::pair<QString, QString>> now = SettingValues(after);
    // Stops at the shorter list, so a `before` with fewer entries is not read past its end.
    for (qsizetype i = 0; i < now.size() && i < before.size(); ++i)
        LogSettingChanged(now[i].first, before[i].second, now[i].second);
}
