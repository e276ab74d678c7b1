// Loads and saves a price list of 10,000 entries and prints the time per entry.
#include "core/catalogue/goodscatalogue.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

// Builds a price list in memory, then in each round saves it to a temporary file and loads that
// file into an empty catalogue, timing the two steps separately. A failed save or a load with the
// wrong entry count ends the run with exit code 1 and no figures.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    constexpr int Entries = 10000;
    constexpr int Rounds = 20;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zbozi.dat"));

    GoodsCatalogue goods;
    for (int i = 0; i < Entries; ++i)
        goods.AddItem(QStringLiteral("Zboží číslo %1").arg(i), 10.0 + i * 0.5);

    QElapsedTimer timer;
    qint64 saveNs = 0, loadNs = 0;
    for (int round = 0; round < Rounds; ++round) {
        timer.start();
        if (!goods.SaveGoods(path).ok)
            return 1;
        saveNs += timer.nsecsElapsed();

        GoodsCatalogue loaded;
        timer.start();
        if (loaded.LoadGoods(path).status != GoodsLoadResult::Loaded ||
            loaded.GoodsCount() != Entries)
            return 1;
        loadNs += timer.nsecsElapsed();
    }
    // 20 rounds of 10,000 entries make 200,000, so 200 ms in total prints as 1000.0 ns/entry.
    const double perEntry = double(Rounds) * Entries;
    std::printf("catalogue: %d entries, save %.1f ns/entry (incl. sync), load %.1f ns/entry\n",
                Entries, double(saveNs) / perEntry, double(loadNs) / perEntry);
    return 0;
}
