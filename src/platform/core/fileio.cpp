#include "platform/core/fileio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

QString describe(const QString &path, const QString &reason)
{
    return QStringLiteral("%1: %2").arg(
        QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()), reason);
}

void syncFolderOf(const QString &path)
{
    const QByteArray dir = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

ReadResult ReadWholeFile(const QString &path)
{
    ReadResult result;
    QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) {
        result.status = ReadStatus::Missing;
        return result;
    }
    QFile file(path);
    if (info.isDir() || !file.open(QIODevice::ReadOnly)) {
        result.status = ReadStatus::Failed;
        result.error = describe(path, info.isDir() ? QString::fromLocal8Bit(std::strerror(EISDIR))
                                                   : file.errorString());
        return result;
    }
    result.data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.status = ReadStatus::Failed;
        result.error = describe(path, file.errorString());
        result.data.clear();
    }
    return result;
}

FileResult WriteFileAtomically(const QString &path, const QByteArray &data)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return FileResult::failure(describe(path, file.errorString()));
    if (file.write(data) != data.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return FileResult::failure(describe(path, reason));
    }
    if (!file.commit())
        return FileResult::failure(describe(path, file.errorString()));
    syncFolderOf(path);
    return FileResult::success();
}

FileResult KeepDamagedFile(const QString &path)
{
    const QString bad = path + QStringLiteral(".bad");
    if (QFileInfo::exists(bad) && !QFile::remove(bad))
        return FileResult::failure(describe(bad, QStringLiteral("cannot be replaced")));
    QFile file(path);
    if (!file.rename(bad))
        return FileResult::failure(describe(path, file.errorString()));
    syncFolderOf(path);
    return FileResult::success();
}
