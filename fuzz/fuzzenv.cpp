#include "fuzzenv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace Fuzz {

namespace {

std::unique_ptr<QTemporaryDir> folder;

} // namespace

void Init(int *argc, char ***argv)
{
    // Timers and queued calls of the core need an application object on this thread.
    static QCoreApplication app(*argc, *argv);
    folder =
        std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/velmorin-fuzz-XXXXXX"));
    if (!folder->isValid()) {
        std::fprintf(stderr, "fuzz: no working folder in %s\n", qPrintable(QDir::tempPath()));
        std::abort();
    }
    // The folder goes at a normal exit; the run script removes TMPDIR after a crash.
    std::atexit([] { folder.reset(); });
}

QString Path(const QString &name)
{
    return folder->filePath(name);
}

void ClearFolder()
{
    QDir dir(folder->path());
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        dir.remove(name);
}

void WriteFile(const QString &name, const QByteArray &bytes)
{
    QFile file(Path(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "fuzz: cannot write %s\n", qPrintable(file.fileName()));
        std::abort();
    }
}

QByteArray ReadFile(const QString &name)
{
    QFile file(Path(name));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

bool Exists(const QString &name)
{
    return QFile::exists(Path(name));
}

} // namespace Fuzz
