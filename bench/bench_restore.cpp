#include "core/recovery/recovery.h"
#include "core/recovery/restorefile.h"
#include "core/stations/accounts.h"
#include "platform/core/fileio.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Median of `runs` timings of `body`, in microseconds.
template <typename F>
double medianMicroseconds(int runs, F &&body)
{
    std::vector<qint64> times;
    times.reserve(size_t(runs));
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        body();
        times.push_back(timer.nsecsElapsed());
    }
    std::sort(times.begin(), times.end());
    return double(times[times.size() / 2]) / 1000.0;
}

QByteArray ReadBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// restore.dat for 64 open stations with 100 goods each: the image built in memory, the whole
// atomic replacement (write, sync, rename, folder sync), what a change of an account costs the
// interface thread (the state captured and handed to the writer thread), and how long the change
// takes to reach the disk.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    constexpr int Stations = 64;
    constexpr int Goods = 100;

    GoodsCatalogue goods;
    for (int i = 0; i < Goods; ++i)
        goods.AddItem(QStringLiteral("Zboží %1").arg(i), 10 + i);
    TAccounts accounts(Stations, goods);
    for (int k = 1; k <= Stations; ++k) {
        TStationAccount &station = accounts.Station(k);
        station.StartSession();
        std::vector<int32_t> counts(Goods);
        for (int i = 0; i < Goods; ++i)
            counts[size_t(i)] = (i + k) % 5;
        station.SetGoodsCounts(counts);
    }
    for (int i = 0; i < Goods; i += 3)
        accounts.DirectSaleAccount().AddGoods(i);

    qsizetype size = 0;
    for (int i = 0; i < 200; ++i)
        size += RestoreFile::Build(accounts).size();
    const double build =
        medianMicroseconds(2001, [&] { size += RestoreFile::Build(accounts).size(); });

    QTemporaryDir folder;
    const QString path = folder.filePath(RestoreFile::DefaultFile);
    bool written = true;
    const double write = medianMicroseconds(51, [&] {
        written = WriteFileAtomically(path, RestoreFile::Build(accounts)).ok && written;
    });

    // Every change as a cashier makes it, with the writer thread busy writing the ones before.
    std::vector<qint64> perChange;
    std::vector<qint64> toDisk;
    {
        TRecovery keeper(accounts, {}, path);
        keeper.WaitForWrites();
        for (int i = 0; i < 2000; ++i) {
            QElapsedTimer timer;
            timer.start();
            accounts.Station(1 + i % Stations).AddGoods(i % Goods);
            perChange.push_back(timer.nsecsElapsed());
            // Now and then a change waited for until it is on the disk.
            if (i % 40 == 0) {
                written = keeper.WaitForWrites().ok && written;
                toDisk.push_back(timer.nsecsElapsed());
            }
        }
        written = keeper.WaitForWrites().ok && written;
        written = ReadBytes(path) == RestoreFile::Build(accounts) && written;
    }
    std::sort(perChange.begin(), perChange.end());
    std::sort(toDisk.begin(), toDisk.end());

    std::printf("restore.dat, %d open stations x %d goods (%lld bytes):\n", Stations, Goods,
                static_cast<long long>(RestoreFile::Build(accounts).size()));
    std::printf("  built in memory:  %8.1f us (median of 2001; target under 50 us)\n", build);
    std::printf("  atomic write:     %8.1f us (median of 51, build included)%s\n", write,
                written ? "" : "  WRITE FAILED");
    std::printf("  a change, interface thread: median %.1f us, 99th percentile %.1f us, longest "
                "%.1f us of 2000 (target under 1000 us)\n",
                double(perChange[perChange.size() / 2]) / 1000.0,
                double(perChange[perChange.size() * 99 / 100]) / 1000.0,
                double(perChange.back()) / 1000.0);
    std::printf("  a change on the disk:       median %.1f ms, longest %.1f ms of %zu (target "
                "under 500 ms)%s\n",
                double(toDisk[toDisk.size() / 2]) / 1e6, double(toDisk.back()) / 1e6, toDisk.size(),
                written ? "" : "  WRITE FAILED");
    return written && size > 0 ? 0 : 1;
}
