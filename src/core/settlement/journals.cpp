#include "core/settlement/journals.h"

#include "core/settlement/settlementtexts.h"
#include "platform/core/cp1250.h"
#include "platform/core/regionalsettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString Crlf = QStringLiteral("\r\n");

// Appends `entry` (built only once the file is open, so that a first attempt carries the time of
// writing) and brings the file to the disk. A file this call creates first gets `header`. A
// failure leaves the file as it was: the created file is removed, a partial entry cut off.
FileResult appendEntry(const QString &path, const QByteArray &header,
                       const std::function<QByteArray()> &entry)
{
    const QByteArray name = QFile::encodeName(path);
    // Created or not is decided by the open itself, so that an existing empty file gets no header.
    // A link planted in the journal's place is not followed: the sales would go to its target.
    int fd = ::open(name.constData(),
                    O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    const bool created = fd >= 0;
    if (!created && errno == EEXIST)
        fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno == ELOOP)
        return FileResult::failure(DescribeFileError(
            path, QStringLiteral("it is a symbolic link, which the journals do not follow")));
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
                             const QString &folder, std::function<QDateTime()> now,
                             std::optional<TBillRecord> bill)
    : m_accountNo(accountNo), m_user(user), m_inetTime(inetTime), m_inetPrice(inetPrice),
      m_goodsPrice(goodsPrice), m_settings(settings),
      m_folder(folder.isEmpty() ? QStringLiteral(".") : folder), m_now(std::move(now)),
      m_bill(std::move(bill))
{
    m_journals.push_back({JournalTextFile, {}, [this] { return textEntry(); }});
    m_journals.push_back({JournalCsvFile,
                          ToCp1250(QStringLiteral("účet;čas;uživatel;internet_čas;internet_cena;"
                                                  "zboží_cena;cena_celkem") +
                                   Crlf),
                          [this] { return csvEntry(); }});
    if (m_bill)
        m_journals.push_back(
            {BillsFile, BillsHeader(), [this] { return BillLine(*m_bill, when()); }});
}

// The first attempt fixes the time that every journal records.
const QDateTime &TJournalEntry::when()
{
    if (!m_when.isValid())
        m_when = m_now ? m_now() : QDateTime::currentDateTime();
    return m_when;
}

QString TJournalEntry::stamp()
{
    return FormatShortDate(when().date()) + u' ' + FormatLongTime(when().time());
}

QByteArray TJournalEntry::textEntry()
{
    const QStringList lines = {
        u'#' + m_accountNo + QStringLiteral(" [") + stamp() + QStringLiteral("] Vystavil: ") +
            m_user,
        QStringLiteral("Internet ") + FormatSpan(m_inetTime) + QStringLiteral(" => cena: ") +
            MoneyText(m_inetPrice, m_settings),
        QStringLiteral("Cena zboží: ") + MoneyText(m_goodsPrice, m_settings) +
            QStringLiteral(", celková cena: ") + MoneyText(m_inetPrice + m_goodsPrice, m_settings),
        QString(62, u'-'),
    };
    return ToCp1250(lines.join(Crlf) + Crlf);
}

QByteArray TJournalEntry::csvEntry()
{
    const QStringList line = {CsvField(u'#' + m_accountNo),
                              CsvField(stamp()),
                              CsvTextField(m_user),
                              CsvField(FormatSpan(m_inetTime)),
                              CsvField(MoneyText(m_inetPrice, m_settings)),
                              CsvField(MoneyText(m_goodsPrice, m_settings)),
                              CsvField(MoneyText(m_inetPrice + m_goodsPrice, m_settings))};
    return ToCp1250(line.join(u';') + Crlf);
}

FileResult TJournalEntry::Write()
{
    for (Journal &journal : m_journals) {
        if (journal.written)
            continue;
        const FileResult result =
            appendEntry(m_folder.filePath(journal.file), journal.header, journal.entry);
        if (!result)
            return result;
        journal.written = true;
    }
    return FileResult::success();
}

bool TJournalEntry::Written() const
{
    return std::all_of(m_journals.begin(), m_journals.end(),
                       [](const Journal &journal) { return journal.written; });
}

bool TJournalEntry::AnyWritten() const
{
    return std::any_of(m_journals.begin(), m_journals.end(),
                       [](const Journal &journal) { return journal.written; });
}

FileResult WriteJournals(const QString &accountNo, const QString &user, TDateTime inetTime,
                         double inetPrice, double goodsPrice, const TSettings &settings,
                         const QString &folder, const std::function<QDateTime()> &now)
{
    return TJournalEntry(accountNo, user, inetTime, inetPrice, goodsPrice, settings, folder, now)
        .Write();
}
