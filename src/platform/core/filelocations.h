#pragma once

#include "platform/core/fileio.h"

#include <QString>

// Where this run keeps settings.ini and the data files (zbozi.dat, users.dat, restore.dat, the
// journals). The data files are opened by bare name, so the data folder becomes the working
// folder before the first of them is read.
struct TFileLocations
{
    QString settingsFolder;
    QString dataFolder; // empty: the working folder the program was started in
};

// The portable build keeps settings.ini beside the executable and the data in the working
// folder; an installed one keeps them in <configHome>/velmorin and <dataHome>/velmorin.
// `dataDir` (--data-dir, relative to the working folder) names the data folder in either.
TFileLocations ChooseFileLocations(bool installed, const QString &executableFolder,
                                   const QString &dataDir, const QString &configHome,
                                   const QString &dataHome);

// ChooseFileLocations for the running executable, its user's folders and `dataDir`.
TFileLocations FileLocationsOfRun(const QString &dataDir);

// Creates the folders that are missing (user-only access), makes the data folder the working
// folder and settings.ini's folder the one SettingsFolder() gives.
FileResult ApplyFileLocations(const TFileLocations &locations);

// Chooses this run's folders (ChooseFileLocations) for the running executable and the user's
// environment, and applies them.
FileResult ApplyFileLocationsOfRun(const QString &dataDir);

// The folder of settings.ini; the executable's folder until ApplyFileLocations has run.
QString SettingsFolder();
