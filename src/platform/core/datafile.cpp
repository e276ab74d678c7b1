/*
 * Loads a data file through the caller's parser and, when only part of it was usable, sets the
 * damaged original aside and writes that part back. `image` is called after `parse` and is passed
 * nothing, so the two callbacks must share what was parsed.
 */
#include "platform/core/datafile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <unistd.h>

DataFileLoad DataFile::Load(const QString &path, const Messages &messages, const Parser &parse,
                            const Image &image)
{
    DataFileLoad result;
    const QString name = QFileInfo(path).fileName();
    const ReadResult read = ReadWholeFile(path);
    if (read.status == ReadStatus::Missing) {
        result.status = DataFileLoad::Missing;
        return result;
    }
    if (read.status == ReadStatus::Failed) {
        result.status = DataFileLoad::Unreadable;
        result.message = messages.unreadable.arg(name, read.error);
        return result;
    }
    switch (parse(read.data)) {
    // The status is still Loaded, its default.
    case DataFileParse::Whole:
        return result;
    case DataFileParse::NothingUsable:
        result.status = DataFileLoad::Unreadable;
        result.message = messages.nothingUsable.arg(
            name, QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
        return result;
    case DataFileParse::Damaged:
        break;
    }
    result.status = DataFileLoad::Damaged;
    result.message = messages.damaged.arg(name);
    // Must come before the rewrite: if the original cannot be kept, the path is not overwritten
    // and `rewritten` carries the failure.
    result.rewritten = KeepDamaged(path, read.data);
    if (result.rewritten)
        result.rewritten = WriteFileAtomically(path, image());
    return result;
}

FileResult DataFile::KeepDamaged(const QString &path, const QByteArray &content)
{
    const QString bad = path + QStringLiteral(".bad");
    const QByteArray from = QFile::encodeName(path);
    const QByteArray to = QFile::encodeName(bad);
    // link() refuses an existing target, so an older .bad goes first; ENOENT only means there was
    // none.
    if (::unlink(to.constData()) != 0 && errno != ENOENT)
        return FileResult::failure(DescribeFileError(bad, errno));
    // Both names now lead to the same file, so replacing the one at `path` later leaves the old
    // bytes under .bad.
    if (::link(from.constData(), to.constData()) == 0)
        return SyncFolderOf(path);
    // File systems without hard links (FAT, some network shares) get a copy.
    if (errno == EPERM || errno == EOPNOTSUPP || errno == EMLINK)
        return WriteFileAtomically(bad, content);
    return FileResult::failure(DescribeFileError(bad, errno));
}
