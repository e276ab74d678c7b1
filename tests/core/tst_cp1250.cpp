#include "platform/core/cp1250.h"

#include <QtTest>

class TestCp1250 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTrip()
    {
        const QString czech = QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy €");
        const QByteArray bytes = ToCp1250(czech);
        QCOMPARE(bytes.size(), czech.size());
        QCOMPARE(FromCp1250(bytes), czech);
        QCOMPARE(quint8(ToCp1250(QStringLiteral("č")).at(0)), quint8(0xE8));
        QVERIFY(IsCp1250Text(czech));
    }

    // Text the code page cannot hold is written as '?', one per character.
    void foreignText()
    {
        QCOMPARE(ToCp1250(QStringLiteral("a✓b😀c")), QByteArray("a?b?c"));
        QVERIFY(!IsCp1250Text(QStringLiteral("✓")));
    }
};

QTEST_GUILESS_MAIN(TestCp1250)
#include "tst_cp1250.moc"
