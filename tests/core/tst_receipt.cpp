/*
 * Checks that the printed receipt and the bills.csv line agree when both come from one bill. A
 * settlement is computed and turned into a TBillRecord, and that record goes both to ReceiptLines
 * and to BillLine; the CSV fields then serve as the expected figures. The helpers pick a figure
 * off a receipt line or build a whole expected row. A second test wraps a long header over an
 * empty bill.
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
    // Counts, Prices and Names are matched by index, so this sells three of the third item, Káva:
    // 3 × 12.40 = 37.20.
    TSettlementInput input;
    input.Counts = {0, 0, 3};
    input.Prices = {25.50, 18.90, 12.40};
    return input;
}

const QStringList Names = {QStringLiteral("Coca-Cola 0,5 l"), QStringLiteral("Bageta šunková"),
                           QStringLiteral("Káva")};

// The figure at the right end of the line that starts with `label`.
QString Figure(const QStringList &lines, const QString &label)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines[i].startsWith(label))
            continue;
        // A label that fills a line by itself has its figure on the following line, as on paper
        // too narrow for both. The test of i + 1 keeps the lookup inside the list.
        const QString row =
            lines[i].size() > label.size() || i + 1 == lines.size() ? lines[i] : lines[i + 1];
        return row.split(u' ', Qt::SkipEmptyParts).last();
    }
    // A missing label yields a text that no bill field holds, so the failed comparison names the
    // label that was looked for.
    return QStringLiteral("(no line %1)").arg(label);
}

QString Row(const QString &label, const QString &figure, int columns)
{
    // The blanks fill what label and figure leave free, so the row is exactly `columns` wide as
    // long as both fit.
    return label + QString(columns - label.size() - figure.size(), u' ') + figure;
}

} // namespace

class TestReceipt : public QObject
{
    Q_OBJECT

    TSettings m_settings;

private Q_SLOTS:
    void initTestCase() { PinCzechRegionalSettings(); }

    // Every figure of the receipt is the one its bills.csv line holds, on every paper.
    void figuresAreTheBillLines_data()
    {
        QTest::addColumn<TSettlementInput>("input");
        QTest::addColumn<int>("station");
        QTest::addColumn<TReceiptPaper>("paper");
        for (const auto &[paper, name] :
             {std::pair{TReceiptPaper::Roll58, "58 mm"}, std::pair{TReceiptPaper::Roll80, "80 mm"},
              std::pair{TReceiptPaper::A4, "A4"}}) {
            // The station number also selects the checks: 3 expects the internet and discount
            // lines, 0 means a direct sale and expects them to be absent.
            QTest::addRow("station, %s", name) << stationBill() << 3 << paper;
            QTest::addRow("direct sale, %s", name) << directSale() << 0 << paper;
        }
    }

    void figuresAreTheBillLines()
    {
        QFETCH(TSettlementInput, input);
        QFETCH(int, station);
        QFETCH(TReceiptPaper, paper);
        const TSettlementTotals totals = ComputeSettlement(input, m_settings);
        const TBillRecord bill =
            MakeBillRecord(QStringLiteral("2612140042"), BillPlace(station), QStringLiteral("Jana"),
                           input, totals, m_settings, Names);
        const int columns = ReceiptColumns(paper);
        const QStringList lines = ReceiptLines(bill, At,
                                               {QStringLiteral("Internetová kavárna Velmorin"),
                                                QString(), QStringLiteral("DIČ CZ12345678")},
                                               columns);
        for (const QString &line : lines)
            QVERIFY2(line.size() <= columns, qPrintable(line));

        // The line is CP1250 bytes, so it is decoded before the comparison with receipt text.
        // Trimming drops the line end, which would otherwise stick to the last field, the currency
        // in csv[16].
        const QStringList csv = FromCp1250(BillLine(bill, At)).trimmed().split(u';');
        QCOMPARE(Figure(lines, QStringLiteral("Datum")), QStringLiteral("14:05:09"));
        QCOMPARE(Figure(lines, QStringLiteral("Účet ") + BillPlace(station)), csv[0]);
        QCOMPARE(Figure(lines, QStringLiteral("Pokladní")), csv[3]);
        QCOMPARE(Figure(lines, QStringLiteral("Zaokrouhlení")), csv[9]);
        QCOMPARE(Figure(lines, QStringLiteral("Základ DPH")), csv[13]);
        QCOMPARE(Figure(lines, QStringLiteral("DPH ")), csv[12]);
        // The rate ends in a percent sign and the total in the currency, and Figure would return
        // just that last word, so these two are compared as whole rows.
        QVERIFY(lines.contains(
            Row(QStringLiteral("Sazba DPH"), csv[11] + QStringLiteral(" %"), columns)));
        QCOMPARE(Figure(lines, QStringLiteral("Přijato")), csv[14]);
        QCOMPARE(Figure(lines, QStringLiteral("Vráceno")), csv[15]);
        QVERIFY(lines.contains(Row(QStringLiteral("CELKEM"), csv[10] + u' ' + csv[16], columns)));
        if (station) {
            QCOMPARE(Figure(lines, QStringLiteral("Internet 00:47:00")), csv[5]);
            QCOMPARE(Figure(lines, QStringLiteral("Sleva na internet")), csv[6]);
            QCOMPARE(Figure(lines, QStringLiteral("Sleva na zboží")), csv[8]);
        } else {
            // No internet on the direct-sale account and no discount that was not given.
            const QRegularExpression absent(QStringLiteral("^(Internet|Sleva) "));
            QCOMPARE(lines.filter(absent).size(), 0);
        }

        // Each goods item on the bill: its name, then count × unit price and the line total.
        QCOMPARE(bill.Goods.size(), station ? 2 : 1);
        double goodsSum = 0;
        for (const TBillGoodsLine &goods : bill.Goods) {
            // The whole line must equal the name. An index above 0 rules out a missing name (-1),
            // and the row after it is then the item's figures.
            const qsizetype at = lines.indexOf(goods.Name);
            QVERIFY2(at > 0, qPrintable(goods.Name));
            const QStringList row = lines[at + 1].split(u' ', Qt::SkipEmptyParts);
            QCOMPARE(row, (QStringList{QString::number(goods.Count), QStringLiteral("×"),
                                       FormatFixed(goods.UnitPrice), FormatFixed(goods.Total)}));
            goodsSum += goods.Total;
        }
        QCOMPARE(FormatFixed(goodsSum), csv[7]);
        QVERIFY(lines.filter(QStringLiteral("Káva")).size() == (station ? 0 : 1));

        // The header's empty line is left out; the others are centred.
        QVERIFY(lines[0].trimmed() == QStringLiteral("Internetová kavárna Velmorin") ||
                columns < 28);
        // The filter matches part of a line, so the blanks used for centring do not matter.
        QCOMPARE(lines.filter(QStringLiteral("DIČ CZ12345678")).size(), 1);
    }

    // A header line wider than the paper is broken, not cut off.
    void longHeaderWraps()
    {
        const QString header(50, u'x');
        // 50 characters on 32 columns give 32 + 18; the rest is centred by (32 - 18) / 2 = 7
        // blanks in front, with none added behind. The two empty header lines take no room.
        const QStringList lines = ReceiptLines(TBillRecord{}, At, {header, {}, {}}, 32);
        QCOMPARE(lines[0], QString(32, u'x'));
        QCOMPARE(lines[1], QString(7, u' ') + QString(18, u'x'));
    }
};

// Supplies main() with a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestReceipt)
#include "tst_receipt.moc"
