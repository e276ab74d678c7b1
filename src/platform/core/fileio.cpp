#include "platform/core/fileio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The temporary file of an atomic write (IsTemporaryFileOf).
const QByteArray TemporaryMarker = ".tmp-";
constexpr int TemporaryDigits = 6;

QByteArray temporaryNameFor(const QByteArray &target)
{
    // 36^6 is 2176782336, which still fits in 32 bits. bounded() stays below it, so the number has
    // at most six base-36 digits; 35 becomes "z" and is padded to "00000z", the fixed length
    // IsTemporaryFileOf counts on.
    constexpr quint32 range = 36u * 36u * 36u * 36u * 36u * 36u;
    return target + TemporaryMarker +
           QByteArray::number(QRandomGenerator::global()->bounded(range), 36)
               .rightJustified(TemporaryDigits, '0');
}

// Removes the temporary files that earlier writes of `target` left behind when they were killed
// between the write and the rename. Only regular files named exactly as temporaryNameFor() names
// them; nothing else in the folder is touched.
void removeLeftoversOf(const QByteArray &target)
{
    // Expects an absolute path. "/data/zbozi.dat" splits into "/data" and "zbozi.dat"; for
    // "/zbozi.dat" the slash is at 0 and the folder is the root.
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash > 0 ? target.left(slash) : QByteArray("/");
    const QByteArray targetName = target.mid(slash + 1);
    DIR *dir = ::opendir(folder.constData());
    // Cleaning is optional: if the folder cannot be listed, the write goes on and reports its own
    // error.
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (!IsTemporaryFileOf(name, targetName))
            continue;
        struct stat info = {};
        // The link itself is examined, not its target, so a symbolic link with a matching name is
        // left alone.
        if (::fstatat(::dirfd(dir), name.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode))
            ::unlinkat(::dirfd(dir), name.constData(), 0);
    }
    ::closedir(dir);
}

} // namespace

QString DescribeFileError(const QString &path, const QString &reason)
{
    // Both values go in by one arg() call, so a "%2" inside the path is not taken for the place of
    // the reason.
    return QStringLiteral("%1: %2").arg(
        QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()), reason);
}

QString DescribeFileError(const QString &path, int error)
{
    return DescribeFileError(path, QString::fromLocal8Bit(std::strerror(error)));
}

bool WriteAll(int fd, const QByteArray &data)
{
    // write() may take only a part. If it takes 4096 of 10000 bytes, `next` moves on by 4096 and
    // the loop goes on with the 5904 left.
    const char *next = data.constData();
    size_t left = size_t(data.size());
    while (left > 0) {
        const ssize_t written = ::write(fd, next, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        next += written;
        left -= size_t(written);
    }
    return true;
}

FileResult SyncFolderOf(const QString &path)
{
    const QString folder = QFileInfo(path).absolutePath();
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return FileResult::failure(DescribeFileError(folder, errno));
    const bool synced = ::fsync(fd) == 0;
    // Kept before close(), which may change errno.
    const int error = errno;
    ::close(fd);
    return synced ? FileResult::success() : FileResult::failure(DescribeFileError(folder, error));
}

namespace {

// Opens a file for reading, or says why not: missing, a folder, no access.
ReadResult openForReading(const QString &path, QFile &file)
{
    ReadResult result;
    QFileInfo info(path);
    // A link whose target is gone fails exists() but is still a link. It goes on to the open and
    // ends as Failed, so callers do not mistake it for a file that was never made.
    if (!info.exists() && !info.isSymLink()) {
        result.status = ReadStatus::Missing;
        return result;
    }
    if (info.isDir() || !file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        result.status = ReadStatus::Failed;
        result.error = info.isDir() ? DescribeFileError(path, EISDIR)
                                    : DescribeFileError(path, file.errorString());
    }
    return result;
}

ReadResult readFailure(const QString &path, const QFile &file)
{
    ReadResult result;
    result.status = ReadStatus::Failed;
    result.error = DescribeFileError(path, file.errorString());
    return result;
}

} // namespace

ReadResult ReadWholeFile(const QString &path)
{
    QFile file(path);
    ReadResult result = openForReading(path, file);
    if (result.status != ReadStatus::Ok)
        return result;
    result.data = file.readAll();
    // readAll() has no return value for failure, so the error state must be asked. readFailure
    // builds a new result, which drops whatever part was read.
    if (file.error() != QFileDevice::NoError)
        return readFailure(path, file);
    return result;
}

ReadResult ReadWholeFile(const QString &path, qint64 limit)
{
    QFile file(path);
    ReadResult result = openForReading(path, file);
    if (result.status != ReadStatus::Ok)
        return result;
    // A device reports no size; its bytes are counted as they come.
    if (file.size() > limit) {
        result.status = ReadStatus::TooLarge;
        return result;
    }
    constexpr qint64 Piece = 64 * 1024;
    result.data.reserve(qsizetype(std::min(file.size(), limit) + 1));
    for (;;) {
        const qsizetype had = result.data.size();
        // Asks for one byte more than the limit, which is enough to prove a file too large. With a
        // limit of 100000 the first read asks for 65536 bytes and the next for 34465. After
        // exactly 100000 bytes it still asks for 1, and getting 0 confirms the end.
        const qint64 wanted = std::min(Piece, limit + 1 - had);
        result.data.resize(had + qsizetype(wanted));
        const qint64 got = file.read(result.data.data() + had, wanted);
        if (got < 0)
            return readFailure(path, file);
        // Cuts off the room that the read did not fill; otherwise undefined bytes would count as
        // content.
        result.data.resize(had + qsizetype(got));
        if (result.data.size() > limit) {
            result.status = ReadStatus::TooLarge;
            result.data = QByteArray();
            return result;
        }
        if (got == 0)
            return result;
    }
}

// The status is Ok both at the end of the file and when `consume` stops early; the caller has to
// tell them apart. A read error can come after earlier pieces were already consumed. The pointer
// given to `consume` is good only during that call, as the next read overwrites the buffer.
ReadResult ReadFileInChunks(const QString &path, qsizetype chunkBytes,
                            const std::function<bool(const char *data, qsizetype size)> &consume)
{
    QFile file(path);
    ReadResult result = openForReading(path, file);
    if (result.status != ReadStatus::Ok)
        return result;
    QByteArray chunk(chunkBytes, Qt::Uninitialized);
    for (;;) {
        const qint64 got = file.read(chunk.data(), chunkBytes);
        if (got < 0)
            return readFailure(path, file);
        if (got == 0 || !consume(chunk.constData(), qsizetype(got)))
            return result;
    }
}

// Every step is checked on the file descriptor itself: a buffered write that "succeeds" tells
// nothing about a full disk, which shows only at the real write or at the sync.
bool IsTemporaryFileOf(const QByteArray &name, const QByteArray &target)
{
    // For "zbozi.dat" the length must be 9 + 5 + 6 = 20, as in "zbozi.dat.tmp-00000z".
    if (name.size() != target.size() + TemporaryMarker.size() + TemporaryDigits ||
        !name.startsWith(target) ||
        name.mid(target.size(), TemporaryMarker.size()) != TemporaryMarker)
        return false;
    const QByteArray digits = name.right(TemporaryDigits);
    return std::all_of(digits.cbegin(), digits.cend(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); });
}

FileResult WriteFileAtomically(const QString &path, const QByteArray &data, FileAccess access)
{
    const QString target = QFileInfo(path).absoluteFilePath();
    const QByteArray targetName = QFile::encodeName(target);
    // Before the new write, so that the space they hold is free for it.
    removeLeftoversOf(targetName);
    QByteArray temporary;
    int fd = -1;
    // Created with 0666 so that the umask applies as to any new file; a private one is never
    // readable by others, not even for a moment.
    const mode_t created = access == FileAccess::OwnerOnly ? 0600 : 0666;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = temporaryNameFor(targetName);
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, created);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return FileResult::failure(DescribeFileError(path, errno));

    auto fail = [&](int error) {
        ::close(fd);
        ::unlink(temporary.constData());
        return FileResult::failure(DescribeFileError(path, error));
    };
    // The replacement keeps the old file's permissions, or is the owner's alone.
    struct stat old = {};
    if (access == FileAccess::OwnerOnly) {
        if (::fchmod(fd, 0600) != 0)
            return fail(errno);
    } else if (::stat(targetName.constData(), &old) == 0 &&
               ::fchmod(fd, old.st_mode & 07777) != 0) {
        return fail(errno);
    }
    if (!WriteAll(fd, data))
        return fail(errno);
    if (::fdatasync(fd) != 0)
        return fail(errno);
    struct stat written = {};
    if (::fstat(fd, &written) != 0)
        return fail(errno);
    if (written.st_size != data.size())
        return fail(EIO);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return FileResult::failure(DescribeFileError(path, error));
    }
    if (::rename(temporary.constData(), targetName.constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return FileResult::failure(DescribeFileError(path, error));
    }
    SyncFolderOf(target);
    return FileResult::success();
}
