// restore.dat: the reader alone, then the whole restore into accounts, then a restore of what
// the accounts write back.
#include "fuzzenv.h"
#include "fuzzinit.h"

#include "core/catalogue/goodscatalogue.h"
#include "core/recovery/recovery.h"
#include "core/recovery/restorefile.h"
#include "core/stations/accounts.h"

#include <QStringList>

#include <algorithm>
#include <set>

namespace {

// Few stations: each open one runs a clock thread.
constexpr int Stations = 3;

// Built on the first call and kept for the whole run, so the reference stays valid for all
// accounts made from it. Its three goods are the number a file must state to count as the same
// price list.
const GoodsCatalogue &catalogue()
{
    static const GoodsCatalogue goods = [] {
        GoodsCatalogue g;
        g.AddItem(QStringLiteral("Káva"), 25.0);
        g.AddItem(QStringLiteral("Čaj"), 18.5);
        g.AddItem(QStringLiteral("Tisk A4"), 2.0);
        return g;
    }();
    return goods;
}

const QString Damaged = QStringLiteral("Data file restore.dat read error (corrupted)...");

void checkParse(const RestoreFile::Contents &contents)
{
    // Counts that are absent pass here; counts that are present need exactly one number per good,
    // none of them negative.
    const auto countsFit = [&](const std::optional<std::vector<int32_t>> &counts) {
        if (!counts)
            return true;
        if (counts->size() != size_t(contents.goodsCount))
            return false;
        for (const int32_t count : *counts) {
            if (count < 0)
                return false;
        }
        return true;
    };
    FUZZ_CHECK(countsFit(contents.directSaleCounts));
    for (const RestoreFile::Station &station : contents.stations)
        FUZZ_CHECK(countsFit(station.counts));
    // A damaged file may lack some parts, so only an undamaged one must have the sale's number and
    // counts and those of each station.
    if (contents.damaged)
        return;
    FUZZ_CHECK(contents.directSaleNo && contents.directSaleCounts);
    for (const RestoreFile::Station &station : contents.stations)
        FUZZ_CHECK(station.accountNo && station.counts);
}

// What the accounts hold after a restore, as the file keeps it.
struct Snapshot
{
    QString saleNo;
    std::vector<int32_t> saleCounts;
    struct Station
    {
        bool active = false;
        TInstant start;
        QString number;
        std::vector<int32_t> counts;
    };
    std::vector<Station> stations;

    // Copies the state out through the accounts' getters, so that two sets of accounts can be
    // compared by value. Stations are numbered from 1 in the accounts but stored from index 0
    // here.
    explicit Snapshot(const TAccounts &accounts)
        : saleNo(accounts.DirectSaleAccount().AccountNo()),
          saleCounts(accounts.DirectSaleAccount().GoodsCounts())
    {
        for (int k = 1; k <= accounts.StationCount(); ++k) {
            const TStationAccount &station = accounts.Station(k);
            // For a station that is not active the number is stored as an empty string, so
            // whatever AccountNo would return for it plays no part in the comparison. Its start
            // time and counts are still compared.
            stations.push_back({station.Active(), station.StartTime(),
                                station.Active() ? station.AccountNo() : QString(),
                                station.GoodsCounts()});
        }
    }

    bool operator==(const Snapshot &other) const
    {
        if (saleNo != other.saleNo || saleCounts != other.saleCounts ||
            stations.size() != other.stations.size())
            return false;
        for (size_t i = 0; i < stations.size(); ++i) {
            const Station &a = stations[i];
            const Station &b = other.stations[i];
            if (a.active != b.active || a.start != b.start || a.number != b.number ||
                a.counts != b.counts)
                return false;
        }
        return true;
    }
};

// The first record of each station in the grid is the one restored.
void checkRestored(const RestoreFile::Contents &contents, const TAccounts &accounts)
{
    // In a damaged file the number or the counts may be absent; then there is nothing to compare
    // them with.
    if (contents.directSaleNo)
        FUZZ_CHECK(accounts.DirectSaleAccount().AccountNo() == *contents.directSaleNo);
    if (contents.directSaleCounts)
        FUZZ_CHECK(accounts.DirectSaleAccount().GoodsCounts() == *contents.directSaleCounts);
    std::set<int32_t> seen;
    for (const RestoreFile::Station &record : contents.stations) {
        // The order of the tests matters: insert runs only for a position inside the grid, so seen
        // ends up holding just the restored ones. With three stations and records at 1, 1 and 7,
        // the first is checked as Station(2), the second is a duplicate, the third is outside, and
        // seen holds only 1.
        if (record.position < 0 || record.position >= accounts.StationCount() ||
            !seen.insert(record.position).second)
            continue;
        const TStationAccount &station = accounts.Station(record.position + 1);
        FUZZ_CHECK(station.Active());
        FUZZ_CHECK(station.StartTime() == record.start);
        if (record.accountNo)
            FUZZ_CHECK(station.AccountNo() == *record.accountNo);
        // A record without counts must give a station with a zero for each good.
        FUZZ_CHECK(station.GoodsCounts() ==
                   record.counts.value_or(std::vector<int32_t>(size_t(contents.goodsCount), 0)));
    }
    // The reverse check: a station with no record in the file must not have been opened.
    for (int k = 1; k <= accounts.StationCount(); ++k)
        FUZZ_CHECK(accounts.Station(k).Active() == (seen.count(k - 1) > 0));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = Fuzz::Input(data, size);
    // Parsed here apart from the recovery below, to give the checks something to hold the restored
    // accounts against.
    const RestoreFile::Contents contents = RestoreFile::Parse(bytes);
    checkParse(contents);
    // Under four bytes goodsCount is not consulted, and the input goes on to the checks for the
    // same price list.
    const bool sameGoods = size < 4 || contents.goodsCount == catalogue().GoodsCount();

    Fuzz::ClearFolder();
    Fuzz::WriteFile(QStringLiteral("restore.dat"), bytes);
    QStringList reports;
    TAccounts accounts(Stations, catalogue());
    // The callback appends to reports and the recovery works on accounts, so both are declared
    // before it and outlive it.
    TRecovery recovery(
        accounts, [&](const QString &text) { reports << text; },
        Fuzz::Path(QStringLiteral("restore.dat")));
    recovery.RestoreAccounts();

    if (!sameGoods) {
        // Another price list: nothing restored, the file kept as .bad.
        FUZZ_CHECK(reports.size() == 1 && !reports.at(0).startsWith(Damaged));
        FUZZ_CHECK(!accounts.AnyAccountOpen());
        FUZZ_CHECK(Fuzz::ReadFile(QStringLiteral("restore.dat.bad")) == bytes);
        return 0;
    }
    checkRestored(contents, accounts);
    // Built straight after the restore, to be compared with what the recovery itself wrote to
    // restore.dat.
    const QByteArray image = RestoreFile::Build(accounts);
    // A station the grid lacks is not reopened: told, and kept with the rest in the .bad file.
    const bool beyondGrid =
        std::any_of(contents.stations.cbegin(), contents.stations.cend(),
                    [](const RestoreFile::Station &record) { return record.position >= Stations; });
    // In both cases the input's bytes must be kept in the .bad file and restore.dat must hold the
    // restored state instead.
    if (contents.damaged || beyondGrid) {
        FUZZ_CHECK(Fuzz::ReadFile(QStringLiteral("restore.dat.bad")) == bytes);
        FUZZ_CHECK(Fuzz::ReadFile(QStringLiteral("restore.dat")) == image);
    } else {
        FUZZ_CHECK(!Fuzz::Exists(QStringLiteral("restore.dat.bad")));
    }
    // The grid is tested before the damage: a file that has both problems must give a single
    // report, the one about the number of stations. With three stations, position 2 is the last
    // that fits and 3 is already beyond.
    if (beyondGrid)
        FUZZ_CHECK(reports.size() == 1 && reports.at(0).contains(QStringLiteral("počet stanic")));
    else if (contents.damaged)
        FUZZ_CHECK(reports == QStringList{Damaged});
    else
        FUZZ_CHECK(reports.isEmpty());

    // What the restored accounts write is read back whole into the same accounts.
    const RestoreFile::Contents again = RestoreFile::Parse(image);
    FUZZ_CHECK(!again.damaged && again.goodsCount == catalogue().GoodsCount());
    // Written under another name, so the second restore reads only what the accounts produced.
    Fuzz::WriteFile(QStringLiteral("again.dat"), image);
    QStringList reportsAgain;
    TAccounts fresh(Stations, catalogue());
    TRecovery recoveryAgain(
        fresh, [&](const QString &text) { reportsAgain << text; },
        Fuzz::Path(QStringLiteral("again.dat")));
    recoveryAgain.RestoreAccounts();
    FUZZ_CHECK(reportsAgain.isEmpty());
    // Comparing snapshots covers what the getters return, and comparing images covers each byte
    // the accounts would write.
    FUZZ_CHECK(Snapshot(fresh) == Snapshot(accounts));
    FUZZ_CHECK(RestoreFile::Build(fresh) == image);
    return 0;
}
