#include "core/users/accounthint.h"
#include "platform/core/oledatetime.h"
#include "platform/core/regionalsettings.h"
#include "testsupport.h"

#include <QtTest>

#include <limits>

namespace {

QDateTime utc(QDate date, QTime time)
{
    return QDateTime(date, time, Qt::UTC);
}

} // namespace

class TestOleDateTime : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        PinCzechRegionalSettings();
        PinPragueTimeZone();
    }

    void conversions()
    {
        QCOMPARE(ToOleDate(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), 0.0);
        QCOMPARE(ToOleDate(QDateTime(QDate(2024, 6, 15), QTime(18, 0))), 45458.75);
        QCOMPARE(FromOleDate(45458.75), QDateTime(QDate(2024, 6, 15), QTime(18, 0)));
        const QDateTime now = QDateTime(QDate(2026, 12, 14), QTime(13, 37, 42, 123));
        QCOMPARE(FromOleDate(ToOleDate(now)), now);
    }

    // Dates come from users.dat as they stand: one outside the OLE range (years 100 .. 9999)
    // has no date-time, where the conversion to whole days used to be undefined.
    void outsideTheRange_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("first day") << -657434.0 << QDateTime(QDate(100, 1, 1), QTime(0, 0));
        QTest::newRow("last day") << 2958465.5 << QDateTime(QDate(9999, 12, 31), QTime(12, 0));
        QTest::newRow("before year 100") << -657435.0 << QDateTime();
        QTest::newRow("after 9999") << 2958466.0 << QDateTime();
        QTest::newRow("a million years") << 3.65e8 << QDateTime();
        QTest::newRow("beyond 64 bits") << 1e300 << QDateTime();
        QTest::newRow("far before") << -1e300 << QDateTime();
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << QDateTime();
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << QDateTime();
    }

    void outsideTheRange()
    {
        QFETCH(double, value);
        QFETCH(QDateTime, expected);
        QCOMPARE(FromOleDate(value), expected);
        QCOMPARE(InstantFromOleDate(value).has_value(), expected.isValid());
        // The user list's hint of such an account shows no date.
        TUserRecord account;
        account.Created = value;
        const QString date = expected.isValid() ? FormatShortDate(expected.date()) : QString();
        QVERIFY(AccountHint(account, false).startsWith(QStringLiteral("Účet vytvořen: ") + date));
    }

    // In Prague the clocks go from 02:00 to 03:00 on 28 March 2027 and from 03:00 back to 02:00
    // on 31 October 2027.
    void summerTime_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QDateTime>("instant");
        QTest::addColumn<QTime>("shownAgain");
        const QDate spring(2027, 3, 28);
        const QDate autumn(2027, 10, 31);
        QTest::newRow("winter") << QDate(2027, 1, 15) << QTime(12, 0)
                                << utc(QDate(2027, 1, 15), QTime(11, 0)) << QTime(12, 0);
        QTest::newRow("summer") << QDate(2027, 7, 1) << QTime(12, 0)
                                << utc(QDate(2027, 7, 1), QTime(10, 0)) << QTime(12, 0);
        QTest::newRow("before the epoch") << QDate(1899, 12, 29) << QTime(6, 0)
                                          << utc(QDate(1899, 12, 29), QTime(5, 0)) << QTime(6, 0);
        QTest::newRow("spring, before")
            << spring << QTime(1, 59, 59, 999) << utc(spring, QTime(0, 59, 59, 999))
            << QTime(1, 59, 59, 999);
        // A time the clocks skip: read as if they had not been put forward yet.
        QTest::newRow("spring, skipped hour")
            << spring << QTime(2, 30) << utc(spring, QTime(1, 30)) << QTime(3, 30);
        QTest::newRow("spring, after")
            << spring << QTime(3, 0) << utc(spring, QTime(1, 0)) << QTime(3, 0);
        QTest::newRow("autumn, before")
            << autumn << QTime(1, 59) << utc(autumn.addDays(-1), QTime(23, 59)) << QTime(1, 59);
        // A time that happens twice stands for the first pass.
        QTest::newRow("autumn, repeated hour")
            << autumn << QTime(2, 40) << utc(autumn, QTime(0, 40)) << QTime(2, 40);
        QTest::newRow("autumn, last of the summer time")
            << autumn << QTime(2, 59, 59, 999) << utc(autumn, QTime(0, 59, 59, 999))
            << QTime(2, 59, 59, 999);
        QTest::newRow("autumn, after")
            << autumn << QTime(3, 0) << utc(autumn, QTime(2, 0)) << QTime(3, 0);
    }
    void summerTime()
    {
        QFETCH(QDate, date);
        QFETCH(QTime, time);
        QFETCH(QDateTime, instant);
        QFETCH(QTime, shownAgain);
        QCOMPARE(UtcOf(InstantFromOleDate(WallClock(date, time))), instant);
        QCOMPARE(OleDateFromInstant(InstantOf(instant)), WallClock(date, shownAgain));
        // QDateTime's local time, which the texts use, agrees.
        QCOMPARE(ToOleDate(instant), WallClock(date, shownAgain));
    }

    void instants()
    {
        // The second pass of the repeated hour shows the same wall clock as the first.
        const QDate autumn(2027, 10, 31);
        QCOMPARE(OleDateFromInstant(InstantOf(utc(autumn, QTime(1, 40)))),
                 WallClock(autumn, QTime(2, 40)));
        // Milliseconds survive the way through an OLE date.
        const TInstant now = InstantOf(utc(QDate(2026, 12, 14), QTime(13, 37, 42, 123)));
        QCOMPARE(UtcOf(InstantFromOleDate(OleDateFromInstant(now))), UtcOf(now));
        const TInstant clock = InstantNow();
        QVERIFY(qAbs(OleDateFromInstant(clock) - OleNow()) < 1.0 / (24 * 60 * 60));
    }

    // An elapsed span shows its time of day (25 hours read 1:00:00) on a 24-hour clock, with
    // the regional separators and width of the hours, whatever clock the region keeps.
    void spans_data()
    {
        QTest::addColumn<QString>("longTime");
        QTest::addColumn<double>("span");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Czech, 25 hours") << "%-H:%M:%S" << 25.0 / 24.0 << "1:00:00";
        QTest::newRow("Czech, none") << "%-H:%M:%S" << 0.0 << "0:00:00";
        QTest::newRow("12-hour, 3 s") << "%r" << 3.0 / 86400 << "00:00:03";
        QTest::newRow("12-hour, 13 h") << "%I:%M:%S %p" << 13.5 / 24 << "13:30:00";
        QTest::newRow("points") << "%H.%M.%S" << (3600.0 + 62) / 86400 << "01.01.02";
        QTest::newRow("no seconds") << "%H:%M" << 3.0 / 86400 << "00:00:03";
    }
    void spans()
    {
        QFETCH(QString, longTime);
        QFETCH(double, span);
        QFETCH(QString, shown);
        RegionalSettings region;
        region.longTimeFormat = longTime;
        const RegionalSettings before = RegionalSettings::current();
        RegionalSettings::setCurrent(region);
        const QString text = FormatSpan(span);
        RegionalSettings::setCurrent(before);
        QCOMPARE(text, shown);
    }
};

QTEST_GUILESS_MAIN(TestOleDateTime)
#include "tst_oledatetime.moc"
