/*
 * Tells an installed executable from a portable one by its resolved folder first, then by the
 * desktop entry found relative to it.
 */
#include "platform/core/installation.h"

#include <QDir>
#include <QFileInfo>

bool IsInstalledExecutable(const QString &executableFolder)
{
    return IsInstalledExecutable(executableFolder, QStringLiteral(VELMORIN_INSTALL_BINDIR),
                                 QStringLiteral(VELMORIN_DESKTOP_ENTRY_FROM_BINDIR));
}

bool IsInstalledExecutable(const QString &executableFolder, const QString &installedBinFolder,
                           const QString &desktopEntryFromBin)
{
    // Canonical paths, so that a link such as /bin -> /usr/bin compares equal.
    const QString folder = QFileInfo(executableFolder).canonicalFilePath();
    // A path that does not exist resolves to an empty string; without this check two missing
    // folders would compare equal.
    if (folder.isEmpty())
        return false;
    if (folder == QFileInfo(installedBinFolder).canonicalFilePath())
        return true;
    return QFileInfo(QDir(folder).filePath(desktopEntryFromBin)).isFile();
}
