/*
 * Guards the program's own files against being overwritten by an export. WriteExportedFile asks
 * IsProgramFile first and writes only when it says no; otherwise the failure carries the text of
 * ProgramFileRefusal. The comparison is between resolved paths, so the target and the program's
 * files all go through realPath before they are compared.
 */
#include "core/app/programfiles.h"

#include "core/app/dailybackup.h"
#include "core/catalogue/goodscatalogue.h"
#include "core/catalogue/previouspricelist.h"
#include "core/eventlog/event.h"
#include "core/eventlog/eventhead.h"
#include "core/recovery/restorefile.h"
#include "core/settings/settings.h"
#include "core/settlement/billrecord.h"
#include "core/settlement/journals.h"
#include "core/users/userobject.h"
#include "platform/core/instancelock.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// The path with every link followed, also where the file (or the link's target) is not there
// yet: then its folder's real path and its name.
QString realPath(const QString &path)
{
    // Links are followed one by one because a link whose target does not exist yet has no
    // canonical path, and the write would create that target.
    QString current = QFileInfo(path).absoluteFilePath();
    // A loop of links ends here: a write there fails anyway.
    for (int hops = 0; hops < 40 && QFileInfo(current).isSymLink(); ++hops)
        current = QFileInfo(current).symLinkTarget();
    const QFileInfo file(current);
    const QString canonical = file.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    // For a new file in a linked folder the folder is resolved and the name appended. If the
    // folder is missing too, the absolute path is only cleaned of "." and "..".
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    return QDir::cleanPath((folder.isEmpty() ? file.absolutePath() : folder) + u'/' +
                           file.fileName());
}

} // namespace

bool IsProgramFile(const QString &path, const TFileLocations &locations)
{
    // An empty dataFolder stands for the working folder.
    const QDir data(locations.dataFolder.isEmpty() ? QDir::currentPath() : locations.dataFolder);
    QStringList files = {data.filePath(JournalTextFile),
                         data.filePath(JournalCsvFile),
                         data.filePath(BillsFile),
                         data.filePath(EventsFile),
                         data.filePath(EventsHeadFile),
                         data.filePath(GoodsCatalogue::DefaultFile + PreviousPriceList::Suffix),
                         data.filePath(DataFolderLockFile),
                         QDir(locations.settingsFolder).filePath(SettingsFile)};
    // Three data files with three endings each, the empty one being the file itself, give nine
    // paths.
    for (const QString &name :
         {GoodsCatalogue::DefaultFile, TUserObject::DefaultFile, RestoreFile::DefaultFile}) {
        for (const QString &companion : {QString(), QStringLiteral(".bad"), QStringLiteral(".bak")})
            files << data.filePath(name + companion);
    }
    const QString target = realPath(path);
    const QString backup = realPath(data.filePath(DailyBackup::Folder));
    // The slash keeps a sibling such as "backup2" from counting as inside "backup".
    if (target == backup || target.startsWith(backup + u'/'))
        return true;
    return std::any_of(files.cbegin(), files.cend(),
                       [&](const QString &file) { return realPath(file) == target; });
}

QString ProgramFileRefusal(const QString &path)
{
    return QStringLiteral("%1 je jeden z vlastních souborů programu (datové soubory, deníky, "
                          "settings.ini, zálohy); nepřepíše se. Zvolte jiný "
                          "soubor.")
        .arg(QFileInfo(path).absoluteFilePath());
}

FileResult WriteExportedFile(const QString &path, const QByteArray &bytes)
{
    TFileLocations locations;
    locations.settingsFolder = SettingsFolder();
    if (IsProgramFile(path, locations))
        return FileResult::failure(ProgramFileRefusal(path));
    return WriteFileAtomically(path, bytes);
}
