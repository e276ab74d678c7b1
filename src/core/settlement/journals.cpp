#include "core/settlement/journals.h"

#include "core/settlement/settlementtexts.h"
#include "platform/core/cp1250.h"
#include "platform/core/regionalsettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

const QString Crlf = QStringLiteral("\r\n");

QString timestamp(const std::function<QDateTime()> &now)
{
    const QDateTime at = now ? now() : QDateTime::currentDateTime();
    return FormatShortDate(at.date()) + u' ' + FormatLongTime(at.time());
}

// A field that would split or break its line goes between double quotes, inner quotes doubled;
// every other field is written as it is.
QString csvField(const QString &field)
{
    if (!field.contains(u';') && !field.contains(u'"') && !field.contains(u'\r') &&
        !field.contains(u'\n'))
        return field;
    QString quoted = field;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

// Appends `entry` (built only once the file is open, so that it carries the time of writing) and
// brings the file to the disk. A file this call creates first gets `header`.
FileResult appendEntry(const QString &path, const QByteArray &header,
                       const std::function<QByteArray()> &entry)
{
    const QByteArray name = QFile::encodeName(path);
    // Created or not is decided by the open itself, so that an existing empty file gets no header.
    int fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    const bool created = fd >= 0;
    if (!created && errno == EEXIST)
        fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0)
        return FileResult::failure(DescribeFileError(path, errno));

    auto fail = [&](int error) {
        ::close(fd);
        return FileResult::failure(DescribeFileError(path, error));
    };
    if (created && !header.isEmpty() && !WriteAll(fd, header)) {
        const int error = errno;
        // Without this the next attempt would find the file and never write its header.
        ::close(fd);
        ::unlink(name.constData());
        return FileResult::failure(DescribeFileError(path, error));
    }
    if (!WriteAll(fd, entry()))
        return fail(errno);
    // EINVAL: a pipe or a device in the file's place, which has nothing to sync.
    if (::fsync(fd) != 0 && errno != EINVAL)
        return fail(errno);
    if (::close(fd) != 0)
        return FileResult::failure(DescribeFileError(path, errno));
    if (created)
        return SyncFolderOf(path);
    return FileResult::success();
}

} // namespace

FileResult WriteJournals(const QString &accountNo, const QString &user, TDateTime inetTime,
                         double inetPrice, double goodsPrice, const TSettings &settings,
                         const QString &folder, const std::function<QDateTime()> &now)
{
    const double totalPrice = inetPrice + goodsPrice;
    const QString time = FormatSpan(inetTime);
    const QString inet = MoneyText(inetPrice, settings);
    const QString goods = MoneyText(goodsPrice, settings);
    const QString total = MoneyText(totalPrice, settings);
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);

    FileResult result = appendEntry(dir.filePath(JournalTextFile), {}, [&] {
        const QStringList lines = {
            u'#' + accountNo + QStringLiteral(" [") + timestamp(now) +
                QStringLiteral("] Vystavil: ") + user,
            QStringLiteral("Internet ") + time + QStringLiteral(" => cena: ") + inet,
            QStringLiteral("Cena zboží: ") + goods + QStringLiteral(", celková cena: ") + total,
            QString(62, u'-'),
        };
        return ToCp1250(lines.join(Crlf) + Crlf);
    });
    if (!result)
        return result;

    const QByteArray header = ToCp1250(
        QStringLiteral("účet;čas;uživatel;internet_čas;internet_cena;zboží_cena;cena_celkem") +
        Crlf);
    return appendEntry(dir.filePath(JournalCsvFile), header, [&] {
        const QStringList fields = {
            u'#' + accountNo, timestamp(now), user, time, inet, goods, total};
        QStringList line;
        for (const QString &field : fields)
            line << csvField(field);
        return ToCp1250(line.join(u';') + Crlf);
    });
}
