/*
 * Checks the functions that replace a font family by one that is installed. The family name may
 * change, but the typeface Qt resolves for it must stay the same, so the tests compare resolved
 * typefaces before and after the replacement.
 */
#include "platform/ui/fontsetup.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QtTest>

namespace {

bool isInstalled(const QString &family)
{
    return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

QString typefaceOf(const QString &family)
{
    // QFont accepts any name, while QFontInfo tells which family Qt really uses for it; an unknown
    // family therefore yields its substitute here.
    QFont font(family, 10);
    font.setBold(true);
    return QFontInfo(font).family();
}

} // namespace

class TestFontSetup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The family given is one Qt has under that name, and text in it comes out in the typeface Qt
    // picks for the family asked for.
    void standsInWithTheSameTypeface_data()
    {
        QTest::addColumn<QString>("family");
        QTest::newRow("Windows family") << QStringLiteral("Arial");
        QTest::newRow("generic name") << QStringLiteral("Sans Serif");
        QTest::newRow("installed family") << QStringLiteral("Liberation Sans");
        QTest::newRow("unknown family") << QStringLiteral("No Such Family 7");
    }
    void standsInWithTheSameTypeface()
    {
        QFETCH(QString, family);
        const QString installed = InstalledFamily(family);
        QVERIFY2(isInstalled(installed), qPrintable(installed));
        QCOMPARE(typefaceOf(installed), typefaceOf(family));
        QCOMPARE(InstalledFamily(family), installed);
    }

    void applicationFontKeepsItsTypeface()
    {
        const QFont before = QApplication::font();
        // Taken before the call, as the application font itself is replaced by it.
        const QString typeface = QFontInfo(before).family();
        UseInstalledApplicationFamily();
        const QFont after = QApplication::font();
        QVERIFY2(isInstalled(after.family()), qPrintable(after.family()));
        QCOMPARE(QFontInfo(after).family(), typeface);
        // Just the family may be exchanged; size and weight have to survive the replacement.
        QCOMPARE(after.pointSizeF(), before.pointSizeF());
        QCOMPARE(after.weight(), before.weight());
    }
};

QTEST_MAIN(TestFontSetup)
#include "tst_fontsetup.moc"
