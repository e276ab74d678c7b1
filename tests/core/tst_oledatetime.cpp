#include "platform/core/oledatetime.h"
#include "testsupport.h"

#include <QtTest>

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

    void spans()
    {
        // An elapsed span shows its time of day: 25 hours read 1:00:00.
        QCOMPARE(FormatSpan(25.0 / 24.0), QStringLiteral("1:00:00"));
        QCOMPARE(FormatSpan(0.0), QStringLiteral("0:00:00"));
    }
};

QTEST_GUILESS_MAIN(TestOleDateTime)
#include "tst_oledatetime.moc"
