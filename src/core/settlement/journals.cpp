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
#include <sys/stat.h>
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

// Appends `entry` (built only once the file is open, so that a first attempt carries the time of
// writing) and brings the file to the disk. A file this call creates first gets `header`. A
// failure leaves the file as it was: the created file is removed, a partial entry cut off.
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
        // Without this the next attempt would find the file and never write its header.
        if (created)
            ::unlink(name.constData());
        ::close(fd);
        return FileResult::failure(DescribeFileError(path, error));
    };
    if (created && !header.isEmpty() && !WriteAll(fd, header))
        return fail(errno);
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

} // namespace

TJournalEntry::TJournalEntry(const QString &accountNo, const QString &user, TDateTime inetTime,
                             double inetPrice, double goodsPrice, const TSettings &settings,
                             const QString &folder, std::function<QDateTime()> now)
    : m_accountNo(accountNo), m_user(user), m_inetTime(inetTime), m_inetPrice(inetPrice),
      m_goodsPrice(goodsPrice), m_settings(settings),
      m_folder(folder.isEmpty() ? QStringLiteral(".") : folder), m_now(std::move(now))
{}

const QString &TJournalEntry::stamp()
{
    if (m_stamp.isEmpty())
        m_stamp = timestamp(m_now);
    return m_stamp;
}

FileResult TJournalEntry::Write()
{
    const double totalPrice = m_inetPrice + m_goodsPrice;
    const QString time = FormatSpan(m_inetTime);
    const QString inet = MoneyText(m_inetPrice, m_settings);
    const QString goods = MoneyText(m_goodsPrice, m_settings);
    const QString total = MoneyText(totalPrice, m_settings);

    if (!m_textWritten) {
        const FileResult result = appendEntry(m_folder.filePath(JournalTextFile), {}, [&] {
            const QStringList lines = {
                u'#' + m_accountNo + QStringLiteral(" [") + stamp() +
                    QStringLiteral("] Vystavil: ") + m_user,
                QStringLiteral("Internet ") + time + QStringLiteral(" => cena: ") + inet,
                QStringLiteral("Cena zboží: ") + goods + QStringLiteral(", celková cena: ") + total,
                QString(62, u'-'),
            };
            return ToCp1250(lines.join(Crlf) + Crlf);
        });
        if (!result)
            return result;
        m_textWritten = true;
    }
    if (!m_csvWritten) {
        const QByteArray header = ToCp1250(
            QStringLiteral("účet;čas;uživatel;internet_čas;internet_cena;zboží_cena;cena_celkem") +
            Crlf);
        const FileResult result = appendEntry(m_folder.filePath(JournalCsvFile), header, [&] {
            const QStringList fields = {
                u'#' + m_accountNo, stamp(), m_user, time, inet, goods, total};
            QStringList line;
            for (const QString &field : fields)
                line << csvField(field);
            return ToCp1250(line.join(u';') + Crlf);
        });
        if (!result)
            return result;
        m_csvWritten = true;
    }
    return FileResult::success();
}

FileResult WriteJournals(const QString &accountNo, const QString &user, TDateTime inetTime,
                         double inetPrice, double goodsPrice, const TSettings &settings,
                         const QString &folder, const std::function<QDateTime()> &now)
{
    return TJournalEntry(accountNo, user, inetTime, inetPrice, goodsPrice, settings, folder, now)
        .Write();
}
