/*
 * Checks the goods accounts of the stations and of direct sale, and TAccounts, which holds them
 * together with the selection. Counts are vectors whose index is the item's place in the
 * catalogue, and totals, units and hints are worked out from them. A station has counts only
 * between the start and the end of a session, while the direct-sale account can take goods from
 * the moment it exists. The clock tests wait for results with QTRY_VERIFY, as running clocks
 * deliver them over time.
 */
#include "core/stations/accounts.h"
#include "testsupport.h"

#include <QtTest>

#include <stdexcept>

namespace {

// The free item in the middle keeps units and money apart: it adds to the counts and the hint but
// nothing to the total.
GoodsCatalogue Goods()
{
    GoodsCatalogue goods;
    goods.AddItem(QStringLiteral("Pivo"), 25);
    goods.AddItem(QStringLiteral("Voda"), 0);
    goods.AddItem(QStringLiteral("Chips"), 10);
    return goods;
}

bool IsAccountNo(const QString &number)
{
    static const QRegularExpression digits(QStringLiteral("^\\d{10}$"));
    return digits.match(number).hasMatch();
}

} // namespace

class TestAccounts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void summaryListsPositiveCounts_data()
    {
        QTest::addColumn<std::vector<int32_t>>("counts");
        QTest::addColumn<QString>("summary");
        QTest::newRow("none") << std::vector<int32_t>{0, 0, 0} << QString();
        QTest::newRow("two lines") << std::vector<int32_t>{3, 0, 1} << "3x Pivo\r\n1x Chips";
        QTest::newRow("negative left out") << std::vector<int32_t>{-2, 1, 0} << "1x Voda";
        // The fourth count has no item in a catalogue of three, so it is left out instead of being
        // looked up.
        QTest::newRow("index gone from the catalogue")
            << std::vector<int32_t>{0, 0, 1, 4} << "1x Chips";
    }
    void summaryListsPositiveCounts()
    {
        QFETCH(std::vector<int32_t>, counts);
        QFETCH(QString, summary);
        QCOMPARE(GoodsSummary(counts, Goods()), summary);
    }

    void stationOpensAddsAndCloses()
    {
        const GoodsCatalogue goods = Goods();
        TStationAccount station(5, goods);
        int changes = 0;
        station.setChanged([&] { ++changes; });
        // Before a session there are no counts at all, so even index 0 is out of range.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, station.AddGoods(0));

        station.StartSession();
        QVERIFY(station.Active());
        QVERIFY(IsAccountNo(station.AccountNo()));
        QCOMPARE(station.GoodsCounts(), std::vector<int32_t>(3, 0));
        QCOMPARE(station.Hint(), QString());
        QVERIFY(changes > 0);

        station.AddGoods(0);
        station.AddGoods(0);
        station.AddGoods(2);
        // The failed call must change nothing; the counts compared next are those of the three
        // good calls, worth 2 × 25 + 10 = 60.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, station.AddGoods(3));
        QCOMPARE(station.GoodsCounts(), (std::vector<int32_t>{2, 0, 1}));
        QCOMPARE(station.GoodsTotal(), 60.0);
        QCOMPARE(station.Units(), 3);
        QCOMPARE(station.Hint(), QStringLiteral("2x Pivo\r\n1x Chips"));

        const QString number = station.AccountNo();
        station.FreezeClock();
        station.EndSession();
        QVERIFY(!station.Active());
        QVERIFY(station.GoodsCounts().empty());
        QCOMPARE(station.Hint(), QString());
        // The closed session's number and total stay until the next start.
        QCOMPARE(station.AccountNo(), number);
        QCOMPARE(station.GoodsTotal(), 60.0);

        station.StartSession();
        QCOMPARE(station.GoodsCounts(), std::vector<int32_t>(3, 0));
        QCOMPARE(station.GoodsTotal(), 0.0);
    }

    void restoredStationKeepsItsStartAndNumber()
    {
        const GoodsCatalogue goods = Goods();
        TStationAccount station(12, goods);
        const TInstant twoHoursAgo = InstantNow() - std::chrono::hours(2);
        station.StartSessionAt(twoHoursAgo);
        // The saved number and counts are put in after the start. A start gives a session zero
        // counts, as the test above shows for StartSession, so restoring first would risk losing
        // them.
        station.RestoreAccount(QStringLiteral("2612140042"), {1, 3, 0});
        QCOMPARE(UtcOf(station.StartTime()), UtcOf(twoHoursAgo));
        QCOMPARE(station.AccountNo(), QStringLiteral("2612140042"));
        QCOMPARE(station.GoodsTotal(), 25.0);
        QCOMPARE(station.Hint(), QStringLiteral("1x Pivo\r\n3x Voda"));
        // Elapsed time is a fraction of a day: two hours are 2/24, and 1/(24 × 60) allows one
        // minute less. The check is retried because the clock may bring the value up to date only
        // some time after the start.
        QTRY_VERIFY(station.Elapsed() > 2.0 / 24 - 1.0 / (24 * 60));
        // Read only after the wait above, when the elapsed time is known to be about two hours;
        // the expected price is 15 + 120 = 135.
        QCOMPARE(station.InetPrice(), 15.0 + 8 * 15.0);
    }

    void directSaleGrowsWithTheCatalogueAndClears()
    {
        GoodsCatalogue goods = Goods();
        TDirectSaleAccount sale(goods);
        const QString first = sale.AccountNo();
        QVERIFY(IsAccountNo(first));
        QCOMPARE(sale.GoodsCounts().size(), size_t(3));
        QVERIFY(!sale.HasPopup());

        // The item is added after the account was made, and index 3 must work all the same. The
        // account follows the live catalogue and lengthens its counts, keeping the old places.
        goods.AddItem(QStringLiteral("Káva"), 30);
        sale.AddGoods(3);
        sale.AddGoods(0);
        sale.AddGoods(0);
        QCOMPARE(sale.GoodsCounts(), (std::vector<int32_t>{2, 0, 0, 1}));
        QCOMPARE(sale.GoodsTotal(), 80.0);
        QCOMPARE(sale.Units(), 3);
        QVERIFY(sale.HasPopup());
        QVERIFY(sale.Open());
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, sale.AddGoods(4));
        QCOMPARE(sale.GoodsCounts(), (std::vector<int32_t>{2, 0, 0, 1}));

        // Clearing sets the counts to zero but keeps one for each item, whereas ending a station's
        // session leaves its vector empty.
        sale.Clear();
        QCOMPARE(sale.GoodsCounts(), std::vector<int32_t>(4, 0));
        QCOMPARE(sale.GoodsTotal(), 0.0);
        QCOMPARE(sale.Hint(), QString());
        QVERIFY(!sale.HasPopup());
        QVERIFY(!sale.Open());
    }

    // Any unit on the direct-sale account locks the price list, whatever its price: its counts
    // name goods by their place in the list.
    void anyAccountOpen_data()
    {
        QTest::addColumn<double>("price");
        QTest::newRow("priced") << 10.0;
        QTest::newRow("free") << 0.0;
        // A negative price makes the total negative, so an open account cannot be recognised by a
        // total above zero; the units have to decide.
        QTest::newRow("a deposit returned") << -3.0;
    }
    void anyAccountOpen()
    {
        QFETCH(double, price);
        GoodsCatalogue goods = Goods();
        goods.AddItem(QStringLiteral("Zboží"), price);
        TAccounts accounts(4, goods);
        QVERIFY(!accounts.AnyAccountOpen());

        accounts.DirectSaleAccount().AddGoods(3);
        QVERIFY(accounts.DirectSaleAccount().HasPopup());
        QVERIFY(accounts.AnyAccountOpen());
        // Counts edited down to zero must release the price list just as Clear does below.
        accounts.DirectSaleAccount().SetGoodsCounts({0, 0, 0, 0});
        QVERIFY(!accounts.AnyAccountOpen());
        accounts.DirectSaleAccount().AddGoods(3);
        accounts.DirectSaleAccount().Clear();
        QVERIFY(!accounts.AnyAccountOpen());

        // A station counts as open from its start, even with no goods on it.
        accounts.Station(4).StartSession();
        QVERIFY(accounts.AnyAccountOpen());
        accounts.Station(4).EndSession();
        QVERIFY(!accounts.AnyAccountOpen());
    }

    // The value is cut to the range 0 to 9999 and loses its fraction, so 12.9 gives 12. The bounds
    // must be applied before the conversion to an integer: converting 2147483648.0 to int32
    // directly is undefined in C++.
    void boundedCount_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("count");
        QTest::newRow("negative") << -5.0 << 0;
        QTest::newRow("fraction") << 12.9 << 12;
        QTest::newRow("the bound") << 9999.0 << 9999;
        QTest::newRow("just above") << 10000.0 << 9999;
        QTest::newRow("a barcode") << 8594001234567.0 << 9999;
        QTest::newRow("past int32") << 2147483648.0 << 9999;
        QTest::newRow("int32 minimum") << -2147483648.0 << 0;
        QTest::newRow("infinity") << qInf() << 9999;
        // Not a number compares false with everything, so a plain pair of range checks would let
        // it through; it has to end as 0.
        QTest::newRow("not a number") << qQNaN() << 0;
    }
    void boundedCount()
    {
        QFETCH(double, value);
        QTEST(int(BoundedCount(value)), "count");
    }

    // No way of setting a count passes the bound: edited counts, and units added one by one.
    void countsStayWithinTheirBounds()
    {
        const GoodsCatalogue goods = Goods();
        TStationAccount station(1, goods);
        station.StartSession();
        // Each count is bounded by itself: -3 becomes 0, 20000 becomes 9999 and 9998 stays.
        station.SetGoodsCounts({-3, 20000, TGoodsAccount::MaxCount - 1});
        QCOMPARE(station.GoodsCounts(), (std::vector<int32_t>{0, 9999, 9998}));
        station.AddGoods(1);
        // The first call takes the count from 9998 to 9999 and the second leaves it there.
        // Reaching the bound is no error, unlike an index out of range.
        station.AddGoods(2);
        station.AddGoods(2);
        QCOMPARE(station.GoodsCounts(), (std::vector<int32_t>{0, 9999, 9999}));
        QCOMPARE(station.GoodsTotal(), 9999 * 10.0);

        TDirectSaleAccount sale(goods);
        sale.SetGoodsCounts({TGoodsAccount::MaxCount, 0, 0});
        sale.AddGoods(0);
        QCOMPARE(sale.GoodsCounts().front(), TGoodsAccount::MaxCount);
    }

    void selection()
    {
        const GoodsCatalogue goods = Goods();
        TAccounts accounts(3, goods);
        int changes = 0;
        accounts.setSelectionChanged([&] { ++changes; });
        QCOMPARE(accounts.Selected(), int(TAccounts::DirectSale));
        // Addresses are compared to show that the selected account is the very object held by
        // TAccounts and not a copy.
        QCOMPARE(&accounts.SelectedAccount(),
                 static_cast<TGoodsAccount *>(&accounts.DirectSaleAccount()));

        accounts.Select(3);
        QCOMPARE(accounts.Selected(), 3);
        QCOMPARE(&accounts.SelectedAccount(), static_cast<TGoodsAccount *>(&accounts.Station(3)));
        // Numbers outside the stations are ignored: the selection stays at 3 and no change is
        // reported, so the counter remains 1. Asking for such a station directly throws instead.
        accounts.Select(4);
        accounts.Select(-1);
        QCOMPARE(accounts.Selected(), 3);
        QCOMPARE(changes, 1);
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, accounts.Station(4));
    }

    // Quitting with every clock running ends them all without hanging.
    void manyRunningClocksEndWithTheirAccounts()
    {
        const GoodsCatalogue goods = Goods();
        for (int round = 0; round < 3; ++round) {
            TAccounts accounts(64, goods);
            int refreshes = 0;
            for (int k = 1; k <= 64; ++k) {
                accounts.Station(k).setClockRefresh([&] { ++refreshes; });
                accounts.Station(k).StartSession();
            }
            // Waiting here runs the event loop, so refreshes can arrive. The 64 are a sum over all
            // stations, not one from each.
            QTRY_VERIFY(refreshes >= 64);
            // Ends the odd stations only. The even ones are still running when the accounts go out
            // of scope, so each round covers both ways for a clock to end.
            for (int k = 1; k <= 64; k += 2)
                accounts.Station(k).EndSession();
        }
    }
};

QTEST_GUILESS_MAIN(TestAccounts)
#include "tst_accounts.moc"
