#pragma once

#include <QString>

// Whether the running executable is an installed one, which keeps its files in the user's own
// folders. It is when its folder is the bin folder of the install prefix compiled in, or of a
// prefix it was installed into later (cmake --install --prefix, a staged tree), which holds the
// program's desktop entry at the same place relative to the executable. File permissions decide
// nothing: root can write anywhere.
bool IsInstalledExecutable(const QString &executableFolder);

// The same rule with the build's values given: the absolute bin folder and the desktop entry's
// path relative to it.
bool IsInstalledExecutable(const QString &executableFolder, const QString &installedBinFolder,
                           const QString &desktopEntryFromBin);
