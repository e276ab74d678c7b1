/*
 * Checks `LoadSettings` and `SaveSettings` through the settings.ini they share. Most cases write
 * chosen bytes, load them and compare the fields, with defaults expected wherever a key is missing
 * or unreadable. Saved files are compared as bytes, because the order of keys, the CRLF line ends
 * and the Windows-1250 text are part of what is tested. All cases use the same path in one
 * temporary directory, so a case that needs a clean start removes the file first.
 */
#include "core/settings/settings.h"
#include "testsupport.h"

#include <QTemporaryDir>
#include <QtTest>

class TestSettings : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path() const { return m_dir.filePath(QStringLiteral("settings.ini")); }

    // A null `ini` stands for no file at all, while an empty but non-null one would write an empty
    // file. The earlier file is removed first, so nothing from the previous case can be loaded.
    SettingsLoadResult loadFrom(const QByteArray &ini, TSettings &settings)
    {
        QFile::remove(path());
        if (!ini.isNull())
            WriteBytes(path(), ini);
        return LoadSettings(path(), settings, TWindowLayout{});
    }

private Q_SLOTS:
    void initTestCase() { PinCzechRegionalSettings(); }

    void defaultsWithoutFile()
    {
        TSettings settings;
        // Values other than the defaults, to show that loading without a file resets the fields
        // instead of leaving them alone.
        settings.Stanic = 3;
        settings.Mena = QStringLiteral("EUR");
        const SettingsLoadResult loaded = loadFrom(QByteArray(), settings);
        // A missing file is no error.
        QVERIFY(loaded.file.ok);
        QCOMPARE(settings.Stanic, 24);
        QCOMPARE(settings.DPH, 19.0);
        QCOMPARE(settings.Mena, QStringLiteral("Kč"));
        QCOMPARE(settings.CenaFixed.load(), 15.0);
        QCOMPARE(settings.TimeSlotLength.load(), 900u);
        QCOMPARE(settings.CenaTimeSlot.load(), 15.0);
        QVERIFY(settings.Web.isEmpty() && settings.Telefon.isEmpty());

        // The file does not exist at this point, so the save writes every section in its own
        // order. The byte E8 in `Mena` is "č" in Windows-1250.
        QVERIFY(SaveSettings(path(), settings, loaded.layout).ok);
        QCOMPARE(ReadBytes(path()),
                 QByteArray("[General]\r\nTelefon=\r\nWeb=\r\nStanic=24\r\n"
                            "CenaFixed=15\r\nTimeSlotLength=900\r\n"
                            "CenaTimeSlot=15\r\nDPH=19\r\nMena=K\xE8\r\n"
                            "ZaokrouhleniHotovosti=0,50\r\n"
                            "[Layout]\r\nMainWidth=880\r\nMainHeight=600\r\n"
                            "LB_Width=180\r\n[Uctenka]\r\nTisk=0\r\n"
                            "Tiskarna=\r\nPapir=80\r\nRadek1=\r\n"
                            "Radek2=\r\nRadek3=\r\n"
                            "[DPH]\r\nPodlePolozek=0\r\nSazby=21;12\r\nInternet=21\r\n"
                            "Neplatce=0\r\n[Prodejce]\r\nNazev=\r\nSidlo=\r\n"
                            "ICO=\r\nDIC=\r\nProvozovna=\r\n"));
    }

    void numbers_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("stanic");
        QTest::addColumn<double>("dph");
        QTest::addColumn<uint>("slot");
        // Each row sets one key, and the other two columns must keep their defaults, 19 and 900. A
        // station count out of range moves to the nearest limit, 1 or 64, while text that is no
        // number gives 24.
        QTest::newRow("Stanic=0") << QByteArray("Stanic=0") << 1 << 19.0 << 900u;
        QTest::newRow("Stanic=-5") << QByteArray("Stanic=-5") << 1 << 19.0 << 900u;
        QTest::newRow("Stanic=65") << QByteArray("Stanic=65") << 64 << 19.0 << 900u;
        QTest::newRow("Stanic=abc") << QByteArray("Stanic=abc") << 24 << 19.0 << 900u;
        // Hexadecimal is read, so 0x20 is 32; the bare prefix in the next row has no digits and
        // gives the default.
        QTest::newRow("Stanic=0x20") << QByteArray("Stanic=0x20") << 32 << 19.0 << 900u;
        QTest::newRow("Stanic=0x") << QByteArray("Stanic=0x") << 24 << 19.0 << 900u;
        QTest::newRow("stanic = 12 (case, blanks)")
            << QByteArray("stanic = 12") << 12 << 19.0 << 900u;
        // With the decimal comma in force a dot makes the whole value unreadable: the result is
        // the default 19, not 19.5 and not 195.
        QTest::newRow("DPH=19.5 under a comma") << QByteArray("DPH=19.5") << 24 << 19.0 << 900u;
        QTest::newRow("DPH=19,5") << QByteArray("DPH=19,5") << 24 << 19.5 << 900u;
        QTest::newRow("DPH empty") << QByteArray("DPH=") << 24 << 19.0 << 900u;
        // Digits may be missing on one side of the comma but not on both: ",5" is 0.5 and "20," is
        // 20, while a lone comma gives the default.
        QTest::newRow("DPH=,5") << QByteArray("DPH=,5") << 24 << 0.5 << 900u;
        QTest::newRow("DPH=20,") << QByteArray("DPH=20,") << 24 << 20.0 << 900u;
        // An exponent is accepted, 1,95 times ten being 19.5, but not without its digits, as "2e"
        // shows.
        QTest::newRow("DPH=1,95E+1") << QByteArray("DPH=1,95E+1") << 24 << 19.5 << 900u;
        QTest::newRow("DPH=,") << QByteArray("DPH=,") << 24 << 19.0 << 900u;
        QTest::newRow("DPH=2e") << QByteArray("DPH=2e") << 24 << 19.0 << 900u;
        QTest::newRow("DPH=1,5,0") << QByteArray("DPH=1,5,0") << 24 << 19.0 << 900u;
        // Zero and negative lengths go back to 900 instead of being moved to a lowest limit as
        // `Stanic` is.
        QTest::newRow("TimeSlotLength=0") << QByteArray("TimeSlotLength=0") << 24 << 19.0 << 900u;
        QTest::newRow("TimeSlotLength=-60")
            << QByteArray("TimeSlotLength=-60") << 24 << 19.0 << 900u;
        QTest::newRow("TimeSlotLength=60") << QByteArray("TimeSlotLength=60") << 24 << 19.0 << 60u;
    }
    void numbers()
    {
        QFETCH(QByteArray, line);
        TSettings settings;
        loadFrom("[General]\r\n" + line + "\r\n", settings);
        QTEST(settings.Stanic, "stanic");
        QTEST(settings.DPH, "dph");
        // `QTEST` needs exactly the column's type, so the atomic is read and cast to `uint`.
        QTEST(uint(settings.TimeSlotLength.load()), "slot");
    }

    void layout()
    {
        TSettings settings;
        // The layout passed in is the fallback for whatever the file lacks. These numbers differ
        // from the usual 880, 600 and 180, so a result shows which source it came from.
        const TWindowLayout current{1000, 700, 250};
        WriteBytes(path(), "[General]\r\nStanic=4\r\n");
        QCOMPARE(LoadSettings(path(), settings, current).layout.MainWidth, 1000);

        // Section names ignore case. Only the width is readable here: the height is missing and
        // LB_Width is no number, so both stay at 700 and 250.
        WriteBytes(path(), "[LAYOUT]\r\nMainWidth=1024\r\nLB_Width=abc\r\n");
        const TWindowLayout loaded = LoadSettings(path(), settings, current).layout;
        QCOMPARE(loaded.MainWidth, 1024);
        QCOMPARE(loaded.MainHeight, 700);
        QCOMPARE(loaded.LB_Width, 250);
    }

    // The rates, the rounding and the seller come back as saved; a bad value gives the default
    // that keeps the one rate and the rounding to 0,50.
    void billsByFile_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<bool>("byItem");
        QTest::addColumn<QString>("rates");
        QTest::addColumn<double>("internet");
        QTest::addColumn<int>("rounding");
        QTest::newRow("defaults") << QByteArray() << false << "21;12" << 21.0
                                  << int(TCashRounding::Half);
        // Semicolons part the rates and the comma is decimal, so "21;12;0;10,5" is four rates,
        // zero among them.
        QTest::newRow("set") << QByteArray("[DPH]\r\nPodlePolozek=1\r\nSazby=21;12;0;10,5\r\n"
                                           "Internet=12\r\n[General]\r\n"
                                           "ZaokrouhleniHotovosti=1,00\r\n")
                             << true << "21;12;0;10,5" << 12.0 << int(TCashRounding::Whole);
        QTest::newRow("no rounding") << QByteArray("[General]\r\nZaokrouhleniHotovosti=0\r\n")
                                     << false << "21;12" << 21.0 << int(TCashRounding::None);
        // One bad entry discards the whole list: "21;abc" gives 21;12 and not 21 alone. A rate of
        // 121 and a rounding step of 0,10 are refused in the same way.
        QTest::newRow("bad values")
            << QByteArray("[DPH]\r\nPodlePolozek=ano\r\nSazby=21;abc\r\nInternet=121\r\n"
                          "[General]\r\nZaokrouhleniHotovosti=0,10\r\n")
            << false << "21;12" << 21.0 << int(TCashRounding::Half);
        // A repeated rate is dropped and the order of the rest is kept.
        QTest::newRow("repeated rate") << QByteArray("[DPH]\r\nSazby=12;12;21\r\n") << false
                                       << "12;21" << 21.0 << int(TCashRounding::Half);
    }
    void billsByFile()
    {
        QFETCH(QByteArray, ini);
        TSettings settings;
        loadFrom(ini, settings);
        QTEST(settings.DphPodlePolozek, "byItem");
        QTEST(VatRatesText(settings.DphSazby), "rates");
        QTEST(settings.DphInternet, "internet");
        QTEST(int(settings.ZaokrouhleniHotovosti), "rounding");

        // Set away from the default, so that finding it in `again` proves it went through the
        // file.
        settings.Neplatce = true;
        settings.Prodejce = {QStringLiteral("Kavárna U Čápa s.r.o."), QStringLiteral("Dlouhá 5"),
                             QStringLiteral("12345678"), QStringLiteral("CZ12345678"),
                             QStringLiteral("Krátká 3")};
        QVERIFY(SaveSettings(path(), settings, {}).ok);
        // A fresh object: what it holds after loading cannot be left over from `settings`.
        TSettings again;
        LoadSettings(path(), again, {});
        QCOMPARE(again.DphPodlePolozek, settings.DphPodlePolozek);
        QCOMPARE(again.DphSazby, settings.DphSazby);
        QCOMPARE(again.DphInternet, settings.DphInternet);
        QCOMPARE(again.ZaokrouhleniHotovosti, settings.ZaokrouhleniHotovosti);
        QVERIFY(again.Neplatce);
        QCOMPARE(again.Prodejce.Nazev, settings.Prodejce.Nazev);
        QCOMPARE(again.Prodejce.DIC, settings.Prodejce.DIC);
        QCOMPARE(again.Prodejce.Provozovna, settings.Prodejce.Provozovna);
        // E1 and C8 are "á" and "Č". A hex escape in C++ takes in every hex digit that follows, so
        // a letter from a to f right after one would need a split literal.
        QVERIFY(
            ReadBytes(path()).contains("[Prodejce]\r\nNazev=Kav\xE1rna U \xC8\xE1pa s.r.o.\r\n"));
    }

    // The receipt's choices come back as saved, the header lines in Windows-1250; values no
    // choice knows print nothing on the 80 mm roll.
    void receipt()
    {
        TSettings settings;
        settings.ReceiptPrint = TReceiptPrint::Ask;
        settings.ReceiptPrinter = QStringLiteral("Pokladna PDF");
        settings.ReceiptPaper = TReceiptPaper::Roll58;
        settings.ReceiptHeader = {QStringLiteral("Kavárna U Čápa"), QStringLiteral("Dlouhá 5"),
                                  QStringLiteral("DIČ CZ12345678")};
        // Saving keeps lines it finds, so the file is removed to leave only what this save writes.
        QFile::remove(path());
        QVERIFY(SaveSettings(path(), settings, TWindowLayout{}).ok);
        QVERIFY(ReadBytes(path()).contains("Radek1=Kav\xE1rna U \xC8\xE1pa\r\n"));
        TSettings loaded;
        LoadSettings(path(), loaded, TWindowLayout{});
        QCOMPARE(loaded.ReceiptPrint, TReceiptPrint::Ask);
        QCOMPARE(loaded.ReceiptPrinter, settings.ReceiptPrinter);
        QCOMPARE(loaded.ReceiptPaper, TReceiptPaper::Roll58);
        QCOMPARE(loaded.ReceiptHeader, settings.ReceiptHeader);
        // The report printer is still empty, and its section is left out altogether.
        QVERIFY(!ReadBytes(path()).contains("[Reporty]"));

        // The report's printer, once there is one, and the goods column's width only when chosen.
        settings.ReportPrinter = QStringLiteral("Kancelář");
        QFile::remove(path());
        // `NoLeftWidth` stands for a width nobody chose. Starting without a file makes sure an
        // LB_Width from the save above cannot be found instead.
        QVERIFY(SaveSettings(path(), settings, TWindowLayout{880, 600, NoLeftWidth}).ok);
        QVERIFY(!ReadBytes(path()).contains("LB_Width"));
        LoadSettings(path(), loaded, TWindowLayout{});
        QCOMPARE(loaded.ReportPrinter, settings.ReportPrinter);

        // `loaded` still holds Ask and Roll58 from the load above, so the unknown values must
        // replace them and not just be ignored.
        loadFrom("[Uctenka]\r\nTisk=7\r\nPapir=A5\r\n", loaded);
        QCOMPARE(loaded.ReceiptPrint, TReceiptPrint::Never);
        QCOMPARE(loaded.ReceiptPaper, TReceiptPaper::Roll80);
        loadFrom("[Uctenka]\r\nTisk=2\r\nPapir=A4\r\n", loaded);
        QCOMPARE(loaded.ReceiptPrint, TReceiptPrint::Always);
        QCOMPARE(loaded.ReceiptPaper, TReceiptPaper::A4);
    }

    void saveKeepsOtherLines()
    {
        // The comment, the unknown Logo key and the whole Printer section must survive the save.
        // The "é" here is UTF-8, not Windows-1250, and its bytes have to come back unchanged.
        WriteBytes(path(), "; café\r\n[General]\r\nMena=EUR\r\nLogo=x.png\r\n\r\n[Printer]\r\n"
                           "Port=LPT1\r\n[layout]\r\nmainwidth=1\r\n");
        TSettings settings;
        const TWindowLayout layout = LoadSettings(path(), settings, {}).layout;
        QCOMPARE(settings.Mena, QStringLiteral("EUR"));
        settings.CenaTimeSlot = 12.5;
        QVERIFY(SaveSettings(path(), settings, layout).ok);
        // Known keys already present are rewritten where they stand, so Mena stays first and
        // mainwidth becomes MainWidth under the old [layout] heading. Missing keys go to the end
        // of their section, before the blank line that parts it from [Printer]; missing sections
        // go to the end of the file.
        QCOMPARE(
            ReadBytes(path()),
            QByteArray(
                "; café\r\n[General]\r\nMena=EUR\r\nLogo=x.png\r\n"
                "Telefon=\r\nWeb=\r\nStanic=24\r\nCenaFixed=15\r\n"
                "TimeSlotLength=900\r\nCenaTimeSlot=12,5\r\n"
                "DPH=19\r\nZaokrouhleniHotovosti=0,50\r\n\r\n[Printer]\r\nPort=LPT1\r\n[layout]\r\n"
                "MainWidth=1\r\nMainHeight=600\r\nLB_Width=180\r\n"
                "[Uctenka]\r\nTisk=0\r\nTiskarna=\r\nPapir=80\r\n"
                "Radek1=\r\nRadek2=\r\nRadek3=\r\n"
                "[DPH]\r\nPodlePolozek=0\r\nSazby=21;12\r\nInternet=21\r\n"
                "Neplatce=0\r\n[Prodejce]\r\nNazev=\r\nSidlo=\r\n"
                "ICO=\r\nDIC=\r\nProvozovna=\r\n"));
    }

    void unwritableFile()
    {
        // The folder "gone" does not exist, and saving is expected to report that rather than
        // create it.
        const QString missingFolder = m_dir.filePath(QStringLiteral("gone/settings.ini"));
        TSettings settings;
        const FileResult result = SaveSettings(missingFolder, settings, {});
        QVERIFY(!result.ok);
        QCOMPARE(result.error, QStringLiteral("Unable to write to ") + missingFolder);
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
