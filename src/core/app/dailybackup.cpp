#include "core/app/dailybackup.h"

#include "core/catalogue/goodscatalogue.h"
#include "core/eventlog/event.h"
#include "core/eventlog/eventhead.h"
#include "core/settings/settings.h"
#include "core/settlement/billrecord.h"
#include "core/settlement/documentnumbers.h"
#include "core/settlement/journals.h"
#include "core/users/userobject.h"
#include "platform/core/userfolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace DailyBackup {

namespace {

QString dayName(const QDate &day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

bool isFolder(const QString &path)
{
    struct stat info = {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool exists(const QString &path)
{
    struct stat info = {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

// Removes a day's copies (and what an interrupted copy left of them), then the folder if that
// has emptied: whatever else someone put there stays, with its folder.
void removeCopies(const QString &folder, const QStringList &names)
{
    const QDir dir(folder);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &entry : entries) {
        const bool ours = std::any_of(names.cbegin(), names.cend(), [&](const QString &name) {
            return entry == name ||
                   IsTemporaryFileOf(QFile::encodeName(entry), QFile::encodeName(name));
        });
        if (ours && !QFileInfo(dir.filePath(entry)).isSymLink())
            ::unlink(QFile::encodeName(dir.filePath(entry)).constData());
    }
    ::rmdir(QFile::encodeName(folder).constData());
}

FileResult failure(const QString &error)
{
    return FileResult::failure(
        QStringLiteral("Zálohu datových souborů nelze vytvořit: %1").arg(error));
}

// A day folder's name is yyyy-MM-dd to the letter, four digits, two and two. Checked by hand: a
// pattern would bring the regular-expression engine into every start.
bool isDayName(const QString &name)
{
    if (name.size() != 10)
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar character = name[i];
        const bool dash = i == 4 || i == 7;
        if (dash ? character != u'-' : character < u'0' || character > u'9')
            return false;
    }
    return true;
}

// The day folders older than `keepDays` days, but never the newest `keepDays` of them: a start
// with its clock years ahead would otherwise take them all. While today is earlier than the
// newest folder the clock is wrong now or was then, so no age can be trusted.
void removeOldDays(const QDir &root, const QStringList &names, const QDate &today, int keepDays)
{
    std::vector<std::pair<QDate, QString>> days;
    for (const QString &entry : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QDate day = QDate::fromString(entry, QStringLiteral("yyyy-MM-dd"));
        if (isDayName(entry) && day.isValid() && isFolder(root.filePath(entry)))
            days.emplace_back(day, entry);
    }
    if (days.size() <= size_t(keepDays))
        return;
    std::sort(days.begin(), days.end(), std::greater<>());
    if (today < days.front().first)
        return;
    const QDate oldest = today.addDays(-keepDays);
    for (auto day = days.cbegin() + keepDays; day != days.cend(); ++day) {
        if (day->first < oldest)
            removeCopies(root.filePath(day->second), names);
    }
}

} // namespace

QStringList DataFiles()
{
    const QDir data = QDir::current();
    return {data.absoluteFilePath(GoodsCatalogue::DefaultFile),
            data.absoluteFilePath(GoodsCatalogue::RatesFile),
            data.absoluteFilePath(TUserObject::DefaultFile), SettingsPath(),
            data.absoluteFilePath(JournalTextFile), data.absoluteFilePath(JournalCsvFile),
            data.absoluteFilePath(BillsFile), data.absoluteFilePath(DocumentCounterFile),
            // The head before its log: lines written meanwhile leave the copy longer, never cut.
            data.absoluteFilePath(EventsHeadFile), data.absoluteFilePath(EventsFile)};
}

FileResult Make(const QString &backupFolder, const QStringList &files, const QDate &today,
                int keepDays)
{
    if (keepDays <= 0)
        return FileResult::success();
    QStringList names;
    for (const QString &file : files)
        names << QFileInfo(file).fileName();

    const QDir root(backupFolder);
    removeOldDays(root, names, today, keepDays);

    const QString target = root.filePath(dayName(today));
    // Before the first start that leaves files there is nothing to keep.
    if (exists(target) || std::none_of(files.cbegin(), files.cend(), exists))
        return FileResult::success();
    if (const FileResult made = MakeUserFolder(backupFolder); !made)
        return failure(made.error);
    const QString partial = root.filePath(u'.' + dayName(today) + QStringLiteral(".partial"));
    // Left by a start that was killed while copying.
    if (isFolder(partial))
        removeCopies(partial, names);
    if (::mkdir(QFile::encodeName(partial).constData(), 0700) != 0)
        return failure(DescribeFileError(partial, errno));

    auto abandon = [&](const QString &error) {
        removeCopies(partial, names);
        return failure(error);
    };
    for (const QString &file : files) {
        const ReadResult read = ReadWholeFile(file);
        if (read.status == ReadStatus::Missing)
            continue;
        if (read.status == ReadStatus::Failed)
            return abandon(read.error);
        const QString copy = QDir(partial).filePath(QFileInfo(file).fileName());
        if (const FileResult written = WriteFileAtomically(copy, read.data); !written)
            return abandon(written.error);
    }
    if (::rename(QFile::encodeName(partial).constData(), QFile::encodeName(target).constData()) !=
        0)
        return abandon(DescribeFileError(target, errno));
    SyncFolderOf(target);
    return FileResult::success();
}

FileResult MakeAtStart(int backupDays, const QDate &today)
{
    const int days = backupDays >= 0 ? backupDays : LoadBackupDays(SettingsPath());
    return Make(QDir::current().absoluteFilePath(Folder), DataFiles(), today, days);
}

} // namespace DailyBackup
