/*
 * Checks the printed receipt against the bill it stands for: a settlement input goes through
 * ComputeSettlement and MakeBillRecord, and the record is turned both into receipt lines and into
 * a bills.csv line whose fields give the expected figures. Small helpers pick a figure out of the
 * receipt or build a padded row to compare with. The tests share one settings object, filled once
 * before the first of them, while its two VAT switches go back to false before each test. A test
 * therefore sets a switch first and makes its record afterwards, as both steps are given the
 * settings.
 */
#include "billfixture.h"
#include "core/receipt/receipttext.h"
#include "core/settlement/billrecord.h"
#include "platform/core/cp1250.h"
#include "platform/core/regionalsettings.h"
#include "testsupport.h"

#include <QtTest>

namespace {

using BillFixture::At;
using BillFixture::stationBill;

// No internet, no discount, a rounding down; nothing received.
TSettlementInput directSale()
{
    // Three of the last item at 12,40 make 37,20, which is rounded by -0,20 to the 37,00 that the
    // refund test expects.
    TSettlementInput input;
    input.Counts = {0, 0, 3};
    input.Prices = {25.50, 18.90, 12.40};
    return input;
}

// The order is that of Counts and Prices in the settlement input, so the counts {0, 0, 3} put just
// the third name on the bill.
const QStringList Names = {QStringLiteral("Coca-Cola 0,5 l"), QStringLiteral("Bageta šunková"),
                           QStringLiteral("Káva")};

// The first word after `label` on the line that starts with it (or on the next line when the
// label filled its own).
QString Figure(const QStringList &lines, const QString &label)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines[i].startsWith(label))
            continue;
        QString rest = lines[i].mid(label.size()).trimmed();
        if (rest.isEmpty() && i + 1 < lines.size())
            rest = lines[i + 1].trimmed();
        return rest.split(u' ', Qt::SkipEmptyParts).value(0);
    }
    return QStringLiteral("(no line %1)").arg(label);
}

QString Row(const QString &label, const QString &figure, int columns)
{
    // The label and the figure together must not exceed the width. At 32 columns CELKEM (6) and
    // -37,00 Kč (9) get 17 spaces between them.
    return label + QString(columns - label.size() - figure.size(), u' ') + figure;
}

QString Negated(const QString &amount)
{
    return amount.startsWith(u'-') ? amount.mid(1) : u'-' + amount;
}

} // namespace

class TestReceipt : public QObject
{
    Q_OBJECT

    TSettings m_settings;

    // Settles the input with the settings as they stand at the call and adds a fixed document
    // number, which is set on the finished record.
    TBillRecord record(const TSettlementInput &input, int station) const
    {
        const TSettlementTotals totals = ComputeSettlement(input, m_settings);
        TBillRecord bill = MakeBillRecord(QStringLiteral("2612140042"), BillPlace(station),
                                          QStringLiteral("Jana"), input, totals, m_settings, Names);
        bill.Doklad = QStringLiteral("2026-000042");
        return bill;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The expected texts hold decimal commas and a date such as 14.12.2026, so the regional
        // format must not depend on the machine.
        PinCzechRegionalSettings();
        m_settings.Prodejce = {QStringLiteral("Velmorin s.r.o."),
                               QStringLiteral("Dlouhá 12, 110 00 Praha 1"),
                               QStringLiteral("12345678"), QStringLiteral("CZ12345678"),
                               QStringLiteral("Krátká 3, Brno")};
        m_settings.ReceiptHeader = {QStringLiteral("Internetová kavárna Velmorin"), QString(),
                                    QStringLiteral("Otevřeno denně")};
    }
    void init()
    {
        // QtTest runs init before each test function and each data row, so a switch turned on by
        // twoRatesByCard or notAPayer does not reach the next one.
        m_settings.DphPodlePolozek = false;
        m_settings.Neplatce = false;
    }

    // Every figure of the receipt is the one its bills.csv line holds, on every paper.
    void figuresAreTheBillLines_data()
    {
        QTest::addColumn<TSettlementInput>("input");
        QTest::addColumn<int>("station");
        QTest::addColumn<TReceiptPaper>("paper");
        for (const auto &[paper, name] :
             {std::pair{TReceiptPaper::Roll58, "58 mm"}, std::pair{TReceiptPaper::Roll80, "80 mm"},
              std::pair{TReceiptPaper::A4, "A4"}}) {
            QTest::addRow("station, %s", name) << stationBill() << 3 << paper;
            QTest::addRow("direct sale, %s", name) << directSale() << 0 << paper;
        }
    }

    void figuresAreTheBillLines()
    {
        QFETCH(TSettlementInput, input);
        QFETCH(int, station);
        QFETCH(TReceiptPaper, paper);
        const TBillRecord bill = record(input, station);
        const int columns = ReceiptColumns(paper);
        const QStringList lines = ReceiptLines(bill, At, m_settings, columns);
        for (const QString &line : lines)
            QVERIFY2(line.size() <= columns, qPrintable(line));

        // BillLine gives CP1250 bytes; once they are decoded and trimmed of a line end, the index
        // in the split list is the column of bills.csv used below.
        const QStringList csv = FromCp1250(BillLine(bill, At)).trimmed().split(u';');
        QVERIFY(lines.contains(QStringLiteral("Doklad č. 2026-000042")));
        QCOMPARE(csv[18], QStringLiteral("2026-000042"));
        // The regional date and time.
        QVERIFY(lines.contains(
            Row(QStringLiteral("Datum"), QStringLiteral("14.12.2026 14:05:09"), columns)));
        QCOMPARE(Figure(lines, station ? QStringLiteral("Účet ") + BillPlace(station)
                                       : QStringLiteral("Přímý prodej")),
                 csv[0]);
        QCOMPARE(Figure(lines, QStringLiteral("Pokladní")), csv[3]);
        QCOMPARE(Figure(lines, QStringLiteral("Zaokrouhlení")), csv[9]);
        // The one rate's row: rate, base, VAT.
        QCOMPARE(
            lines.filter(QRegularExpression(QStringLiteral("^\\d+ % "))),
            QStringList{Row(QStringLiteral("19 %"),
                            csv[13].rightJustified(11) + csv[12].rightJustified(11), columns)});
        QCOMPARE(Figure(lines, QStringLiteral("Platba")), QStringLiteral("Hotově"));
        QCOMPARE(Figure(lines, QStringLiteral("Přijato")), csv[14]);
        QCOMPARE(Figure(lines, QStringLiteral("Vráceno")), csv[15]);
        QVERIFY(lines.contains(Row(QStringLiteral("CELKEM"), csv[10] + u' ' + csv[16], columns)));
        if (station) {
            QCOMPARE(Figure(lines, QStringLiteral("Internet 00:47:00")), csv[5]);
            // Discounts are negative amounts.
            QCOMPARE(Figure(lines, QStringLiteral("Sleva na internet")), Negated(csv[6]));
            QCOMPARE(Figure(lines, QStringLiteral("Sleva na zboží")), Negated(csv[8]));
        } else {
            // No internet on the direct-sale account and no discount that was not given.
            const QRegularExpression absent(QStringLiteral("^(Internet|Sleva) "));
            QCOMPARE(lines.filter(absent).size(), 0);
        }

        // Each goods item on the bill: its name, then count × unit price and the line total.
        QCOMPARE(bill.Goods.size(), station ? 2 : 1);
        double goodsSum = 0;
        for (const TBillGoodsLine &goods : bill.Goods) {
            const qsizetype at = lines.indexOf(goods.Name);
            // indexOf gives -1 for a missing name, and 0 would be the seller's line, so the name
            // has to come after it before the row below is read.
            QVERIFY2(at > 0, qPrintable(goods.Name));
            // Empty parts are skipped, so the padding, which differs with the paper's width, has
            // no effect on the comparison.
            const QStringList row = lines[at + 1].split(u' ', Qt::SkipEmptyParts);
            QCOMPARE(row, (QStringList{QString::number(goods.Count), QStringLiteral("×"),
                                       FormatFixed(goods.UnitPrice), FormatFixed(goods.Total),
                                       QStringLiteral("19"), QStringLiteral("%")}));
            goodsSum += goods.Total;
        }
        // The goods discount has its own column, 8, so the item totals add up to column 7 without
        // it.
        QCOMPARE(FormatFixed(goodsSum), csv[7]);
        QVERIFY(lines.filter(QStringLiteral("Káva")).size() == (station ? 0 : 1));

        // The seller first, with the labels; the free lines below, the empty one left out.
        QCOMPARE(lines[0].trimmed(), QStringLiteral("Velmorin s.r.o."));
        QCOMPARE(lines.filter(QStringLiteral("IČO: 12345678")).size(), 1);
        QCOMPARE(lines.filter(QStringLiteral("DIČ: CZ12345678")).size(), 1);
        QVERIFY(lines.filter(QStringLiteral("Provozovna: ")).size() == 1);
        QVERIFY(lines.indexOf(QRegularExpression(QStringLiteral(" *Otevřeno denně"))) >
                lines.indexOf(QRegularExpression(QStringLiteral(" *DIČ: .*"))));
    }

    // Two rates paid by card: a VAT row for each, every line with its rate, no money counted.
    void twoRatesByCard()
    {
        m_settings.DphPodlePolozek = true;
        TSettlementInput input = BillFixture::stationBill();
        // The rates go by item, in the order of Names: 12 % for the first and third, 21 % for the
        // second.
        input.Rates = {12, 21, 12};
        input.Payment = TPayment::Card;
        const TBillRecord bill = record(input, 3);
        const QStringList lines = ReceiptLines(bill, At, m_settings, 42);
        const QStringList csv = FromCp1250(BillLine(bill, At)).trimmed().split(u';');
        QStringList rows;
        // Column 19 holds the rates split by |, each as rate:base:VAT. Dropping the last three
        // characters of the rate turns 12,00 into 12, and two fields of 11 characters rebuild the
        // row as printed.
        for (const QString &row : csv[19].split(u'|')) {
            const QStringList parts = row.split(u':');
            rows << Row(parts[0].chopped(3) + QStringLiteral(" %"),
                        parts[1].rightJustified(11) + parts[2].rightJustified(11), 42);
        }
        QCOMPARE(rows.size(), 2);
        QCOMPARE(lines.filter(QRegularExpression(QStringLiteral("^\\d+ % "))), rows);
        // The line total is followed by a rate field of 8 characters, four spaces and 12 %, which
        // is why the discount below, having no rate, ends in 8 blanks.
        QVERIFY(lines.contains(
            Row(QStringLiteral("  2 × 25,50"), QStringLiteral("51,00    12 %"), 42)));
        QVERIFY(lines.contains(
            Row(QStringLiteral("  1 × 18,90"), QStringLiteral("18,90    21 %"), 42)));
        // The goods discount is shared by both rates: it has no rate of its own.
        QVERIFY(lines.contains(
            Row(QStringLiteral("Sleva na zboží"), QStringLiteral("-5,00") + QString(8, u' '), 42)));
        QCOMPARE(Figure(lines, QStringLiteral("Platba")), QStringLiteral("Kartou"));
        // A card payment has no cash lines and no rounding, so none of these labels may start a
        // line.
        QCOMPARE(lines.filter(QRegularExpression(QStringLiteral("^(Přijato|Vráceno|Zaokrouhlení)")))
                     .size(),
                 0);
    }

    // A seller who pays no VAT shows no rate and no VAT, and says so.
    void notAPayer()
    {
        // Set before record() runs, as the totals are computed with this switch and not just the
        // receipt.
        m_settings.Neplatce = true;
        const QStringList lines =
            ReceiptLines(record(BillFixture::stationBill(), 3), At, m_settings, 42);
        QVERIFY(lines.contains(QStringLiteral("Nejsem plátce DPH.")));
        QCOMPARE(lines.filter(QStringLiteral("%")).size(), 0);
        QCOMPARE(lines.filter(QStringLiteral("DPH")),
                 QStringList{QStringLiteral("Nejsem plátce DPH.")});
    }

    void refund()
    {
        TBillRecord refund = MakeRefundRecord(record(directSale(), 0), QStringLiteral("admin"));
        refund.Doklad = QStringLiteral("2026-000050");
        const QStringList lines = ReceiptLines(refund, At, m_settings, 32);
        // At 32 columns the heading breaks between words: up to k it takes 31 characters, and
        // dokladu would not fit.
        QCOMPARE(lines.filter(QStringLiteral("Opravný doklad č. 2026-000050 k")).size(), 1);
        QVERIFY(lines.contains(QStringLiteral("dokladu č. 2026-000042")));
        QVERIFY(lines.contains(Row(QStringLiteral("CELKEM"), QStringLiteral("-37,00 Kč"), 32)));
        QVERIFY(lines.contains(
            Row(QStringLiteral("Vráceno zákazníkovi"), QStringLiteral("37,00 Kč"), 32)));
        QCOMPARE(Figure(lines, QStringLiteral("Pokladní")), QStringLiteral("admin"));
    }

    // A header line wider than the paper is broken, not cut off.
    void longHeaderWraps()
    {
        TSettings settings;
        settings.Prodejce.Nazev = QString(50, u'x');
        const QStringList lines = ReceiptLines(TBillRecord{}, At, settings, 32);
        // 50 characters split into 32 and 18; the rest is centred with (32 - 18) / 2 = 7 spaces
        // before it and none after.
        QCOMPARE(lines[0], QString(32, u'x'));
        QCOMPARE(lines[1], QString(7, u' ') + QString(18, u'x'));
    }
};

QTEST_GUILESS_MAIN(TestReceipt)
#include "tst_receipt.moc"
