/*
 * Checks how a time span becomes whole seconds and then a price, and what form new account numbers
 * take. Spans are TDateTime values counted in days, made by seconds() from a number or by
 * SpanBetween from two instants. ElapsedSeconds cuts a span to whole seconds, and InternetPrice
 * charges for it by the TSettings passed in. Each test makes its own settings, so the tests do not
 * depend on their order.
 */
#include "core/stations/tariff.h"

#include <QRegularExpression>
#include <QtTest>

#include <stdexcept>

namespace {

// A span a whole number of seconds long sits a hair below it in binary and truncates to one
// second less; the clock's spans always carry the milliseconds past the second, as here.
TDateTime seconds(double s)
{
    // A day is 1.0, hence the division by 86400. For 900 the span is 900.001 s, which truncates to
    // 900 and not to 899.
    return (s + 0.001) / 86400.0;
}

} // namespace

class TestTariff : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // With the default settings each started slot of 900 s costs 15: 899 s is one slot, 900 s
    // already two, and 90000 s is 100 full slots and a started one, 101 * 15 = 1515. Below one
    // whole second nothing is charged.
    void internetPrice_data()
    {
        QTest::addColumn<double>("elapsed");
        QTest::addColumn<uint>("whole");
        QTest::addColumn<double>("price");
        QTest::newRow("0.8 s") << 0.799 << 0u << 0.0;
        QTest::newRow("1 s") << 1.0 << 1u << 15.0;
        QTest::newRow("14:59") << 899.0 << 899u << 15.0;
        QTest::newRow("15:00") << 900.0 << 900u << 30.0;
        QTest::newRow("29:59") << 1799.0 << 1799u << 30.0;
        QTest::newRow("30:00") << 1800.0 << 1800u << 45.0;
        QTest::newRow("59:59") << 3599.0 << 3599u << 60.0;
        QTest::newRow("1 h") << 3600.0 << 3600u << 75.0;
        QTest::newRow("25 h") << 90000.0 << 90000u << 1515.0;
    }
    void internetPrice()
    {
        QFETCH(double, elapsed);
        TSettings defaults;
        QTEST(ElapsedSeconds(seconds(elapsed)), "whole");
        QTEST(InternetPrice(seconds(elapsed), defaults), "price");
    }

    // The clock's spans are whole milliseconds between two instants: each whole second counts
    // from its first millisecond on, none earlier.
    void clockSpans_data()
    {
        QTest::addColumn<qint64>("msecs");
        QTest::addColumn<uint>("whole");
        QTest::newRow("none") << qint64(0) << 0u;
        QTest::newRow("1 ms short of 1 s") << qint64(999) << 0u;
        QTest::newRow("1 s") << qint64(1000) << 1u;
        QTest::newRow("15 min") << qint64(900000) << 900u;
        QTest::newRow("1 ms short of 2 h") << qint64(7199999) << 7199u;
        QTest::newRow("2 h") << qint64(7200000) << 7200u;
        QTest::newRow("25 h") << qint64(90000000) << 90000u;
        // The largest number of seconds a 32-bit uint holds; in milliseconds it needs the 64-bit
        // column.
        QTest::newRow("the longest") << qint64(4294967295000) << 4294967295u;
    }
    void clockSpans()
    {
        QFETCH(qint64, msecs);
        // Midnight UTC on the day European clocks go forward at 01:00 UTC. The rows of 2 h and
        // more pass that moment and must still count every second.
        const TInstant start{std::chrono::sys_days{std::chrono::year{2027} / 3 / 28}};
        const TDateTime span = SpanBetween(start, start + std::chrono::milliseconds(msecs));
        QTEST(ElapsedSeconds(span), "whole");
        // Whole days drop out: 25 h leaves 3600000 ms, one o'clock. The comparison is to the
        // millisecond, so a time of day cut a hair short fails.
        QCOMPARE(SpanTimeOfDay(span).msecsSinceStartOfDay(), int(msecs % (24 * 60 * 60 * 1000)));
    }

    // Rounding or a small tolerance would give 900 here and, in the price, start another slot.
    void truncatesWithoutTolerance() { QCOMPARE(ElapsedSeconds(899.9999999 / 86400.0), 899u); }

    void rangeErrors()
    {
        QVERIFY_THROWS_EXCEPTION(std::range_error, ElapsedSeconds(-seconds(2)));
        QVERIFY_THROWS_EXCEPTION(std::range_error, ElapsedSeconds(seconds(4294967296.0)));
        // The limits apply to the truncated value: 4294967295.001 s still passes, and -0.501 s
        // counts as 0.
        QCOMPARE(ElapsedSeconds(seconds(4294967295.0)), 4294967295u);
        QCOMPARE(ElapsedSeconds(-seconds(0.5)), 0u);
        TSettings oneSecondSlots;
        // The seconds fit a uint, but slots of 1 s make 4294967295 full ones and a started one,
        // one more than a uint holds.
        oneSecondSlots.TimeSlotLength = 1;
        QVERIFY_THROWS_EXCEPTION(std::range_error,
                                 InternetPrice(seconds(4294967295.0), oneSecondSlots));
    }

    void settingsReadAtEveryCall()
    {
        TSettings settings;
        settings.CenaTimeSlot = 20.0;
        // 1800 s is two full slots at the new 20.0 plus 15 that CenaTimeSlot does not change: 2 *
        // 20 + 15 = 55.
        QCOMPARE(InternetPrice(seconds(1800), settings), 55.0);
        // A slot length of 0 must not divide by zero.
        settings.TimeSlotLength = 0;
        QCOMPARE(InternetPrice(seconds(1800), settings), 55.0);
    }

    void accountNumbers()
    {
        const QRegularExpression format(QStringLiteral("^240615\\d{4}$"));
        QSet<QString> seen;
        for (int i = 0; i < 200; ++i) {
            const QString number = NewAccountNo(QDate(2024, 6, 15));
            QVERIFY2(format.match(number).hasMatch(), qPrintable(number));
            // The pattern above would let 9999 through, so it is excluded separately.
            QVERIFY(number.right(4) != QStringLiteral("9999"));
            seen.insert(number);
        }
        // Some repeats among the 200 numbers are tolerated; a fixed or barely changing ending is
        // not.
        QVERIFY(seen.size() > 100);
    }
};

QTEST_GUILESS_MAIN(TestTariff)
#include "tst_tariff.moc"
