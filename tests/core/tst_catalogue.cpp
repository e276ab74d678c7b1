/*
 * Exercises GoodsCatalogue through real files in a temporary folder: the bytes it saves, what it
 * recovers from damaged input, the separate rates file, and indexes in memory. record() and
 * header() build file contents piece by piece, so the format is checked without relying on
 * SaveGoods(). The file tests save or write a file, load it and compare status, names and rates.
 * They share one path in one folder, so cleanup() has to clear it between them.
 */
#include "core/catalogue/goodscatalogue.h"
#include "core/settings/settings.h"
#include "platform/core/binarystream.h"
#include "testsupport.h"

#include <QTemporaryDir>
#include <QtTest>

#include <stdexcept>

namespace {

// Builds one item as stored: a length byte, a name field of 25 bytes padded with zeros, then the
// price. `name` must already be in the file's encoding. A `lengthByte` of 0 or more replaces the
// real length, which lets a row claim 26 or 255 for a name of one character.
QByteArray record(const QByteArray &name, double price, int lengthByte = -1)
{
    BinaryWriter out;
    out.putUInt8(uint8_t(lengthByte < 0 ? name.size() : lengthByte));
    // The last argument cuts a longer name, so the field is 25 bytes whatever comes in.
    out.putBytes(name.leftJustified(25, '\0', true));
    out.putDouble(price);
    return out.data();
}

// The count is independent of the records a test appends, which is how the mismatches in
// loading_data() are made.
QByteArray header(uint32_t count)
{
    BinaryWriter out;
    out.putUInt32(count);
    return out.data();
}

} // namespace

class TestCatalogue : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString file() const { return m_dir.filePath(QStringLiteral("zbozi.dat")); }

private Q_SLOTS:
    // Qt Test runs this after each test function and each data row, also after a failed one.
    // Without it a .bad copy or a rates file would still be there for the next row.
    void cleanup()
    {
        QFile::remove(file());
        QFile::remove(file() + QStringLiteral(".bad"));
        QFile::remove(GoodsCatalogue::RatesPath(file()));
        QFile::remove(GoodsCatalogue::RatesPath(file()) + QStringLiteral(".bad"));
    }

    void fileFormat()
    {
        GoodsCatalogue goods;
        goods.AddItem(QStringLiteral("Káva"), 25.5);
        goods.AddItem(QStringLiteral("Dlouhý název zboží, který se nevejde"), -1.0);
        QVERIFY(goods.SaveGoods(file()).ok);

        // Names take one byte per character, so á is E1. The second name is cut to its first 25
        // characters, which fill the field with no padding.
        const QByteArray expected = header(2) + record("K\xE1va", 25.5) +
                                    record("Dlouh\xFD n\xE1zev zbo\x9E\xED, kter\xFD", -1.0);
        QCOMPARE(ReadBytes(file()), expected);
        // No item has a rate of its own: no rates file beside it.
        QVERIFY(!QFileInfo::exists(GoodsCatalogue::RatesPath(file())));

        GoodsCatalogue loaded;
        QCOMPARE(loaded.LoadGoods(file()).status, GoodsLoadResult::Loaded);
        QCOMPARE(loaded.GoodsCount(), 2);
        QCOMPARE(loaded.ItemName(0), QStringLiteral("Káva"));
        QCOMPARE(loaded.ItemName(1), QStringLiteral("Dlouhý název zboží, který"));
        QCOMPARE(loaded.ItemPrice(1), -1.0);
    }

    void loading_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("names");
        const QByteArray cola = record("Cola", 30), chips = record("Chips", 20);
        QTest::newRow("empty count") << header(0) << int(GoodsLoadResult::Loaded) << QStringList{};
        // Bytes after the counted records are ignored and are not damage.
        QTest::newRow("bytes after the records")
            << header(1) + cola + "junk" << int(GoodsLoadResult::Loaded) << QStringList{"Cola"};
        QTest::newRow("count 3, two records")
            << header(3) + cola + chips << int(GoodsLoadResult::Damaged)
            << QStringList{"Cola", "Chips"};
        // Loading has to end with the data, not with the count, and still keep the one whole
        // record.
        QTest::newRow("huge count")
            << header(0xFFFFFFFF) + cola << int(GoodsLoadResult::Damaged) << QStringList{"Cola"};
        // Two of the four count bytes. The explicit size is needed because the literal contains a
        // zero byte.
        QTest::newRow("short header")
            << QByteArray("\x01\x00", 2) << int(GoodsLoadResult::Damaged) << QStringList{};
        // The record keeps its fixed size: its name is the whole field and reading goes on.
        const QString wholeField = QStringLiteral("x").leftJustified(25, QChar(0));
        // 26 is one more than the field holds. The expected name is x with its 24 padding zeros,
        // and Chips after it shows that the reader still steps on by whole records.
        QTest::newRow("length byte 26 between records")
            << header(3) + cola + record("x", 1, 26) + chips << int(GoodsLoadResult::Damaged)
            << QStringList{"Cola", wholeField, "Chips"};
        QTest::newRow("length byte 255, last record")
            << header(2) + cola + record("x", 1, 255) << int(GoodsLoadResult::Damaged)
            << QStringList{"Cola", wholeField};
    }
    void loading()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, names);
        QVERIFY(WriteBytes(file(), bytes));

        GoodsCatalogue goods;
        const GoodsLoadResult result = goods.LoadGoods(file());
        QTEST(int(result.status), "status");
        QStringList loaded;
        for (int i = 0; i < goods.GoodsCount(); ++i)
            loaded << goods.ItemName(i);
        QCOMPARE(loaded, names);

        if (result.status == GoodsLoadResult::Damaged) {
            QCOMPARE(result.message,
                     QStringLiteral("Data file zbozi.dat read error (corrupted)..."));
            // The damaged original is kept and what was read in full is on disk at once.
            QVERIFY(result.rewritten.ok);
            QCOMPARE(ReadBytes(file() + QStringLiteral(".bad")), bytes);
            // The rewritten file has to load cleanly by itself, so its count must match the
            // records kept: 0xFFFFFFFF becomes 1 for the lone Cola.
            GoodsCatalogue reread;
            QCOMPARE(reread.LoadGoods(file()).status, GoodsLoadResult::Loaded);
            QCOMPARE(reread.GoodsCount(), names.size());
        }
    }

    // The rates live beside zbozi.dat, which stays as it was, and follow their items.
    void ratesFollowTheirItems()
    {
        GoodsCatalogue goods;
        goods.AddItem(QStringLiteral("Pivo"), 45, 21.0);
        goods.AddItem(QStringLiteral("Espresso"), 49, 12.0);
        goods.AddItem(QStringLiteral("Voda"), 20);
        // No rate is given, so Espresso keeps its 12 while the price changes.
        goods.PutItem(1, QStringLiteral("Espresso"), 52);
        // Espresso moves to 0 and Voda to 1, and their rates have to move with them.
        goods.DeleteItem(0);
        goods.AddItem(QStringLiteral("Kola s sebou"), 35, 21.0);
        // A rate of 0 is a rate of its own and must not be read back as none.
        goods.PutItem(1, QStringLiteral("Voda"), 20, 0.0);
        QVERIFY(goods.SaveGoods(file()).ok);
        QCOMPARE(ReadBytes(file()), header(3) + record("Espresso", 52) + record("Voda", 20) +
                                        record("Kola s sebou", 35));

        GoodsCatalogue loaded;
        QCOMPARE(loaded.LoadGoods(file()).status, GoodsLoadResult::Loaded);
        QCOMPARE(loaded.ItemRate(0), std::optional<double>(12.0));
        QCOMPARE(loaded.ItemRate(1), std::optional<double>(0.0));
        QCOMPARE(loaded.ItemRate(2), std::optional<double>(21.0));
        // Without a rate of its own an item is at the settings' first rate.
        TSettings settings;
        settings.DphSazby = {12.0, 21.0};
        GoodsCatalogue plain;
        plain.AddItem(QStringLiteral("Čaj"), 30);
        QCOMPARE(plain.ItemRate(0, settings), 12.0);
    }

    // A rates file for another list, or cut short, is damage: reported, the original kept, the
    // rates of the items it knows kept, the others take the first rate.
    void damagedRatesAreReported()
    {
        GoodsCatalogue goods;
        goods.AddItem(QStringLiteral("Pivo"), 45, 21.0);
        goods.AddItem(QStringLiteral("Espresso"), 49, 12.0);
        QVERIFY(goods.SaveGoods(file()).ok);
        const QString rates = GoodsCatalogue::RatesPath(file());
        const QByteArray whole = ReadBytes(rates);
        // The missing two bytes spoil only the second item's rate; the first, 21, is still whole.
        QVERIFY(WriteBytes(rates, whole.chopped(2)));

        GoodsCatalogue loaded;
        const GoodsLoadResult result = loaded.LoadGoods(file());
        QCOMPARE(result.status, GoodsLoadResult::Damaged);
        QCOMPARE(result.message,
                 QStringLiteral("Data file zbozi_dph.dat read error (corrupted)..."));
        QCOMPARE(ReadBytes(rates + QStringLiteral(".bad")), whole.chopped(2));
        QCOMPARE(loaded.GoodsCount(), 2);
        QCOMPARE(loaded.ItemRate(0), std::optional<double>(21.0));
        QCOMPARE(loaded.ItemRate(1), std::nullopt);
        // The load above has already put a valid rates file in place, so this one finds no damage.
        GoodsCatalogue reread;
        QCOMPARE(reread.LoadGoods(file()).status, GoodsLoadResult::Loaded);
    }

    // A missing file means an empty list, not an error, and loading alone does not create it.
    void missingFileIsEmpty()
    {
        GoodsCatalogue goods;
        QCOMPARE(goods.LoadGoods(file()).status, GoodsLoadResult::Loaded);
        QCOMPARE(goods.GoodsCount(), 0);
        QVERIFY(!QFile::exists(file()));
    }

    void unreadableFileIsNeverReplaced()
    {
        // A folder of that name exists but cannot be read as a file, even by root, whom file
        // permissions would not stop.
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("zbozi.dat")));
        GoodsCatalogue goods;
        const GoodsLoadResult result = goods.LoadGoods(file());
        QCOMPARE(result.status, GoodsLoadResult::Unreadable);
        QVERIFY(result.message.contains(QStringLiteral("zbozi.dat")));
        goods.AddItem(QStringLiteral("Cola"), 30);
        QVERIFY(!goods.SaveGoods(file()).ok);
        QVERIFY(QFileInfo(file()).isDir());
        // cleanup() uses QFile::remove(), which does not delete folders, so the test takes its own
        // away.
        QVERIFY(QDir(m_dir.path()).rmdir(QStringLiteral("zbozi.dat")));
    }

    void indexes()
    {
        GoodsCatalogue goods;
        for (const char *name : {"A", "B", "C", "D"})
            goods.AddItem(QString::fromLatin1(name), 1);
        // Leaves A, C, D: the later items move down by one.
        goods.DeleteItem(1);
        QCOMPARE(goods.ItemName(1), QStringLiteral("C"));
        QCOMPARE(goods.ItemName(2), QStringLiteral("D"));
        goods.PutItem(2, QStringLiteral("E"), 5);
        QCOMPARE(goods.ItemPrice(2), 5.0);

        // Three items are left, so 3 is the first index past the end. The checks after these calls
        // show that the refused ones leave the count and the first item as they were.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, goods.DeleteItem(3));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, goods.PutItem(-1, QStringLiteral("X"), 1));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, goods.ItemName(3));
        QCOMPARE(goods.GoodsCount(), 3);
        QCOMPARE(goods.ItemName(0), QStringLiteral("A"));
    }
};

QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
