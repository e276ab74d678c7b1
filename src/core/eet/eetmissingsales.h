#pragma once

#include "core/eet/eetjournal.h"
#include "core/eet/eetsettings.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// How far back a start looks in bills.csv for bills the EET journal lacks.
inline constexpr int EetMissingSalesDays = 7;

struct TEetMissingSales
{
    int added = 0;
    QStringList errors; // bills that could not be added, and why
};

// Appends to the EET journal at `journalPath` (and to `state`, read from it) a sale line for each
// bill of the last days of bills.csv that was settled with money while registration was on and
// that the journal lacks: what a kill between the bill's line and the sale's line leaves. Such a
// sale was never sent, so its first attempt is a first one. bills.csv is read from its end.
TEetMissingSales AddMissingEetSales(const QString &billsPath, const QString &journalPath,
                                    TEetJournalState &state, const TEetSettings &settings,
                                    const QDateTime &now);
