/*
 * Tests that IniFile changes only the lines it is told to write and keeps each value on its own
 * line. Both tests parse a text, write some keys and compare the bytes that come out.
 */
#include "platform/core/inifile.h"

#include <QtTest>

class TestIniFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keepsWhatItDoesNotKnow()
    {
        IniFile ini;
        // The section and key differ in case from the names asked for below, and spaces surround
        // the key and value; the lookup must still find 7.
        ini.setText("; comment\r\n[general]\r\n  stanic = 7 \r\nOther=x\r\n\r\n[Extra]\r\nA=1\r\n");
        QCOMPARE(ini.readString(QStringLiteral("General"), QStringLiteral("Stanic"), {}),
                 QStringLiteral("7"));
        ini.writeString(QStringLiteral("General"), QStringLiteral("Stanic"), QStringLiteral("8"));
        ini.writeString(QStringLiteral("General"), QStringLiteral("Mena"), QStringLiteral("Kč"));
        ini.writeString(QStringLiteral("Layout"), QStringLiteral("MainWidth"),
                        QStringLiteral("900"));
        // The rewritten line takes the caller's spelling, while the section header keeps its own.
        // A new key goes before the blank line that ends its section, a new section to the end.
        // The letter č is the byte E8 in Windows-1250.
        QCOMPARE(ini.toBytes(), QByteArray("; comment\r\n[general]\r\nStanic=8\r\nOther=x\r\n"
                                           "Mena=K\xE8\r\n\r\n[Extra]\r\nA=1\r\n[Layout]\r\n"
                                           "MainWidth=900\r\n"));
    }

    // A line break in a value would end the key's line and start lines of its own.
    void aValueStaysOnItsLine_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("line");
        // A CR LF pair becomes one space, not two, and the would-be section stays part of the
        // value.
        QTest::newRow("CR LF") << QStringLiteral("1\r\n[Layout]\r\nMainWidth=1")
                               << QByteArray("Web=1 [Layout] MainWidth=1");
        QTest::newRow("LF") << QStringLiteral("a\nb") << QByteArray("Web=a b");
        QTest::newRow("CR") << QStringLiteral("a\rb\r") << QByteArray("Web=a b ");
    }
    void aValueStaysOnItsLine()
    {
        QFETCH(QString, value);
        QFETCH(QByteArray, line);
        IniFile ini;
        ini.setText("[General]\r\nWeb=\r\n[Layout]\r\nMainWidth=880\r\n");
        ini.writeString(QStringLiteral("General"), QStringLiteral("Web"), value);
        QCOMPARE(ini.toBytes(), "[General]\r\n" + line + "\r\n[Layout]\r\nMainWidth=880\r\n");
        // A fresh object parses the bytes, as a line that broke out of the value would only show
        // on the next read.
        IniFile reread;
        reread.setText(ini.toBytes());
        QCOMPARE(reread.readString(QStringLiteral("Layout"), QStringLiteral("MainWidth"), {}),
                 QStringLiteral("880"));
    }
};

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
