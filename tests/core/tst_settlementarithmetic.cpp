/*
 * Checks the arithmetic of a bill and the texts shown for it, from counts, prices and session time
 * to discounts, rounding, VAT and change. A test fills a TSettlementInput, passes it to
 * ComputeSettlement, and gives the input and the totals to SettlementTexts. One test instead calls
 * ComputeLines once and then ComputeTotals after each edit, and must arrive at the same totals.
 * Amounts are compared both as exact doubles and as formatted money, because rounding works on the
 * stored value and not on the text. The settings are filled once in initTestCase and only read
 * afterwards.
 */
#include "core/settlement/settlement.h"
#include "core/settlement/settlementtexts.h"
#include "platform/core/regionalsettings.h"
#include "testsupport.h"

#include <QTest>

#include <cstring>

using namespace Qt::StringLiterals;

namespace {

// Bit for bit: QCOMPARE on doubles is fuzzy.
bool same(double a, double b)
{
    // Comparing the bytes also tells 0.0 from -0.0, which == would call equal.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Compares the fields one by one, so a new field of TSettlementTotals goes unchecked until it is
// added here.
bool sameTotals(const TSettlementTotals &a, const TSettlementTotals &b)
{
    // The sizes must agree first, since the loop indexes both vectors by the length of a.
    if (a.LineTotals.size() != b.LineTotals.size())
        return false;
    for (size_t i = 0; i < a.LineTotals.size(); ++i) {
        if (!same(a.LineTotals[i], b.LineTotals[i]))
            return false;
    }
    return same(a.GoodsSum, b.GoodsSum) && a.GoodsUnits == b.GoodsUnits &&
           same(a.InetTariff, b.InetTariff) && same(a.InetAmount, b.InetAmount) &&
           same(a.GoodsAmount, b.GoodsAmount) && same(a.Subtotal, b.Subtotal) &&
           same(a.Rounding, b.Rounding) && same(a.Total, b.Total) && same(a.Vat, b.Vat) &&
           same(a.VatBase, b.VatBase) && same(a.Change, b.Change) && a.CanSettle == b.CanSettle;
}

// A span is a fraction of a day: 47 minutes are 2820 / 86400, and 25 hours give a value above 1.
TDateTime span(int hours, int minutes, int seconds)
{
    return (hours * 3600 + minutes * 60 + seconds) / 86400.0;
}

// The worked station bill: 2 × 25.50, 1 × 18.90, 0 × 30.00, 0:47:00 of internet,
// 10 % off the internet, 5 off the goods, 200 received.
TSettlementInput stationBill()
{
    // Goods come to 2 × 25.50 + 18.90 = 69.90. The third line has a count of zero on purpose, so
    // that a line without units is computed and shown too.
    TSettlementInput input;
    input.HasInternet = true;
    input.InetTime = span(0, 47, 0);
    input.Counts = {2, 1, 0};
    input.Prices = {25.50, 18.90, 30.00};
    input.InetDiscount = 10;
    input.InetDiscountKind = dkPercent;
    input.GoodsDiscount = 5;
    input.GoodsDiscountKind = dkAmount;
    input.Received = 200;
    return input;
}

} // namespace

class TestSettlementArithmetic : public QObject
{
    Q_OBJECT

    TSettings settings; // 15 at the start, slots of 900 s at 15, VAT 19 %, Kč

private Q_SLOTS:
    // Runs once before the other tests. The expected amounts below rest on these values, so
    // changing one means working the examples out again.
    void initTestCase()
    {
        PinCzechRegionalSettings();
        settings.CenaFixed = 15.0;
        settings.TimeSlotLength = 900;
        settings.CenaTimeSlot = 15.0;
        settings.DPH = 19.0;
        settings.Mena = u"Kč"_s;
    }

    // Sums go to whole or half units: a fraction below .25 drops to the whole, from .25 up to .75
    // it becomes .5, and from .75 it goes to the next whole. Each row has the sum, the rounded
    // target and the text of the difference.
    void rounding_data()
    {
        QTest::addColumn<double>("sum");
        QTest::addColumn<double>("target");
        QTest::addColumn<QString>("shown");
        QTest::newRow("118.90 up") << 118.90 << 119.0 << u"0,10 Kč"_s;
        QTest::newRow("118.20 down") << 118.20 << 118.0 << u"-0,20 Kč"_s;
        QTest::newRow("118.25 exact quarter up") << 118.25 << 118.5 << u"0,25 Kč"_s;
        // 118.60 lies in the middle band, so it goes down to 118.50 although its fraction is over
        // a half.
        QTest::newRow("118.60 binary 0.5999") << 118.60 << 118.5 << u"-0,10 Kč"_s;
        QTest::newRow("118.74") << 118.74 << 118.5 << u"-0,24 Kč"_s;
        QTest::newRow("118.75 exact three quarters up") << 118.75 << 119.0 << u"0,25 Kč"_s;
        QTest::newRow("10.50 stays") << 10.50 << 10.5 << u"0,00 Kč"_s;
        // The difference is 0.001, which disappears in a text of two decimals although the amount
        // itself is not zero.
        QTest::newRow("99.999") << 99.999 << 100.0 << u"0,00 Kč"_s;
        QTest::newRow("zero") << 0.0 << 0.0 << u"0,00 Kč"_s;
        // 0,90 + 4,40 + 2,20 is stored just above 7,5: a rounding of -0.0000000000000009.
        QTest::newRow("a hair above the half") << 0.9 + 4.4 + 2.2 << 7.5 << u"0,00 Kč"_s;
        // The bands do not mirror below zero: -3.40 goes to -3.00 although -3.50 is nearer.
        QTest::newRow("-3.40 toward zero") << -3.40 << -3.0 << u"0,40 Kč"_s;
        // Shown as 1,75 but stored just below it, so it goes down.
        QTest::newRow("just below 1.75") << 1.7499999999999998 << 1.5 << u"-0,25 Kč"_s;
    }

    void rounding()
    {
        QFETCH(double, sum);
        QFETCH(double, target);
        QFETCH(QString, shown);
        const double rounding = RoundingAmount(sum);
        // The amount must be the exact difference, and adding it back must hit the target to the
        // last bit; floating-point addition does not promise the second from the first.
        QVERIFY(same(rounding, target - sum));
        QVERIFY(same(sum + rounding, target));
        QCOMPARE(MoneyText(rounding, settings), shown);
    }

    void workedStationExample()
    {
        const TSettlementInput input = stationBill();
        const TSettlementTotals t = ComputeSettlement(input, settings);
        const TSettlementTexts texts = SettlementTexts(input, t, settings);

        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(texts.UnitPrices,
                 (std::vector<QString>{u"25,50 Kč"_s, u"18,90 Kč"_s, u"30,00 Kč"_s}));
        QCOMPARE(texts.LineTotals,
                 (std::vector<QString>{u"51,00 Kč"_s, u"18,90 Kč"_s, u"0,00 Kč"_s}));
        QCOMPARE(MoneyText(t.GoodsSum, settings), u"69,90 Kč"_s);
        // 47 minutes are 2820 s, which hold three full slots of 900 s: 15 at the start + 3 × 15 =
        // 60. Ten per cent off leaves 54.
        QVERIFY(same(t.InetTariff, 60.0));
        QVERIFY(same(t.InetAmount, 54.0));
        QCOMPARE(texts.InetTime, u"0:47:00"_s);
        QCOMPARE(texts.InetAmount, u"54,00 Kč"_s);
        QCOMPARE(texts.GoodsUnits, u"3 ks"_s);
        QCOMPARE(texts.GoodsAmount, u"64,90 Kč"_s);
        // 54.00 + 64.90 = 118.90, which rounds up by 0.10 to 119.00. The discounts come off before
        // the rounding.
        QCOMPARE(MoneyText(t.Subtotal, settings), u"118,90 Kč"_s);
        QCOMPARE(texts.Rounding, u"0,10 Kč"_s);
        QVERIFY(same(t.Total, 119.0));
        QCOMPARE(texts.Total, u"119,00 Kč"_s);
        // The VAT contained in 119.00 at 19 %.
        QVERIFY(same(t.Vat, 19.0));
        // The prices include VAT, so it is taken out of the rounded total: 119 × 19 / 119 = 19,
        // leaving a base of 100.
        QVERIFY(same(t.VatBase, 100.0));
        QCOMPARE(texts.VatRate, u"19,00 %"_s);
        QCOMPARE(texts.Vat, u"19,00 Kč"_s);
        QCOMPARE(texts.VatBase, u"100,00 Kč"_s);
        QVERIFY(same(t.Change, 81.0));
        QCOMPARE(texts.Change, u"81,00 Kč"_s);
        QVERIFY(t.CanSettle);
        QCOMPARE(ChangeDueText(t.Change, settings), u"Peníze nazpět: 81,00 Kč"_s);
        // What the journals record: the tariff price and the discounted goods.
        QCOMPARE(MoneyText(t.InetTariff + t.GoodsAmount, settings), u"124,90 Kč"_s);
    }

    void directSaleExample()
    {
        // HasInternet is left unset: this is a sale of goods with no station behind it.
        TSettlementInput input;
        input.Counts = {3};
        input.Prices = {12.40};
        input.InetTime = span(1, 0, 0); // ignored without internet, like its discount
        input.InetDiscount = 50;
        input.Received = 50;
        const TSettlementTotals t = ComputeSettlement(input, settings);
        const TSettlementTexts texts = SettlementTexts(input, t, settings);

        // count × price + 0, as float64
        QVERIFY(same(t.GoodsSum, 3.0 * 12.40));
        QVERIFY(same(t.GoodsSum, 37.2));
        QVERIFY(same(t.InetTariff, 0.0));
        QVERIFY(same(t.InetAmount, 0.0));
        QCOMPARE(texts.InetTime, u"0:00:00"_s);
        QCOMPARE(texts.InetAmount, u"0,00 Kč"_s);
        QCOMPARE(texts.Rounding, u"-0,20 Kč"_s);
        // 37.20 goes down to 37.00. The VAT in that is 37 × 19 / 119 = 5.907…, shown as 5,91, and
        // the base is the remaining 31,09.
        QVERIFY(same(t.Total, 37.0));
        QCOMPARE(texts.Vat, u"5,91 Kč"_s);
        QCOMPARE(texts.VatBase, u"31,09 Kč"_s);
        QCOMPARE(texts.Change, u"13,00 Kč"_s);
        QCOMPARE(MoneyText(t.InetTariff, settings), u"0,00 Kč"_s);
        QCOMPARE(MoneyText(t.GoodsAmount, settings), u"37,20 Kč"_s);
        QCOMPARE(MoneyText(t.InetTariff + t.GoodsAmount, settings), u"37,20 Kč"_s);
    }

    // Per cent goes price / 100 first: 3.50 − 0.035 × 50 lies just below 1.75 and rounds down,
    // where 3.50 × 50 / 100 would be 1.75 exactly and round up.
    void percentStepsInOrder()
    {
        // The grouping is the point of this check. Reordering the steps, though equal on paper,
        // changes the last bits and with them the rounded total.
        QVERIFY(same(ApplyDiscount(3.50, 50, dkPercent), 3.50 - (3.50 / 100) * 50));
        QVERIFY(ApplyDiscount(3.50, 50, dkPercent) < 1.75);

        TSettlementInput input;
        input.Counts = {1};
        input.Prices = {3.50};
        input.GoodsDiscount = 50;
        input.GoodsDiscountKind = dkPercent;
        const TSettlementTotals t = ComputeSettlement(input, settings);
        // The goods read 1,75 but the total is 1.50, as the stored amount is just under the
        // quarter. Rounding the shown text instead would give 2.00.
        QCOMPARE(MoneyText(t.GoodsAmount, settings), u"1,75 Kč"_s);
        QVERIFY(same(t.Total, 1.5));
    }

    // The dialog computes the lines once and the rest after every discount change; the goods
    // discount must always start from the undiscounted sum.
    void discountChangesInAnyOrder()
    {
        TSettlementInput input = stationBill();
        input.GoodsDiscount = 10;
        input.GoodsDiscountKind = dkPercent;
        const TSettlementTotals direct = ComputeSettlement(input, settings);

        // Starts with 5 off the goods and 10 % off the internet, then wanders through other kinds
        // and amounts before it ends on the discounts of the direct bill.
        TSettlementInput edited = stationBill();
        TSettlementTotals live;
        // The lines depend only on counts and prices, so this is not repeated below. ComputeTotals
        // needs its GoodsSum and has to leave it unchanged.
        ComputeLines(edited, live);
        ComputeTotals(edited, live, settings);
        edited.GoodsDiscountKind = dkPercent;
        ComputeTotals(edited, live, settings);
        edited.GoodsDiscount = 10;
        ComputeTotals(edited, live, settings);
        // The internet goes 54, then 45 at 25 %, then 35 at 25 off, and must be back at 54 at the
        // end, each time worked out from the tariff of 60.
        edited.InetDiscount = 25;
        ComputeTotals(edited, live, settings);
        edited.InetDiscountKind = dkAmount;
        ComputeTotals(edited, live, settings);
        edited.GoodsDiscountKind = dkAmount;
        ComputeTotals(edited, live, settings);
        edited.GoodsDiscountKind = dkPercent;
        ComputeTotals(edited, live, settings);
        edited.InetDiscount = 10;
        edited.InetDiscountKind = dkPercent;
        ComputeTotals(edited, live, settings);

        QVERIFY(sameTotals(live, direct));
        // 69.90 less ten per cent is 62.91. Had the first 5 off stuck, the base would have been
        // 64.90.
        QVERIFY(same(live.GoodsAmount, ApplyDiscount(69.9, 10, dkPercent)));
    }

    // No clamping on either side: 10 − (−2.5) = 12.5 and 60 − 0.6 × 150 = −30. The kind passes
    // through the table as an int and is cast back in the test.
    void discountsAreNotLimited_data()
    {
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("discount");
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("expected");
        QTest::newRow("negative amount is a surcharge") << 10.0 << -2.5 << int(dkAmount) << 12.5;
        QTest::newRow("amount above the price") << 10.0 << 12.0 << int(dkAmount) << -2.0;
        QTest::newRow("negative per cent") << 60.0 << -50.0 << int(dkPercent) << 90.0;
        QTest::newRow("over 100 %") << 60.0 << 150.0 << int(dkPercent) << -30.0;
    }

    void discountsAreNotLimited()
    {
        QFETCH(double, price);
        QFETCH(double, discount);
        QFETCH(int, kind);
        QFETCH(double, expected);
        QVERIFY(same(ApplyDiscount(price, discount, TDiscountKind(kind)), expected));
    }

    void negativeSubtotal()
    {
        TSettlementInput input;
        input.Counts = {1};
        input.Prices = {2.00};
        // The kind is not set, and the result shows the default to be an amount: 2.00 − 5.40 =
        // −3.40.
        input.GoodsDiscount = 5.40;
        const TSettlementTotals t = ComputeSettlement(input, settings);
        const TSettlementTexts texts = SettlementTexts(input, t, settings);
        QCOMPARE(MoneyText(t.Subtotal, settings), u"-3,40 Kč"_s);
        QCOMPARE(texts.Rounding, u"0,40 Kč"_s);
        QVERIFY(same(t.Total, -3.0));
        QCOMPARE(texts.Total, u"-3,00 Kč"_s);
        // The signs carry through: −3 × 19 / 119 = −0.479, shown as -0,48, and the base is −2.521.
        QCOMPARE(texts.Vat, u"-0,48 Kč"_s);
        QCOMPARE(texts.VatBase, u"-2,52 Kč"_s);
        QVERIFY(t.CanSettle); // 0 received covers it
        // Change is received minus total, 0 − (−3), so the customer gets 3 back.
        QCOMPARE(texts.Change, u"3,00 Kč"_s);
    }

    // The rows vary only what is received against the station bill's total of 119. Exactly the
    // total is enough, and a shortfall shows as negative change.
    void receivedAgainstTotal_data()
    {
        QTest::addColumn<double>("received");
        QTest::addColumn<bool>("canSettle");
        QTest::addColumn<QString>("change");
        QTest::newRow("exactly the total") << 119.0 << true << u"0,00 Kč"_s;
        QTest::newRow("a hundredth short") << 118.99 << false << u"-0,01 Kč"_s;
        QTest::newRow("nothing received") << 0.0 << false << u"-119,00 Kč"_s;
    }

    void receivedAgainstTotal()
    {
        QFETCH(double, received);
        QFETCH(bool, canSettle);
        QFETCH(QString, change);
        TSettlementInput input = stationBill();
        input.Received = received;
        const TSettlementTotals t = ComputeSettlement(input, settings);
        QCOMPARE(t.CanSettle, canSettle);
        QCOMPARE(MoneyText(t.Change, settings), change);
    }

    void internetAloneAndLongSessions()
    {
        TSettlementInput input;
        input.HasInternet = true;
        // More than a day, to show that the price counts the whole span while the text wraps.
        input.InetTime = span(25, 0, 0);
        input.Counts = {0, 0};
        input.Prices = {25.50, 18.90};
        const TSettlementTotals t = ComputeSettlement(input, settings);
        const TSettlementTexts texts = SettlementTexts(input, t, settings);
        QCOMPARE(texts.InetTime, u"1:00:00"_s); // the time of day of the span
        // 25 hours are 90000 s, or 100 slots of 900 s, plus the 15 at the start: 1515. Only the
        // text loses the first 24 hours.
        QVERIFY(same(t.InetTariff, 100 * 15.0 + 15.0));
        QVERIFY(same(t.Total, t.InetTariff));
        QCOMPARE(texts.GoodsUnits, u"0 ks"_s);
        QCOMPARE(texts.LineTotals, (std::vector<QString>{u"0,00 Kč"_s, u"0,00 Kč"_s}));
    }

    void fixedTexts()
    {
        // The placeholder keeps its point under the Czech region; only the currency comes from the
        // settings.
        QCOMPARE(NoAmountText(settings), u"-.-- Kč"_s);
        // An amount is labelled with the currency from the settings, so it follows Mena.
        QCOMPARE(DiscountKindText(dkAmount, settings), u"Kč"_s);
        QCOMPARE(DiscountKindText(dkPercent, settings), u"%"_s);
        QCOMPARE(UnitsText(12), u"12 ks"_s);
        QCOMPARE(MoneyText(9.5, settings), u"9,50 Kč"_s);
    }
};

QTEST_GUILESS_MAIN(TestSettlementArithmetic)
#include "tst_settlementarithmetic.moc"
