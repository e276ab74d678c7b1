/*
 * Checks that ReadPicture gives the same pixels as the PNG of the same name, and a null picture
 * for a name it does not know. Each data row pairs a name with a PNG path under the source
 * directory, so the test needs the source tree when it runs.
 */
#include "platform/ui/picture.h"

#include <QImage>
#include <QImageReader>
#include <QtTest>

// The pictures the build stores as plain pixels come out as their PNGs show them.
class TestPicture : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void samePixelsAsThePng_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("png");
        const QString art = QStringLiteral(VELMORIN_SOURCE_DIR "/src/ui/resources/");
        const QString icons = QStringLiteral(VELMORIN_SOURCE_DIR "/packaging/icons/");
        // Opaque, with alpha, and the smallest and largest window icons.
        for (const char *name : {"banner", "leftdecor", "about_logo", "user_active"})
            QTest::newRow(name) << QString::fromLatin1(name)
                                << art + QString::fromLatin1(name) + QStringLiteral(".png");
        for (const char *name : {"velmorin-16", "velmorin-64"})
            QTest::newRow(name) << QString::fromLatin1(name)
                                << icons + QString::fromLatin1(name) + QStringLiteral(".png");
    }

    void samePixelsAsThePng()
    {
        QFETCH(QString, name);
        QFETCH(QString, png);
        QImageReader reader(png, "png");
        // Images of different formats do not compare equal, so both sides are brought to one
        // format first.
        const QImage expected = reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // A file that cannot be read gives a null image; it fails here with the reader's reason.
        QVERIFY2(!expected.isNull(), qPrintable(reader.errorString()));
        const QImage actual =
            ReadPicture(name).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(actual.size(), expected.size());
        QCOMPARE(actual, expected);
    }

    void unknownNameIsNull() { QVERIFY(ReadPicture(QStringLiteral("no-such-picture")).isNull()); }
};

QTEST_MAIN(TestPicture)
#include "tst_picture.moc"
