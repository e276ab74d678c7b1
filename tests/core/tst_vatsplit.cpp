#include "core/settlement/billrecord.h"
#include "core/settlement/settlement.h"
#include "core/settlement/vatsplit.h"
#include "testsupport.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

struct TItem
{
    double price;
    int count;
    double rate;
};

} // namespace

Q_DECLARE_METATYPE(QList<TItem>)
Q_DECLARE_METATYPE(TCashRounding)
Q_DECLARE_METATYPE(TPayment)
Q_DECLARE_METATYPE(TDiscountKind)

// The bill split by rate (amounts in haléře), against figures worked out by hand.
class TestVatSplit : public QObject
{
    Q_OBJECT

    TSettings settings; // 15 + 15 per 900 s, rates 21 and 12, internet at 21

    TSettlementInput input(const QList<TItem> &items, int inetMinutes) const
    {
        TSettlementInput in;
        in.HasInternet = inetMinutes >= 0;
        in.InetTime = in.HasInternet ? inetMinutes * 60 / 86400.0 : 0.0;
        for (const TItem &item : items) {
            in.Prices.push_back(item.price);
            in.Counts.push_back(item.count);
            in.Rates.push_back(item.rate);
        }
        return in;
    }

private Q_SLOTS:
    void initTestCase()
    {
        PinCzechRegionalSettings();
        settings.CenaFixed = 15.0;
        settings.TimeSlotLength = 900;
        settings.CenaTimeSlot = 15.0;
        settings.DPH = 19.0;
        settings.DphSazby = {21.0, 12.0, 0.0};
        settings.DphInternet = 21.0;
    }

    void byRate_data()
    {
        QTest::addColumn<QList<TItem>>("items");
        QTest::addColumn<int>("inetMinutes"); // -1: the direct-sale account
        QTest::addColumn<double>("inetDiscount");
        QTest::addColumn<double>("goodsDiscount");
        QTest::addColumn<TDiscountKind>("kind");
        QTest::addColumn<TCashRounding>("rounding");
        QTest::addColumn<TPayment>("payment");
        QTest::addColumn<QString>("subtotal");
        QTest::addColumn<QString>("roundingAmount");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("rows"); // rate:base:VAT, highest rate first

        const QList<TItem> cafe = {{45.00, 1, 21}, {49.00, 2, 12}};
        // 10 Kč off 45 + 98: 3,15 on 21 %, 6,85 on 12 %; internet (60) at 21 %.
        QTest::newRow("two rates, Kč off the goods")
            << cafe << 47 << 0.0 << 10.0 << dkAmount << TCashRounding::Half << TPayment::Cash
            << "193,00"
            << "0,00"
            << "193,00"
            << "21,00:84,17:17,68|12,00:81,38:9,77";
        // The internet discount stays with internet's rate.
        QTest::newRow("internet discount at its rate")
            << QList<TItem>{{49.00, 2, 12}} << 47 << 10.0 << 0.0 << dkPercent << TCashRounding::Half
            << TPayment::Cash << "152,00"
            << "0,00"
            << "152,00"
            << "21,00:44,63:9,37|12,00:87,50:10,50";
        // 1 Kč over three equal parts: 0,33 each, the haléř left to the first of the largest.
        QTest::newRow("last haléř to the largest share")
            << QList<TItem>{{10, 1, 21}, {10, 1, 12}, {10, 1, 0}} << -1 << 0.0 << 1.0 << dkAmount
            << TCashRounding::Half << TPayment::Cash << "29,00"
            << "0,00"
            << "29,00"
            << "21,00:7,98:1,68|12,00:8,63:1,04|0,00:9,67:0,00";
        const QList<TItem> split = {{12.34, 1, 21}, {56.78, 1, 12}};
        // 10 % of 69,12 = 6,912: 62,208 to pay, 62,21; shares 1,23 and 5,68.
        QTest::newRow("per cent, cash to 0,50") << split << -1 << 0.0 << 10.0 << dkPercent
                                                << TCashRounding::Half << TPayment::Cash << "62,21"
                                                << "-0,21"
                                                << "62,00"
                                                << "21,00:9,18:1,93|12,00:45,62:5,48";
        QTest::newRow("per cent, cash to 1,00") << split << -1 << 0.0 << 10.0 << dkPercent
                                                << TCashRounding::Whole << TPayment::Cash << "62,21"
                                                << "-0,21"
                                                << "62,00"
                                                << "21,00:9,18:1,93|12,00:45,62:5,48";
        QTest::newRow("per cent, cash not rounded")
            << split << -1 << 0.0 << 10.0 << dkPercent << TCashRounding::None << TPayment::Cash
            << "62,21"
            << "0,00"
            << "62,21"
            << "21,00:9,18:1,93|12,00:45,62:5,48";
        QTest::newRow("per cent, card never rounded")
            << split << -1 << 0.0 << 10.0 << dkPercent << TCashRounding::Whole << TPayment::Card
            << "62,21"
            << "0,00"
            << "62,21"
            << "21,00:9,18:1,93|12,00:45,62:5,48";
        // 82,50 cannot be paid in coins of 1 Kč.
        QTest::newRow("half a crown up to the crown")
            << QList<TItem>{{41.25, 2, 12}} << -1 << 0.0 << 0.0 << dkAmount << TCashRounding::Whole
            << TPayment::Cash << "82,50"
            << "0,50"
            << "83,00"
            << "12,00:73,66:8,84";
        QTest::newRow("half a crown kept at 0,50")
            << QList<TItem>{{41.25, 2, 12}} << -1 << 0.0 << 0.0 << dkAmount << TCashRounding::Half
            << TPayment::Cash << "82,50"
            << "0,00"
            << "82,50"
            << "12,00:73,66:8,84";
        // A discount on no goods still belongs to a rate: the first.
        QTest::newRow("discount without goods")
            << QList<TItem>{{20, 0, 12}} << 0 << 0.0 << 5.0 << dkAmount << TCashRounding::Half
            << TPayment::Cash << "-5,00"
            << "0,00"
            << "-5,00"
            << "21,00:-4,13:-0,87";
    }
    void byRate()
    {
        QFETCH(QList<TItem>, items);
        QFETCH(int, inetMinutes);
        QFETCH(TCashRounding, rounding);
        QFETCH(TPayment, payment);
        TSettlementInput in = input(items, inetMinutes);
        QFETCH(double, inetDiscount);
        in.InetDiscount = inetDiscount;
        in.InetDiscountKind = dkPercent;
        QFETCH(double, goodsDiscount);
        QFETCH(TDiscountKind, kind);
        in.GoodsDiscount = goodsDiscount;
        in.GoodsDiscountKind = kind;
        in.Payment = payment;
        in.Received = 500;
        settings.DphPodlePolozek = true;
        settings.ZaokrouhleniHotovosti = rounding;
        const TSettlementTotals totals = ComputeSettlement(in, settings);

        QTEST(FormatFixed(totals.Subtotal), "subtotal");
        QTEST(FormatFixed(totals.Rounding), "roundingAmount");
        QTEST(FormatFixed(totals.Total), "total");
        QTEST(VatRowsText(totals.VatRows), "rows");
        // The bases and the VAT add up to the bill before its rounding, to the haléř.
        int64_t parts = 0;
        for (const TVatRow &row : totals.VatRows) {
            QCOMPARE(ToHalere(row.Base) + ToHalere(row.Vat), ToHalere(row.Amount));
            parts += ToHalere(row.Amount);
        }
        QCOMPARE(parts, ToHalere(totals.Subtotal));
        QCOMPARE(ToHalere(totals.VatBase) + ToHalere(totals.Vat), ToHalere(totals.Subtotal));
        QCOMPARE(totals.Received, payment == TPayment::Card ? totals.Total : 500.0);
        QCOMPARE(totals.CanSettle, true);
    }

    // One rate: the float64 arithmetic of old; only the rounding setting and the card differ.
    void oneRate_data()
    {
        QTest::addColumn<TCashRounding>("rounding");
        QTest::addColumn<TPayment>("payment");
        QTest::addColumn<double>("roundingAmount");
        QTest::addColumn<double>("total");
        // 3 × 12,40 = 37.199999999999996.
        QTest::newRow("0,50") << TCashRounding::Half << TPayment::Cash << RoundingAmount(37.2)
                              << 37.0;
        QTest::newRow("1,00") << TCashRounding::Whole << TPayment::Cash << 37.0 - 37.199999999999996
                              << 37.0;
        QTest::newRow("none") << TCashRounding::None << TPayment::Cash << 0.0 << 37.199999999999996;
        QTest::newRow("card") << TCashRounding::Half << TPayment::Card << 0.0 << 37.199999999999996;
    }
    void oneRate()
    {
        QFETCH(TCashRounding, rounding);
        QFETCH(TPayment, payment);
        TSettlementInput in = input({{12.40, 3, 12}}, -1);
        in.Payment = payment;
        in.Received = 50;
        settings.DphPodlePolozek = false;
        settings.ZaokrouhleniHotovosti = rounding;
        const TSettlementTotals totals = ComputeSettlement(in, settings);
        QTEST(totals.Rounding, "roundingAmount");
        QTEST(totals.Total, "total");
        QCOMPARE(totals.Vat, totals.Total * 19.0 / 119.0);
        QCOMPARE(totals.VatRows.size(), size_t(1));
        QCOMPARE(totals.VatRows.front().Rate, 19.0);
        QCOMPARE(totals.Change, payment == TPayment::Card ? 0.0 : 50 - totals.Total);
    }

    void wholeCrownRounding_data()
    {
        QTest::addColumn<double>("sum");
        QTest::addColumn<double>("target");
        QTest::newRow("82,50 up") << 82.50 << 83.0;
        QTest::newRow("82,49 down") << 82.49 << 82.0;
        QTest::newRow("whole") << 82.0 << 82.0;
        QTest::newRow("negative toward zero") << -3.60 << -3.0;
    }
    void wholeCrownRounding()
    {
        QFETCH(double, sum);
        QFETCH(double, target);
        QCOMPARE(sum + CashRoundingAmount(sum, TCashRounding::Whole), target);
        const int64_t halere = ToHalere(sum);
        QCOMPARE(halere + CashRoundingHalere(halere, TCashRounding::Whole), ToHalere(target));
    }

    // A seller who pays no VAT shows none, whatever the rates.
    void notAPayer()
    {
        settings.DphPodlePolozek = true;
        settings.Neplatce = true;
        settings.ZaokrouhleniHotovosti = TCashRounding::Half;
        const TSettlementTotals totals =
            ComputeSettlement(input({{45.00, 1, 21}, {49.00, 2, 12}}, 47), settings);
        settings.Neplatce = false;
        QCOMPARE(totals.Total, 203.0);
        QCOMPARE(totals.Vat, 0.0);
        QVERIFY(totals.VatRows.empty());
    }

    void shares_data()
    {
        QTest::addColumn<qint64>("discount");
        QTest::addColumn<QList<qint64>>("amounts");
        QTest::addColumn<QList<qint64>>("shares");
        QTest::newRow("proportional")
            << qint64(1000) << QList<qint64>{4500, 9800} << QList<qint64>{315, 685};
        QTest::newRow("haléř left over")
            << qint64(100) << QList<qint64>{1000, 1000, 1000} << QList<qint64>{34, 33, 33};
        QTest::newRow("haléř too many")
            << qint64(2) << QList<qint64>{1000, 1000, 1000} << QList<qint64>{0, 1, 1};
        QTest::newRow("surcharge")
            << qint64(-100) << QList<qint64>{1000, 2000} << QList<qint64>{-33, -67};
        QTest::newRow("nothing to share by")
            << qint64(500) << QList<qint64>{0, 0} << QList<qint64>{500, 0};
    }
    void shares()
    {
        QFETCH(qint64, discount);
        QFETCH(QList<qint64>, amounts);
        const std::vector<int64_t> got =
            ShareDiscount(discount, std::vector<int64_t>(amounts.begin(), amounts.end()));
        QTEST(QList<qint64>(got.begin(), got.end()), "shares");
    }
};

QTEST_APPLESS_MAIN(TestVatSplit)
#include "tst_vatsplit.moc"
