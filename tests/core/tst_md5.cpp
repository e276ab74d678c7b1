/*
 * Compares MD5Digest with known digests over inputs from 0 to 80 bytes. digest_data() supplies
 * each input with its expected digest in hex, and digest() runs once per row and compares the raw
 * bytes.
 */
#include "core/users/md5.h"

#include <QTest>

class TestMd5 : public QObject
{
    Q_OBJECT

private slots:
    void digest_data();
    void digest();
};

void TestMd5::digest_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expectedHex");

    // The test suite of RFC 1321.
    QTest::newRow("empty") << QByteArray() << QByteArray("d41d8cd98f00b204e9800998ecf8427e");
    QTest::newRow("a") << QByteArray("a") << QByteArray("0cc175b9c0f1b6a831c399e269772661");
    QTest::newRow("abc") << QByteArray("abc") << QByteArray("900150983cd24fb0d6963f7d28e17f72");
    QTest::newRow("message digest")
        << QByteArray("message digest") << QByteArray("f96b697d7cb7938d525a2f31aaf161d0");
    QTest::newRow("a-z") << QByteArray("abcdefghijklmnopqrstuvwxyz")
                         << QByteArray("c3fcd3d76192e4007dfb496cca67e13b");
    QTest::newRow("A-Za-z0-9")
        << QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789")
        << QByteArray("d174ab98d277d9f5a5611c2c9f419d9f");
    // 80 bytes, so the input itself runs into a second 64-byte block.
    QTest::newRow("8x1234567890") << QByteArray("1234567890").repeated(8)
                                  << QByteArray("57edf4a22be3c955ac49da2e2107b67a");

    // Around the padding boundaries: the length suffix fits, just fits, or needs another block.
    QTest::newRow("55 bytes") << QByteArray(55, 'a')
                              << QByteArray("ef1772b6dff9a122358552954ad0df65");
    // Padding adds one byte and an 8-byte length: 55 + 1 + 8 fills a block of 64 exactly, while 56
    // + 1 + 8 is 65 and takes a second block.
    QTest::newRow("56 bytes") << QByteArray(56, 'a')
                              << QByteArray("3b0c8ac703f828b04c6c197006d17218");
    QTest::newRow("63 bytes") << QByteArray(63, 'a')
                              << QByteArray("b06521f39153d618550606be297466d5");
    // The input fills its block, so the second one holds nothing but padding.
    QTest::newRow("64 bytes") << QByteArray(64, 'a')
                              << QByteArray("014842d480b571495a4a0363793f7367");
    QTest::newRow("65 bytes") << QByteArray(65, 'a')
                              << QByteArray("c743a45e0d2e6a95cb859adae0248435");

    // Zero bytes first and last in the digest: nothing may treat it as a C string.
    QTest::newRow("zero bytes in digest")
        << QByteArray("x223") << QByteArray("00b5c60b36f31e797dd3229c5b920038");
}

void TestMd5::digest()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expectedHex);

    const QByteArray digest = MD5Digest(input);
    QCOMPARE(digest.size(), 16);
    // The 32 hex digits become 16 bytes. QByteArray compares by length, so a zero byte does not
    // end the comparison early.
    QCOMPARE(digest, QByteArray::fromHex(expectedHex));
}

// Creates no application object, as the digest needs no event loop.
QTEST_APPLESS_MAIN(TestMd5)
#include "tst_md5.moc"
