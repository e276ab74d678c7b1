#pragma once

#include "platform/core/fileio.h"
#include "platform/core/filelocations.h"

#include <QString>

// Whether writing to `path` would write over one of the program's own files: a data file or
// its .bad or .bak companion, a journal, the data folder's lock, settings.ini, or anything in
// the backup folder. Links are followed; a file that does not exist yet is compared by its
// folder's real path and its name. The console modes refuse to write there.
bool IsProgramFile(const QString &path, const TFileLocations &locations);

// The refusal a console mode gives for such a path.
QString ProgramFileRefusal(const QString &path);

// Writes what a window exports (a report page, a list of events) to a file the user chose,
// atomically, but never over one of the running program's own files (its data folder being the
// working folder).
FileResult WriteExportedFile(const QString &path, const QByteArray &bytes);
