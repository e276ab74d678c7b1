/*
 * Checks the regional formats, the OLE day numbers, the Windows-1250 conversion, the INI editing
 * and the atomic file write against fixed expected results. The Czech regional settings are pinned
 * once before the first test, and the expected money, date and time texts depend on them. Beyond
 * that setting the tests share nothing: each builds its own input.
 */
#include "platform/core/cp1250.h"
#include "platform/core/inifile.h"
#include "platform/core/oledatetime.h"
#include "platform/core/regionalsettings.h"
#include "testsupport.h"

#include <QTemporaryDir>
#include <QtTest>

class TestPlatform : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { PinCzechRegionalSettings(); }

    void strftimePatterns_data()
    {
        QTest::addColumn<QString>("posix");
        QTest::addColumn<QString>("qt");
        // The "-" flag drops the zero padding, so %-d gives d and not dd.
        QTest::newRow("cs_CZ date") << "%-d.%-m.%Y"
                                    << "d.M.yyyy";
        QTest::newRow("cs_CZ time") << "%H:%M:%S"
                                    << "HH:mm:ss";
        QTest::newRow("C date") << "%m/%d/%y"
                                << "MM/dd/yy";
        QTest::newRow("en_US time") << "%r"
                                    << "hh:mm:ss AP";
        // Literal text has to be put in quotes, since Qt would read bare letters in a pattern as
        // fields.
        QTest::newRow("literal text") << "%Y年%m月"
                                      << "yyyy'年'MM'月'";
    }
    void strftimePatterns()
    {
        QFETCH(QString, posix);
        QFETCH(QString, qt);
        QCOMPARE(RegionalSettings::fromStrftime(posix), qt);
    }

    void texts()
    {
        QCOMPARE(FormatMoney(1234.5, QStringLiteral("Kč")), QStringLiteral("1234,50 Kč"));
        // -0.125 is exact in binary and so a true tie: it must round away from zero, where
        // half-to-even would give -0,12.
        QCOMPARE(FormatMoney(-0.125, QStringLiteral("Kč")), QStringLiteral("-0,13 Kč"));
        QCOMPARE(FormatShortDate(QDate(2024, 6, 5)), QStringLiteral("5.6.2024"));
        QCOMPARE(FormatLongTime(QTime(9, 5, 7)), QStringLiteral("9:05:07"));
        // An elapsed span shows its time of day: 25 hours read 1:00:00.
        QCOMPARE(FormatSpan(25.0 / 24.0), QStringLiteral("1:00:00"));
        QCOMPARE(FormatSpan(0.0), QStringLiteral("0:00:00"));
    }

    void oleDates()
    {
        QCOMPARE(ToOleDate(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), 0.0);
        // 15 June 2024 is 45458 days after 30 December 1899, and 18:00 is 18/24 = 0.75 of a day.
        QCOMPARE(ToOleDate(QDateTime(QDate(2024, 6, 15), QTime(18, 0))), 45458.75);
        QCOMPARE(FromOleDate(45458.75), QDateTime(QDate(2024, 6, 15), QTime(18, 0)));
        const QDateTime now = QDateTime(QDate(2026, 12, 14), QTime(13, 37, 42, 123));
        // A millisecond is about 1.2e-8 of a day and seldom exact in binary, so a way back that
        // truncated instead of rounding could lose one.
        QCOMPARE(FromOleDate(ToOleDate(now)), now);
    }

    void windows1250()
    {
        const QString czech = QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy €");
        const QByteArray bytes = ToCp1250(czech);
        QCOMPARE(bytes.size(), czech.size());
        QCOMPARE(FromCp1250(bytes), czech);
        // The round trip above would also pass with a wrong table that is its own inverse, so one
        // byte is fixed here.
        QCOMPARE(quint8(ToCp1250(QStringLiteral("č")).at(0)), quint8(0xE8));
        // Text the code page cannot hold is written as '?', one per character.
        QCOMPARE(ToCp1250(QStringLiteral("a✓b😀c")), QByteArray("a?b?c"));
        QVERIFY(IsCp1250Text(czech));
        QVERIFY(!IsCp1250Text(QStringLiteral("✓")));
    }

    void iniKeepsWhatItDoesNotKnow()
    {
        IniFile ini;
        // Section and key are found whatever their case, and the blanks around "7" are not part of
        // the value.
        ini.setText("; comment\r\n[general]\r\n  stanic = 7 \r\nOther=x\r\n\r\n[Extra]\r\nA=1\r\n");
        QCOMPARE(ini.readString(QStringLiteral("General"), QStringLiteral("Stanic"), {}),
                 QStringLiteral("7"));
        ini.writeString(QStringLiteral("General"), QStringLiteral("Stanic"), QStringLiteral("8"));
        ini.writeString(QStringLiteral("General"), QStringLiteral("Mena"), QStringLiteral("Kč"));
        ini.writeString(QStringLiteral("Layout"), QStringLiteral("MainWidth"),
                        QStringLiteral("900"));
        // The changed key keeps its place but takes the caller's spelling, a new key goes before
        // the blank line that ends its section, and a new section goes last.
        QCOMPARE(ini.toBytes(), QByteArray("; comment\r\n[general]\r\nStanic=8\r\nOther=x\r\n"
                                           "Mena=K\xE8\r\n\r\n[Extra]\r\nA=1\r\n[Layout]\r\n"
                                           "MainWidth=900\r\n"));
    }

    void atomicReplaceLeavesNoTemporary()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("f.dat"));
        QVERIFY(WriteFileAtomically(path, "old").ok);
        QVERIFY(WriteFileAtomically(path, "new").ok);
        QCOMPARE(ReadBytes(path), QByteArray("new"));
        // The target is the only file left after two writes, so neither left its temporary file
        // behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("f.dat")});
        // The parent folder does not exist, so the write has to fail and name the file.
        const FileResult failed =
            WriteFileAtomically(dir.filePath(QStringLiteral("missing/f.dat")), "x");
        QVERIFY(!failed.ok);
        QVERIFY(failed.error.contains(QStringLiteral("f.dat")));
    }
};

QTEST_GUILESS_MAIN(TestPlatform)
#include "tst_platform.moc"
