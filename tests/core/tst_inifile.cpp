#include "platform/core/inifile.h"

#include <QtTest>

class TestIniFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keepsWhatItDoesNotKnow()
    {
        IniFile ini;
        ini.setText("; comment\r\n[general]\r\n  stanic = 7 \r\nOther=x\r\n\r\n[Extra]\r\nA=1\r\n");
        QCOMPARE(ini.readString(QStringLiteral("General"), QStringLiteral("Stanic"), {}),
                 QStringLiteral("7"));
        ini.writeString(QStringLiteral("General"), QStringLiteral("Stanic"), QStringLiteral("8"));
        ini.writeString(QStringLiteral("General"), QStringLiteral("Mena"), QStringLiteral("Kč"));
        ini.writeString(QStringLiteral("Layout"), QStringLiteral("MainWidth"),
                        QStringLiteral("900"));
        QCOMPARE(ini.toBytes(), QByteArray("; comment\r\n[general]\r\nStanic=8\r\nOther=x\r\n"
                                           "Mena=K\xE8\r\n\r\n[Extra]\r\nA=1\r\n[Layout]\r\n"
                                           "MainWidth=900\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
