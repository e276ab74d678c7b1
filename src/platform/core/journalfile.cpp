#include "platform/core/journalfile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FileResult AppendJournalEntry(const QString &path, const QByteArray &header,
                              const std::function<QByteArray()> &entry,
                              const std::function<int(int fd)> &prepare)
{
    const QByteArray name = QFile::encodeName(path);
    const int access = prepare ? O_RDWR : O_WRONLY;
    // Created or not is decided by the open itself, so that an existing empty file gets no header.
    // A link planted in the journal's place is not followed: the entries would go to its target.
    int fd = ::open(name.constData(), access | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    0666);
    const bool created = fd >= 0;
    if (!created && errno == EEXIST)
        fd = ::open(name.constData(), access | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno == ELOOP)
        return FileResult::failure(DescribeFileError(
            path, QStringLiteral("je to symbolický odkaz, který deníky nenásledují")));
    if (fd < 0)
        return FileResult::failure(DescribeFileError(path, errno));

    auto fail = [&](int error) {
        // Without this the next attempt would find the file and never write its header.
        if (created)
            ::unlink(name.constData());
        ::close(fd);
        return FileResult::failure(DescribeFileError(path, error));
    };
    if (created && !header.isEmpty() && !WriteAll(fd, header))
        return fail(errno);
    if (prepare) {
        if (const int error = prepare(fd))
            return fail(error);
    }
    struct stat before = {};
    if (::fstat(fd, &before) != 0)
        return fail(errno);
    auto cutBack = [&](int error) {
        // A device in the file's place cannot be cut, and holds nothing to cut.
        if (S_ISREG(before.st_mode) && ::ftruncate(fd, before.st_size) == 0)
            ::fsync(fd);
        ::close(fd);
        return FileResult::failure(DescribeFileError(path, error));
    };
    if (!WriteAll(fd, entry()))
        return created ? fail(errno) : cutBack(errno);
    // EINVAL: a pipe or a device in the file's place, which has nothing to sync.
    if (::fsync(fd) != 0 && errno != EINVAL)
        return created ? fail(errno) : cutBack(errno);
    if (::close(fd) != 0)
        return FileResult::failure(DescribeFileError(path, errno));
    if (created)
        return SyncFolderOf(path);
    return FileResult::success();
}
