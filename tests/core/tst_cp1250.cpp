#include "platform/core/cp1250.h"

#include <QStringDecoder>
#include <QStringEncoder>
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

    // The table in the code against Qt's own converter: every byte read as it reads it, and
    // written back as the same byte.
    void everyByteAsTheCodecReadsIt()
    {
        QStringDecoder decoder("windows-1250");
        QVERIFY(decoder.isValid());
        for (int byte = 0; byte < 256; ++byte) {
            const QByteArray bytes(1, char(byte));
            const QString read = FromCp1250(bytes);
            QCOMPARE(read, decoder.decode(bytes));
            QVERIFY(IsCp1250Text(read));
            QCOMPARE(ToCp1250(read), bytes);
        }
    }

    // Every character the converter holds (writes as a byte that reads back as it) is written as
    // it writes it; every other one, best-fit substitutes included, is written as '?'.
    void everyCharacterAsTheCodecWritesIt()
    {
        QStringEncoder encoder("windows-1250");
        QStringDecoder decoder("windows-1250");
        QVERIFY(encoder.isValid());
        for (char32_t u = 0; u <= 0xFFFF; ++u) {
            if (QChar::isSurrogate(u))
                continue;
            const QString text = QChar(char16_t(u));
            const QByteArray written = encoder.encode(text);
            const bool held = written.size() == 1 && decoder.decode(written) == text;
            QCOMPARE(IsCp1250Text(text), held);
            QCOMPARE(ToCp1250(text), held ? written : QByteArray("?"));
        }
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
