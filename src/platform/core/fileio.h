#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// Outcome of a file operation; `error` names the file and the system's reason.
struct FileResult
{
    bool ok = true;
    QString error;

    static FileResult success() { return {}; }
    static FileResult failure(const QString &error) { return {false, error}; }
    explicit operator bool() const { return ok; }
};

enum class ReadStatus
{
    Ok,
    Missing,
    Failed,
    TooLarge // more bytes than the reader takes; none of them kept
};

struct ReadResult
{
    ReadStatus status = ReadStatus::Ok;
    QByteArray data;
    QString error;
};

// "<full path>: <reason>", the form of every file error the user sees.
QString DescribeFileError(const QString &path, const QString &reason);
QString DescribeFileError(const QString &path, int error); // an errno value

// Writes every byte to a file descriptor, going on after interruptions; errno tells a failure.
bool WriteAll(int fd, const QByteArray &data);
// Brings a created, renamed or removed entry of the file's folder to the disk.
FileResult SyncFolderOf(const QString &path);

// Reads a whole file; a file that does not exist is reported as Missing, not as a failure.
ReadResult ReadWholeFile(const QString &path);
// The same for a file that must hold at most `limit` bytes: a larger one, or a device that never
// ends, is TooLarge after its size, or at most limit + 1 bytes, were looked at.
ReadResult ReadWholeFile(const QString &path, qint64 limit);
// Reads a file `chunkBytes` at a time, so that memory does not grow with it, and hands each piece
// to `consume`, which stops the reading by returning false. `data` stays empty.
ReadResult ReadFileInChunks(const QString &path, qsizetype chunkBytes,
                            const std::function<bool(const char *data, qsizetype size)> &consume);

// Who may read a replaced file: as the file it replaces (a new one as the umask gives), or its
// owner alone (0600, whatever the old file allowed: keys, certificates, the agent's state).
enum class FileAccess
{
    Kept,
    OwnerOnly
};

// Replaces a file so that a crash leaves either the old or the new content, never a torn one:
// temporary file, sync, rename, then the folder is synced. A write that cannot put every byte on
// the disk (a full disk) fails with the system's reason and leaves the old file as it was.
// Temporary files that an earlier, interrupted write of the same file left behind are removed.
FileResult WriteFileAtomically(const QString &path, const QByteArray &data,
                               FileAccess access = FileAccess::Kept);

// Whether `name` (a bare file name) is one that WriteFileAtomically gives the temporary file of
// `target` (a bare file name too): "<target>.tmp-" and six base-36 digits. The marker and the
// fixed length keep it apart from names people give their copies ("zbozi.dat.bad",
// "zbozi.dat.tmp-mine"), so that only real leftovers are removed.
bool IsTemporaryFileOf(const QByteArray &name, const QByteArray &target);
