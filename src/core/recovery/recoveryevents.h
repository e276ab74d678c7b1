#pragma once

#include <QString>

class TAccounts;

// What the start's recovery records in events.csv.

// The accounts reopened at the start, when there are any.
void LogRestoredAccounts(const TAccounts &accounts);
// A data file set aside as damaged.
void LogFileDamaged(const QString &file, const QString &message);
