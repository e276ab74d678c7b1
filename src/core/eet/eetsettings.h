#pragma once

#include "platform/core/fileio.h"

#include <QString>

// The [EET] section of settings.ini: registering every payment with the Financial
// Administration. Off by default, and off changes nothing anywhere.
struct TEetSettings
{
    static constexpr int MinCekani = 2; // the service asks for at least 2 s of waiting
    static constexpr int MaxCekani = 10;
    static inline const QString ProductionAddress =
        QStringLiteral("https://trzbyeet.gov.cz/eet/services/EETServiceSOAP/v4");
    static inline const QString TestAddress =
        QStringLiteral("https://pg.trzbyeet.gov.cz/eet/services/EETServiceSOAP/v4");

    bool Zapnuto = false;
    QString DIC;                            // eic_popl
    QString Provozovna;                     // id_jednotky
    QString Pokladna = QStringLiteral("1"); // id_pokl
    QString Adresa = ProductionAddress;
    int Cekani = MinCekani; // seconds the settlement waits for the answer
    bool TiskPOK = false;
    QString CA; // a PEM file of trusted authorities in place of the system's; empty: the system's
};

// Reads [EET] from settings.ini; a missing or unreadable value keeps its default, a wait outside
// 2..10 s is brought into that range.
TEetSettings LoadEetSettings(const QString &path);
// Writes [EET] into settings.ini, keeping every other line of the file.
FileResult SaveEetSettings(const QString &path, const TEetSettings &settings);

// What keeps the settings from registering a sale, in the staff's words; empty when they can.
QString EetSettingsProblem(const TEetSettings &settings);
