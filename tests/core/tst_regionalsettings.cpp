/*
 * Checks how amounts, dates and times are turned into text under the current regional settings.
 * Those settings are one value for the whole process: a test takes current(), changes a field and
 * puts it back with setCurrent(), and the formatting functions then follow it. The last test reads
 * the settings from the system locale instead.
 */
#include "platform/core/regionalsettings.h"
#include "testsupport.h"

#include <QDate>
#include <QTime>
#include <QtTest>

class TestRegionalSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test and each data row, not once, because the tests replace the shared
    // settings and the next one expects the decimal comma.
    void init() { PinCzechRegionalSettings(); }

    void amounts_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("comma") << 1234.5 << QStringLiteral("1234,50 Kč");
        // -0.125 is exact in binary, so this is a true tie: rounding away from zero gives -0,13,
        // while rounding to even would give -0,12.
        QTest::newRow("negative, rounded away from zero") << -0.125 << QStringLiteral("-0,13 Kč");
        QTest::newRow("negative zero") << -0.0 << QStringLiteral("0,00 Kč");
        QTest::newRow("a tiny negative rest") << -1e-10 << QStringLiteral("0,00 Kč");
        // The sign depends on the rounded value: -0.0049 becomes 0,00 without a minus, while
        // -0.006 in the next row becomes a real cent and keeps it.
        QTest::newRow("just below the half cent") << -0.0049 << QStringLiteral("0,00 Kč");
        QTest::newRow("a negative cent") << -0.006 << QStringLiteral("-0,01 Kč");
        QTest::newRow("negative ten") << -10.0 << QStringLiteral("-10,00 Kč");
    }
    void amounts()
    {
        QFETCH(double, value);
        QTEST(FormatMoney(value, QStringLiteral("Kč")), "text");
    }

    void decimalSeparatorBothWays()
    {
        QCOMPARE(ToRegionalDecimal(QStringLiteral("12.5")), QStringLiteral("12,5"));
        QCOMPARE(FromRegionalDecimal(QStringLiteral("12,5")), QStringLiteral("12.5"));
        // The minus of a value that rounds to zero is dropped without decimals too.
        QCOMPARE(FormatFixed(-0.0001, 0), QStringLiteral("0"));
        RegionalSettings point = RegionalSettings::current();
        point.decimalSeparator = u'.';
        RegionalSettings::setCurrent(point);
        QCOMPARE(FormatMoney(1234.5, QStringLiteral("Kč")), QStringLiteral("1234.50 Kč"));
        // Once the point is the separator, a comma is no longer one, so the text comes back
        // unchanged.
        QCOMPARE(FromRegionalDecimal(QStringLiteral("12,5")), QStringLiteral("12,5"));
    }

    void datesAndTimes_data()
    {
        QTest::addColumn<QString>("datePattern");
        QTest::addColumn<QString>("timePattern");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("time");
        // The patterns are those of strftime, where a dash as in %-d or %-H leaves out the leading
        // zero: 9:05:07 here, 09:05:07 in the next row.
        QTest::newRow("Czech examples") << "%-d.%-m.%Y"
                                        << "%-H:%M:%S"
                                        << "5.6.2024"
                                        << "9:05:07";
        QTest::newRow("cs_CZ as glibc has it") << "%-d.%-m.%Y"
                                               << "%H:%M:%S"
                                               << "5.6.2024"
                                               << "09:05:07";
        QTest::newRow("C") << "%m/%d/%y"
                           << "%H:%M:%S"
                           << "06/05/24"
                           << "09:05:07";
        // Whatever the pattern holds comes through: names, literal text, the half of the day.
        QTest::newRow("names and text") << "%a %-d. %B %Y"
                                        << "%I:%M:%S %p"
                                        << "Wed 5. June 2024"
                                        << "09:05:07 AM";
        // Literals outside ASCII take several bytes in UTF-8 and must come through whole between
        // the fields.
        QTest::newRow("wide literals") << "%Y年%m月%d日"
                                       << "%H時%M分"
                                       << "2024年06月05日"
                                       << "09時05分";
    }
    void datesAndTimes()
    {
        QFETCH(QString, datePattern);
        QFETCH(QString, timePattern);
        RegionalSettings settings = RegionalSettings::current();
        settings.shortDateFormat = datePattern;
        settings.longTimeFormat = timePattern;
        RegionalSettings::setCurrent(settings);
        // Day, month, hour, minute and second are all below ten, so missing or extra zeros show,
        // and day and month differ, so swapping them does too.
        QTEST(FormatShortDate(QDate(2024, 6, 5)), "date");
        QTEST(FormatLongTime(QTime(9, 5, 7)), "time");
    }

    // LC_ALL=C.UTF-8 in the tests: the C formats, the point.
    void fromTheSystemLocale()
    {
        const RegionalSettings system = RegionalSettings::fromSystem();
        QCOMPARE(system.decimalSeparator, u'.');
        QCOMPARE(system.shortDateFormat, QStringLiteral("%m/%d/%y"));
        QCOMPARE(system.longTimeFormat, QStringLiteral("%H:%M:%S"));
        // Reading the locale does not yet change the formatting; this call does. 21 in the hour
        // then shows the 24-hour clock.
        RegionalSettings::setCurrent(system);
        QCOMPARE(FormatLongTime(QTime(21, 5, 7)), QStringLiteral("21:05:07"));
    }
};

QTEST_GUILESS_MAIN(TestRegionalSettings)
#include "tst_regionalsettings.moc"
