#include "core/settings/settingsevents.h"

#include "core/eventlog/eventlog.h"
#include "platform/core/regionalsettings.h"

QList<std::pair<QString, QString>> SettingValues(const TSettings &settings)
{
    return {
        {QStringLiteral("Stanic"), QString::number(settings.Stanic)},
        {QStringLiteral("CenaFixed"), FormatFixed(settings.CenaFixed)},
        {QStringLiteral("TimeSlotLength"), QString::number(settings.TimeSlotLength)},
        {QStringLiteral("CenaTimeSlot"), FormatFixed(settings.CenaTimeSlot)},
        {QStringLiteral("DPH"), FormatFixed(settings.DPH)},
        {QStringLiteral("Mena"), settings.Mena},
        {QStringLiteral("Web"), settings.Web},
        {QStringLiteral("Telefon"), settings.Telefon},
    };
}

void LogSettingsChanged(const QList<std::pair<QString, QString>> &before, const TSettings &after)
{
    const QList<std::pair<QString, QString>> now = SettingValues(after);
    for (qsizetype i = 0; i < now.size() && i < before.size(); ++i) {
        if (now[i].second != before[i].second)
            EventLog.Write(EventKind::SettingChanged, {}, {}, std::nullopt,
                           now[i].first + QStringLiteral(": ") + before[i].second + EventArrow +
                               now[i].second);
    }
}
