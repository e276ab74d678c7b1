#pragma once

#include "platform/core/filelocations.h"

#include <QString>

// Whether writing to `path` would write over one of the program's own files: a data file or
// its .bad or .bak companion, a journal, the data folder's lock, settings.ini, or anything in
// the backup folder. Links are followed; a file that does not exist yet is compared by its
// folder's real path and its name. The console modes refuse to write there.
bool IsProgramFile(const QString &path, const TFileLocations &locations);

// The refusal a console mode gives for such a path.
QString ProgramFileRefusal(const QString &path);
