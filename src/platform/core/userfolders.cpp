/*
 * Finds the user's XDG base folders and creates folder paths. The lookup works on the environment
 * and home folder passed in and touches no disk. Creation walks the absolute path one component at
 * a time and stops at the first that fails, leaving those already made.
 */
#include "platform/core/userfolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <sys/stat.h>

namespace {

QString baseFolder(const QProcessEnvironment &environment, const QString &variable,
                   const QString &home, const QString &fallback)
{
    // A relative value is invalid by the rules and must be ignored.
    const QString value = environment.value(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return QDir::cleanPath(home + u'/' + fallback);
}

} // namespace

QString XdgConfigHome(const QProcessEnvironment &environment, const QString &home)
{
    return baseFolder(environment, QStringLiteral("XDG_CONFIG_HOME"), home,
                      QStringLiteral(".config"));
}

QString XdgDataHome(const QProcessEnvironment &environment, const QString &home)
{
    return baseFolder(environment, QStringLiteral("XDG_DATA_HOME"), home,
                      QStringLiteral(".local/share"));
}

FileResult MakeUserFolder(const QString &path)
{
    const QString target = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // From the top down, so that each folder is made inside one that exists.
    QString folder;
    const QStringList parts = target.split(u'/', Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        folder += u'/' + part;
        const QByteArray name = QFile::encodeName(folder);
        struct stat info;
        if (::stat(name.constData(), &info) != 0) {
            // EEXIST is accepted because another process may make the folder between the two
            // calls. The second stat then fills info for the check below.
            if (errno != ENOENT || (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) ||
                ::stat(name.constData(), &info) != 0)
                return FileResult::failure(DescribeFileError(folder, errno));
        }
        // stat follows symbolic links, so a link to a folder passes, while a plain file in the
        // path ends the walk with ENOTDIR.
        if (!S_ISDIR(info.st_mode))
            return FileResult::failure(DescribeFileError(folder, ENOTDIR));
    }
    return FileResult::success();
}
