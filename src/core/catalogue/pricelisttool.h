#pragma once

#include "core/catalogue/goodscatalogue.h"
#include "core/recovery/restorefile.h"
#include "platform/core/instancelock.h"

#include <QString>

// The files the console modes work on; tests put them elsewhere.
struct TPriceListFiles
{
    QString goods = GoodsCatalogue::DefaultFile;
    QString restore = RestoreFile::DefaultFile;
    QString dataFolderLock = DataFolderLockFile; // what the cash desk holds while it runs
};

// An exit status and what to print: standard output for 0, standard error otherwise.
struct TToolOutcome
{
    int status = 0;
    QString text;
};

// Writes the price list to a CSV file. Changes no data file.
TToolOutcome ExportPrices(const QString &csvPath, bool utf8, const TPriceListFiles &files = {});

// Replaces the price list with a CSV file's entries, or changes nothing and says why: a bad
// line, a running cash desk, open accounts in restore.dat. The previous zbozi.dat is kept as
// zbozi.dat.bak. Status 0 only when the price list was replaced.
TToolOutcome ImportPrices(const QString &csvPath, const TPriceListFiles &files = {});
