#pragma once

#include "platform/core/fileio.h"

#include <QDate>
#include <QString>
#include <QStringList>

// The day's copy of the data files, made at the first start of each day before anything writes
// them, in backup/YYYY-MM-DD/ beside the data files.
namespace DailyBackup {

inline const QString Folder = QStringLiteral("backup");

// The files a backup holds (those that exist): zbozi.dat with its rates, users.dat, log.txt,
// log.csv, bills.csv and the document counter of the working folder, and settings.ini.
QStringList DataFiles();

// Copies `files` into <backupFolder>/<today as YYYY-MM-DD>/ unless that folder exists, and
// removes the day folders older than `keepDays` days, except the newest `keepDays` of them and
// nothing at all while today is earlier than the newest; 0 does nothing. No folder is made while
// none of the files exists. A day folder appears
// whole or not at all: the copies (each written and synced under a temporary name, then
// renamed) are made in a hidden folder, which is renamed when all are in. Nothing in
// `backupFolder` but day folders with the copies in them is ever removed.
FileResult Make(const QString &backupFolder, const QStringList &files, const QDate &today,
                int keepDays);

// The start's backup in the working folder (the data folder), kept for `backupDays` days
// (--backup-days), or as settings.ini's [Backup] Days= says when that is -1.
FileResult MakeAtStart(int backupDays, const QDate &today);

} // namespace DailyBackup
