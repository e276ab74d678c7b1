/*
 * Checks the texts about memory, version and mail address, and the reading of memory figures they
 * rest on. The expected strings hold decimal commas, so the regional settings are pinned once
 * before the first case. FormatByteSize is tested by a table first, because the memory line is
 * built from sizes in the same form.
 */
#include "core/about/abouttexts.h"
#include "platform/core/memorystatus.h"
#include "testsupport.h"

#include <QUrlQuery>
#include <QtTest>

using namespace Qt::StringLiterals;

class TestAboutTexts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { PinCzechRegionalSettings(); }

    // The units are not pure powers of 1024: a KB is 1024 bytes, but an MB is 1000 KB and a GB
    // 1000 MB. So 1073741824 / 1024000000 = 1.048..., shown as 1,05 GB.
    void formatByteSize_data()
    {
        QTest::addColumn<quint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << quint64(0) << u"0 B"_s;
        QTest::newRow("512") << quint64(512) << u"512 B"_s;
        QTest::newRow("last byte count") << quint64(1023) << u"1023 B"_s;
        QTest::newRow("first KB") << quint64(1024) << u"1,00 KB"_s;
        QTest::newRow("1536") << quint64(1536) << u"1,50 KB"_s;
        // The limits differ between units: 1023500 bytes are still KB, while MB end at 1023000000
        // and the next byte is shown in GB, rounded up from 0.999.
        QTest::newRow("KB goes on past 1023000") << quint64(1023500) << u"999,51 KB"_s;
        QTest::newRow("first MB") << quint64(1024000) << u"1,00 MB"_s;
        QTest::newRow("last MB") << quint64(1023000000) << u"999,02 MB"_s;
        QTest::newRow("first byte above the MB range") << quint64(1023000001) << u"1,00 GB"_s;
        QTest::newRow("1 GiB") << quint64(1073741824) << u"1,05 GB"_s;
        QTest::newRow("2 GiB") << quint64(2147483648) << u"2,10 GB"_s;
        QTest::newRow("no thousands separator") << quint64(5120000000000) << u"5000,00 GB"_s;
    }
    void formatByteSize()
    {
        QFETCH(quint64, bytes);
        QTEST(FormatByteSize(bytes), "text");
    }

    void memoryLine()
    {
        QCOMPARE(MemoryStatusText(1536, 2147483648),
                 u"Volná fyzická paměť: 1,50 KB - celkem k dispozici: 2,10 GB"_s);
    }

    void versionText()
    {
        // Only the first number is set off by a point; the second and third are written together,
        // so 7 and 2 give 72.
        QCOMPARE(VersionText({1, 7, 2, 35}), u"1.72 (Build 35)"_s);
        QCOMPARE(VersionText({0, 0, 0, 0}), u"0.00 (Build 0)"_s);
    }

    // The subject's blanks and brackets are encoded; the mail program decodes the same subject.
    void mailUrl()
    {
        const QUrl url = MakerMailUrl(u"info@example.com"_s, u"1.72 (Build 35)"_s);
        QVERIFY(url.isValid());
        QCOMPARE(url.toEncoded(),
                 QByteArray("mailto:info@example.com?subject=Velmorin%201.72%20%28Build%2035%29"));
        QCOMPARE(url.scheme(), u"mailto"_s);
        QCOMPARE(url.path(), u"info@example.com"_s);
        QCOMPARE(QUrlQuery(url).queryItemValue(u"subject"_s, QUrl::FullyDecoded),
                 u"Velmorin 1.72 (Build 35)"_s);
    }

    void memInfo()
    {
        const QByteArray text = "MemTotal:        8000000 kB\n"
                                "MemFree:          100000 kB\n"
                                "MemAvailable:    2000000 kB\n"
                                "Buffers:           10000 kB\n";
        const auto status = ParseMemInfo(text);
        QVERIFY(status);
        // The kB of this format are 1024 bytes each, so the figures are multiplied before they are
        // stored.
        QCOMPARE(status->TotalPhys, quint64(8000000) * 1024);
        QCOMPARE(status->AvailPhys, quint64(2000000) * 1024);
        // Without MemAvailable the parse fails; MemFree is not used in its place, since it leaves
        // out memory the system could reclaim.
        QVERIFY(!ParseMemInfo("MemTotal: 8000000 kB\nMemFree: 100 kB\n"));

        // The running system gives something plausible.
        const TMemoryStatus system = GetMemoryStatus();
        QVERIFY(system.TotalPhys > 0);
        QVERIFY(system.AvailPhys <= system.TotalPhys);
    }
};

QTEST_GUILESS_MAIN(TestAboutTexts)
#include "tst_abouttexts.moc"
