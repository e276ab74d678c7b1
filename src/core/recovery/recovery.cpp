#include "core/recovery/recovery.h"

#include "core/stations/accounts.h"
#include "platform/core/datafile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>

TRecovery::TRecovery(TAccounts &accounts, Report report, const QString &path, QObject *parent)
    : QObject(parent), m_accounts(accounts), m_report(std::move(report)), m_path(path)
{
    FTimer.setInterval(Interval);
    connect(&FTimer, &QTimer::timeout, this, &TRecovery::TimerTick);
    FTimer.start();
}

bool TRecovery::FileBusy() const
{
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool busy = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd); // also drops the lock taken here
    return busy;
}

void TRecovery::TimerTick()
{
    if (m_keepUnreadableFile || FileBusy())
        return;
    if (!m_written.isNull() && RestoreFile::Build(m_accounts) == m_written &&
        stamp() == m_writtenStamp)
        return;
    const FileResult saved = SaveAccounts();
    if (!saved.ok && !m_failing && m_report)
        m_report(saved.error);
    m_failing = !saved.ok;
}

FileResult TRecovery::SaveAccounts()
{
    const QByteArray state = RestoreFile::Build(m_accounts);
    const FileResult saved = WriteFileAtomically(m_path, state);
    m_written = saved.ok ? state : QByteArray();
    m_writtenStamp = saved.ok ? stamp() : FileStamp();
    return saved;
}

TRecovery::FileStamp TRecovery::stamp() const
{
    struct stat status;
    if (::stat(QFile::encodeName(m_path).constData(), &status) != 0)
        return {};
    return {quint64(status.st_ino), qint64(status.st_size),
            qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec};
}

void TRecovery::RemoveFile()
{
    FTimer.stop();
    if (QFile::remove(m_path))
        SyncFolderOf(m_path);
}

void TRecovery::RestoreAccounts()
{
    if (FileBusy())
        return;
    static const DataFile::Messages messages = {
        QStringLiteral("Data file %1 read error (corrupted)..."),
        QStringLiteral("Soubor %1 nelze přečíst: %2\nOtevřené účty nebyly obnoveny a soubor "
                       "nebude přepsán."),
        {},
    };
    bool priceListChanged = false;
    const DataFileLoad load = DataFile::Load(
        m_path, messages,
        [&](const QByteArray &data) {
            const RestoreFile::Contents contents = RestoreFile::Parse(data);
            // Accounts refer to goods by index: against another price list they would be wrong.
            if (data.size() >= 4 && contents.goodsCount != m_accounts.Goods().GoodsCount()) {
                priceListChanged = true;
                return DataFileParse::Damaged;
            }
            restore(contents);
            return contents.damaged ? DataFileParse::Damaged : DataFileParse::Whole;
        },
        [this] { return RestoreFile::Build(m_accounts); });

    m_keepUnreadableFile = load.status == DataFileLoad::Unreadable;
    if (!m_report)
        return;
    if (priceListChanged)
        m_report(QStringLiteral("Otevřené účty nelze obnovit, protože se od posledního spuštění "
                                "změnil ceník. Původní data jsou uložena v souboru %1.")
                     .arg(QDir::toNativeSeparators(QFileInfo(m_path).absoluteFilePath() +
                                                   QStringLiteral(".bad"))));
    else if (load.status == DataFileLoad::Damaged || load.status == DataFileLoad::Unreadable)
        m_report(load.message);
    if (load.status == DataFileLoad::Damaged && !load.rewritten.ok)
        m_report(load.rewritten.error);
}

void TRecovery::restore(const RestoreFile::Contents &contents)
{
    TDirectSaleAccount &sale = m_accounts.DirectSaleAccount();
    if (contents.directSaleNo)
        sale.RestoreAccount(*contents.directSaleNo,
                            contents.directSaleCounts.value_or(sale.GoodsCounts()));

    std::set<int32_t> restored;
    for (const RestoreFile::Station &record : contents.stations) {
        // A record for a station the grid no longer has, or a second one for a station, is
        // read past. The position is checked before adding 1: INT32_MAX + 1 would overflow.
        if (record.position < 0 || record.position >= m_accounts.StationCount() ||
            !restored.insert(record.position).second)
            continue;
        TStationAccount &station = m_accounts.Station(record.position + 1);
        station.StartSessionAt(record.start);
        station.RestoreAccount(record.accountNo.value_or(station.AccountNo()),
                               record.counts.value_or(station.GoodsCounts()));
    }
}
