#include "core/users/accounthint.h"
#include "platform/core/oledatetime.h"
#include "testsupport.h"

#include <QtTest>

#include <limits>

class TestOleDateTime : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { PinCzechRegionalSettings(); }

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
        // The user list's hint of such an account shows no date.
        TUserRecord account;
        account.Created = value;
        const QString date = expected.isValid() ? FormatShortDate(expected.date()) : QString();
        QVERIFY(AccountHint(account, false).startsWith(QStringLiteral("Účet vytvořen: ") + date));
    }

    void spans()
    {
        // An elapsed span shows its time of day: 25 hours read 1:00:00.
        QCOMPARE(FormatSpan(25.0 / 24.0), QStringLiteral("1:00:00"));
        QCOMPARE(FormatSpan(0.0), QStringLiteral("0:00:00"));
    }
};

QTEST_GUILESS_MAIN(TestOleDateTime)
#include "tst_oledatetime.moc"
