/*
 * Decides where settings and data live, then makes the process use those folders. Choosing touches
 * nothing on the disk and takes its inputs as arguments; applying creates the folders, changes the
 * working folder and records the settings folder for SettingsFolder(). Choosing has to come first,
 * because a relative data folder is resolved against the working folder that applying changes.
 */
#include "platform/core/filelocations.h"

#include "platform/core/installation.h"
#include "platform/core/userfolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>

#include <cerrno>
#include <unistd.h>

namespace {

const QString ProgramFolder = QStringLiteral("velmorin");

// A local static is built at first use, so it does not depend on the order in which globals are
// set up.
QString &settingsFolderOfRun()
{
    static QString folder;
    return folder;
}

} // namespace

TFileLocations ChooseFileLocations(bool installed, const QString &executableFolder,
                                   const QString &dataDir, const QString &configHome,
                                   const QString &dataHome)
{
    TFileLocations locations;
    if (installed) {
        locations.settingsFolder = QDir(configHome).filePath(ProgramFolder);
        locations.dataFolder = QDir(dataHome).filePath(ProgramFolder);
    } else {
        locations.settingsFolder = executableFolder;
    }
    // Overrides the data folder of both kinds of build but leaves the settings folder alone.
    // Started in "/srv/shop", "../data" becomes "/srv/data".
    if (!dataDir.isEmpty())
        locations.dataFolder = QDir::cleanPath(QFileInfo(dataDir).absoluteFilePath());
    return locations;
}

TFileLocations FileLocationsOfRun(const QString &dataDir)
{
    const QString executableFolder = QCoreApplication::applicationDirPath();
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    return ChooseFileLocations(IsInstalledExecutable(executableFolder), executableFolder, dataDir,
                               XdgConfigHome(environment, QDir::homePath()),
                               XdgDataHome(environment, QDir::homePath()));
}

FileResult ApplyFileLocations(const TFileLocations &locations)
{
    if (FileResult made = MakeUserFolder(locations.settingsFolder); !made)
        return made;
    if (!locations.dataFolder.isEmpty()) {
        if (FileResult made = MakeUserFolder(locations.dataFolder); !made)
            return made;
        if (::chdir(QFile::encodeName(locations.dataFolder).constData()) != 0)
            return FileResult::failure(DescribeFileError(locations.dataFolder, errno));
    }
    // Recorded last, so that after a failed step SettingsFolder() still gives what it gave before.
    settingsFolderOfRun() = locations.settingsFolder;
    return FileResult::success();
}

FileResult ApplyFileLocationsOfRun(const QString &dataDir)
{
    return ApplyFileLocations(FileLocationsOfRun(dataDir));
}

QString SettingsFolder()
{
    const QString &folder = settingsFolderOfRun();
    return folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
}
