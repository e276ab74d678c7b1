#include "core/recovery/recovery.h"

#include "core/catalogue/previouspricelist.h"
#include "core/recovery/recoveryevents.h"
#include "core/recovery/settledbills.h"
#include "core/settlement/billrecord.h"
#include "core/stations/accounts.h"
#include "core/stations/stationname.h"
#include "platform/core/datafile.h"

#include <QDir>
#include <QFileInfo>

#include <set>

TRecovery::TRecovery(TAccounts &accounts, Report report, const QString &path, QObject *parent)
    : QObject(parent), m_accounts(accounts), m_report(std::move(report)), m_path(path),
      m_writer(std::make_unique<TRecoveryWriter>(path, [this](const FileResult &result) {
          // Queued to the UI thread; dropped if this object is gone by then.
          m_ui.Post([this, result] { written(result); });
      }))
{
    FTimer.setInterval(Interval);
    connect(&FTimer, &QTimer::timeout, this, &TRecovery::TimerTick);
    FTimer.start();
    m_accounts.setAccountsChanged(
        [this](TGoodsAccount::Change change) { accountsChanged(change); });
}

TRecovery::~TRecovery()
{
    // The callback holds this object, so it is taken back first, in case the accounts live longer.
    m_accounts.setAccountsChanged({});
    // Joined here, before QObject's part goes, so that no outcome is queued to a dead object.
    m_writer.reset();
}

bool TRecovery::FileBusy() const
{
    return TRecoveryWriter::FileBusy(m_path);
}

// When an account ends, the caller waits until the file is written, so that a crash right after
// does not bring the ended account back. Other changes are only handed over, and the UI goes on.
void TRecovery::accountsChanged(TGoodsAccount::Change change)
{
    if (change == TGoodsAccount::Change::Ended)
        SaveAccounts();
    else
        write();
}

// The state is captured here, on the UI thread, and written on the writer's.
void TRecovery::write()
{
    // An unreadable file is left as it is. During a restore, a write would save a half-filled set
    // of accounts, and after the removal it would create the file again.
    if (m_keepUnreadableFile || m_restoring || m_removed)
        return;
    m_writer->Write(RestoreFile::Build(m_accounts));
}

void TRecovery::TimerTick()
{
    write();
}

// When write is held back, this still waits for what was handed over earlier and returns that
// outcome.
FileResult TRecovery::SaveAccounts()
{
    write();
    return WaitForWrites();
}

FileResult TRecovery::WaitForWrites()
{
    return m_writer->Wait();
}

// Tells changes, not each outcome. For the run good, failed, failed, good there is one report, at
// the first failure, and two signals, at that failure and at the recovery. m_failing is set last,
// as both tests need its former value.
void TRecovery::written(const FileResult &result)
{
    // Outcomes still queued when the file was removed no longer matter.
    if (m_removed)
        return;
    if (!result.ok && !m_failing && m_report)
        m_report(result.error);
    if (m_failing != !result.ok)
        Q_EMIT failingChanged(result.ok ? QString() : result.error);
    m_failing = !result.ok;
}

FileResult TRecovery::RemoveFile()
{
    FTimer.stop();
    // Set before the removal is queued, so that no later write can follow it and bring the file
    // back.
    m_removed = true;
    if (m_failing)
        Q_EMIT failingChanged(QString());
    m_writer->Remove();
    const FileResult removed = m_writer->Wait();
    m_removalFailed = !removed.ok;
    return removed;
}

// Does nothing unless the last removal failed, so it can be called without asking first.
FileResult TRecovery::RetryRemoval()
{
    if (!m_removalFailed)
        return FileResult::success();
    return RemoveFile();
}

QString TRecovery::goodsFile() const
{
    return QFileInfo(m_path).dir().filePath(GoodsCatalogue::DefaultFile);
}

QString TRecovery::badFile() const
{
    return QDir::toNativeSeparators(QFileInfo(m_path).absoluteFilePath() + QStringLiteral(".bad"));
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
    Restored restored;
    const QDateTime written = QFileInfo(m_path).lastModified();
    m_restoring = true;
    const DataFileLoad load = DataFile::Load(
        m_path, messages,
        [&](const QByteArray &data) {
            const RestoreFile::Contents contents = RestoreFile::Parse(data);
            // Accounts refer to goods by index: against another price list they would be wrong.
            // A list that only grew by appended items since (a crash after "Nová položka",
            // before this file caught up) keeps every index: its new items count 0.
            const GoodsCatalogue &goods = m_accounts.Goods();
            if (data.size() >= 4 && contents.goodsCount != goods.GoodsCount() &&
                !PreviousPriceList::GrewFrom(contents.goodsCount, goods, goodsFile())) {
                priceListChanged = true;
                return DataFileParse::Damaged;
            }
            restored = restore(contents, written);
            // What was not reopened stays in the kept original.
            if (!restored.beyondGrid.isEmpty() || !restored.settled.isEmpty())
                return DataFileParse::Damaged;
            return contents.damaged ? DataFileParse::Damaged : DataFileParse::Whole;
        },
        [this] { return RestoreFile::Build(m_accounts); });
    m_restoring = false;
    if (load.status == DataFileLoad::Damaged)
        LogFileDamaged(RestoreFile::DefaultFile, QStringLiteral("uloženo jako %1").arg(badFile()));
    LogRestoredAccounts(m_accounts);

    m_keepUnreadableFile = load.status == DataFileLoad::Unreadable;
    if (!m_report)
        return;
    if (priceListChanged) {
        m_report(QStringLiteral("Otevřené účty nelze obnovit, protože se od posledního spuštění "
                                "změnil ceník. Původní data jsou uložena v souboru %1.")
                     .arg(badFile()));
    } else if (!restored.settled.isEmpty() || !restored.beyondGrid.isEmpty()) {
        QStringList lines;
        if (!restored.settled.isEmpty())
            lines << QStringLiteral("Účty %1 už jsou zaúčtovány v souboru %2, proto nebyly "
                                    "znovu otevřeny.")
                         .arg(restored.settled.join(QStringLiteral(", ")), BillsFile);
        if (!restored.beyondGrid.isEmpty())
            lines << QStringLiteral("Účty stanic %1 nelze obnovit, protože počet stanic je "
                                    "nyní %2.")
                         .arg(restored.beyondGrid.join(QStringLiteral(", ")))
                         .arg(m_accounts.StationCount());
        lines << QStringLiteral("Původní data jsou uložena v souboru %1.").arg(badFile());
        m_report(lines.join(u'\n'));
    } else if (load.status == DataFileLoad::Damaged || load.status == DataFileLoad::Unreadable) {
        m_report(load.message);
    }
    if (load.status == DataFileLoad::Damaged && !load.rewritten.ok)
        m_report(load.rewritten.error);
}

TRecovery::Restored TRecovery::restore(const RestoreFile::Contents &contents,
                                       const QDateTime &written)
{
    Restored restored;
    const TDirectSaleAccount &sale = m_accounts.DirectSaleAccount();
    // The accounts that would reopen, and those of them that were paid before the file caught up.
    std::vector<TSettledQuery> queries;
    std::vector<const RestoreFile::Station *> stations;
    std::set<int32_t> seen;
    for (const RestoreFile::Station &record : contents.stations) {
        // A second record for a station is read past. The position is checked before adding 1:
        // INT32_MAX + 1 would overflow.
        if (!seen.insert(record.position).second || record.position < 0)
            continue;
        if (record.position >= m_accounts.StationCount()) {
            restored.beyondGrid << StationName(qint64(record.position) + 1);
            continue;
        }
        stations.push_back(&record);
        queries.push_back(
            {record.accountNo.value_or(QString()), record.position + 1,
             QDateTime::fromMSecsSinceEpoch(record.start.time_since_epoch().count())});
    }
    // Counts of a shorter price list, with the appended items at 0.
    const auto counts = [this](std::vector<int32_t> read) {
        read.resize(size_t(m_accounts.Goods().GoodsCount()), 0);
        return read;
    };
    const std::vector<int32_t> saleCounts =
        counts(contents.directSaleCounts.value_or(sale.GoodsCounts()));
    const bool saleHoldsGoods =
        std::any_of(saleCounts.cbegin(), saleCounts.cend(), [](int32_t n) { return n != 0; });
    // The direct-sale account has no start of its own; the file's last write held it open, so a
    // bill of the same number settled before then is an earlier account's that drew it too.
    if (contents.directSaleNo && saleHoldsGoods)
        queries.push_back({*contents.directSaleNo, TAccounts::DirectSale, written, 1});
    const std::vector<bool> settled =
        SettledInBills(QFileInfo(m_path).dir().filePath(BillsFile), queries);
    auto setAside = [&](size_t query) {
        if (!settled[query])
            return false;
        restored.settled << QStringLiteral("#%1 (%2)")
                                .arg(queries[query].accountNo, BillPlace(queries[query].stationNo));
        return true;
    };

    if (contents.directSaleNo && !(saleHoldsGoods && setAside(queries.size() - 1)))
        m_accounts.DirectSaleAccount().RestoreAccount(*contents.directSaleNo, saleCounts);
    for (size_t i = 0; i < stations.size(); ++i) {
        if (setAside(i))
            continue;
        const RestoreFile::Station &record = *stations[i];
        TStationAccount &station = m_accounts.Station(record.position + 1);
        station.StartSessionAt(record.start);
        station.RestoreAccount(record.accountNo.value_or(station.AccountNo()),
                               counts(record.counts.value_or(station.GoodsCounts())));
    }
    return restored;
}
