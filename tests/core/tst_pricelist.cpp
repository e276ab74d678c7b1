/*
 * Checks how a price list goes out to a CSV file and comes back, with files in a temporary folder.
 * Most tests save a catalogue or write a CSV, run ExportPrices or ImportPrices on the paths in
 * m_files, and then compare the status, the message and the bytes on disk; the tests of pure
 * reading call PriceListCsv::Parse directly. A refused import has to leave the price list byte for
 * byte as it was. The tests share one folder and the process-wide regional settings, so init()
 * must put both back before each run.
 */
#include "core/catalogue/goodscatalogue.h"
#include "core/catalogue/pricelistcsv.h"
#include "core/catalogue/pricelisttool.h"
#include "platform/core/binarystream.h"
#include "platform/core/cp1250.h"
#include "testsupport.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// restore.dat: the goods count, the direct sale's number and counts, then station records.
QByteArray restoreFile(const std::vector<int32_t> &saleCounts, bool withStation)
{
    // The sizes matter to the damaged-file case. For {0, 2} without a station this writes 4 bytes
    // of count, 4 of text length, 10 of text and two counts of 4, which makes 26 bytes.
    BinaryWriter out;
    // Text is stored as its length in bytes followed by the bytes, with no terminator.
    auto text = [&out](const QByteArray &bytes) {
        out.putInt32(int32_t(bytes.size()));
        out.putBytes(bytes);
    };
    out.putInt32(int32_t(saleCounts.size()));
    text("2612140001");
    for (int32_t count : saleCounts)
        out.putInt32(count);
    if (withStation) {
        out.putInt32(4);
        out.putDouble(46005.5);
        text("2612140002");
        // The station's own counts are all zero. With {0, 0} for the direct sale, the mere
        // presence of the station record is then what makes an import refuse.
        for (size_t i = 0; i < saleCounts.size(); ++i)
            out.putInt32(0);
    }
    return out.data();
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills a table, and the slot of
// the same name without the ending runs once per row, taking its values with QFETCH. A failed
// QVERIFY or QCOMPARE returns from the function it stands in, so later lines may rely on earlier
// checks.
class TestPriceList : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The paths handed to the export and import tools. They all point into m_dir, so that no test
    // reaches real data.
    TPriceListFiles m_files;

    QString path(const QString &name) const { return m_dir.filePath(name); }
    QString csv() const { return path(QStringLiteral("cenik.csv")); }

    // Nine goods that cover the edges of the format: a separator and quotes inside names, both
    // ends of the price range, items with and without a tax rate, and names that a spreadsheet
    // could take for formulas.
    static GoodsCatalogue sample()
    {
        GoodsCatalogue goods;
        goods.AddItem(QStringLiteral("Káva"), 25.5, 12.0);
        goods.AddItem(QStringLiteral("Čaj; zelený"), 18);
        goods.AddItem(QStringLiteral("Tisk A4 \"barevný\""), 0, 21.0);
        goods.AddItem(QStringLiteral("Sleva stálý zákazník"), -12.3);
        goods.AddItem(QStringLiteral("Žluťoučký kůň úpěl ódy!!"), 999999.99);
        goods.AddItem(QStringLiteral("čaj"), -999999.99);
        // What a spreadsheet would run, with and without apostrophes of its own, 25 characters.
        goods.AddItem(QStringLiteral("=1+1"), 1);
        // This name already begins with an apostrophe, so export must add another (''-sleva).
        // Otherwise import, which takes one off, would lose the item's own.
        goods.AddItem(QStringLiteral("'-sleva"), -1);
        // Exactly 25 characters, the longest name allowed. In the CSV it has 26 with the added
        // apostrophe, so import has to take that off before it measures the length.
        goods.AddItem(QStringLiteral("@Tisk A4 oboustranně 2 ks"), 4);
        return goods;
    }

private Q_SLOTS:
    void init()
    {
        // Needed before every run, because exportThenImportKeepsTheFile changes the decimal
        // separator for the whole process.
        PinCzechRegionalSettings();
        // The folder outlives the single test. A price list, .bak copy, rates file or lock left by
        // an earlier data row would spoil the checks that such a file does not exist.
        for (const QString &name : QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(path(name));
        m_files.goods = path(QStringLiteral("zbozi.dat"));
        m_files.restore = path(QStringLiteral("restore.dat"));
        m_files.dataFolderLock = path(QStringLiteral("velmorin.lock"));
    }

    void exportFormat()
    {
        QVERIFY(sample().SaveGoods(m_files.goods).ok);
        const TToolOutcome outcome = ExportPrices(csv(), false, m_files);
        QCOMPARE(outcome.status, 0);
        // A name with a semicolon or a quote is quoted and its inner quotes doubled. An item
        // without a rate keeps its last separator with nothing after it, which differs from a rate
        // of zero.
        const QString expected = QStringLiteral("název;cena;sazba_DPH\r\n"
                                                "Káva;25,50;12,00\r\n"
                                                "\"Čaj; zelený\";18,00;\r\n"
                                                "\"Tisk A4 \"\"barevný\"\"\";0,00;21,00\r\n"
                                                "Sleva stálý zákazník;-12,30;\r\n"
                                                "Žluťoučký kůň úpěl ódy!!;999999,99;\r\n"
                                                "čaj;-999999,99;\r\n"
                                                "\"'=1+1\";1,00;\r\n"
                                                "\"''-sleva\";-1,00;\r\n"
                                                "\"'@Tisk A4 oboustranně 2 ks\";4,00;\r\n");
        QCOMPARE(ReadBytes(csv()), ToCp1250(expected));
        QVERIFY(ExportPrices(csv(), true, m_files).status == 0);
        // toUtf8() writes no byte-order mark, so the expected one is put in front by hand.
        QCOMPARE(ReadBytes(csv()), "\xEF\xBB\xBF" + expected.toUtf8());
    }

    // Whatever the encoding and the regional separator, the file comes back byte for byte.
    void exportThenImportKeepsTheFile_data()
    {
        QTest::addColumn<bool>("utf8");
        QTest::addColumn<QChar>("separator");
        QTest::newRow("Windows-1250, comma") << false << QChar(u',');
        QTest::newRow("UTF-8, comma") << true << QChar(u',');
        QTest::newRow("Windows-1250, point") << false << QChar(u'.');
    }
    void exportThenImportKeepsTheFile()
    {
        QFETCH(bool, utf8);
        QFETCH(QChar, separator);
        RegionalSettings regional = RegionalSettings::current();
        regional.decimalSeparator = separator;
        RegionalSettings::setCurrent(regional);
        QVERIFY(sample().SaveGoods(m_files.goods).ok);
        const QByteArray before = ReadBytes(m_files.goods);
        // Rates live in a file of their own beside the price list, hence the two separate
        // snapshots.
        const QString rates = GoodsCatalogue::RatesPath(m_files.goods);
        const QByteArray ratesBefore = ReadBytes(rates);

        QCOMPARE(ExportPrices(csv(), utf8, m_files).status, 0);
        // With the rates file gone, the rates can only come back from the third column of the CSV.
        QVERIFY(QFile::remove(rates));
        const TToolOutcome imported = ImportPrices(csv(), m_files);
        QVERIFY2(imported.status == 0, qPrintable(imported.text));
        QCOMPARE(ReadBytes(m_files.goods), before);
        // The rates come back with their items.
        QCOMPARE(ReadBytes(rates), ratesBefore);
        // A successful import keeps the list it replaced under .bak. A refused one must not make
        // that file, as badLineChangesNothing checks.
        QCOMPARE(ReadBytes(m_files.goods + QStringLiteral(".bak")), before);
    }

    // What a spreadsheet or a hand may write, all read alike.
    void readsEitherForm_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("header, CR LF, comma")
            << ToCp1250(QStringLiteral("název;cena\r\nČaj;18,5\r\nKáva;-2\r\n"));
        // Without a header the first line is already goods, and without a mark the encoding has to
        // be told from the bytes themselves.
        QTest::newRow("no header, LF, point, UTF-8 without mark")
            << QStringLiteral("Čaj;18.5\nKáva;-2").toUtf8();
        // The first goods line splits into four fields, the last two empty. Empty columns at the
        // end are dropped before the count is checked, whereas Čaj;5;6;7 is refused for having
        // four. The price "-2," with nothing after the comma reads as -2.
        QTest::newRow("header in capitals, blanks, empty lines and columns")
            << ToCp1250(QStringLiteral("NÁZEV ; Cena \r\n\r\n  Čaj\t; 18,50 ;;\r\n\"Káva\";-2,;\r\n"
                                       "\r\n\r\n"));
        QTest::newRow("UTF-8 with mark, quoted, point without leading digit")
            << "\xEF\xBB\xBF" + QStringLiteral("\"Čaj\";18.50\r\nKáva;\"-2.00\"\r\n").toUtf8();
    }
    void readsEitherForm()
    {
        QFETCH(QByteArray, file);
        const PriceListCsv::Contents contents = PriceListCsv::Parse(file);
        QVERIFY(contents.errors.empty());
        // Checked before the entries are indexed: a wrong count ends the test here instead of
        // reading past the end.
        QCOMPARE(contents.entries.size(), size_t(2));
        QCOMPARE(contents.entries[0].name, QStringLiteral("Čaj"));
        QCOMPARE(contents.entries[0].price, 18.5);
        QCOMPARE(contents.entries[1].name, QStringLiteral("Káva"));
        QCOMPARE(contents.entries[1].price, -2.0);
    }

    // A line ends at LF, one CR before it included; any other CR stays in its field, as the
    // journals' readers take it: a blank at a field's edge, a control character inside a name.
    void carriageReturns_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("error"); // "line: reason" of the first error, if any
        QTest::newRow("CR LF and LF")
            << QByteArray("Pivo;30\r\nKofola;20\n")
            << QStringList{QStringLiteral("Pivo"), QStringLiteral("Kofola")} << QString();
        // In "30\r\r\n" the last CR belongs to the line end and the first stays in the price
        // field, where it is trimmed like a blank. The line "\r\r\n" is left with one CR, counts
        // as empty and gives no entry.
        QTest::newRow("bare CRs before the line end")
            << QByteArray("Pivo;30\r\r\nKofola;20\r\r\r\n\r\r\n")
            << QStringList{QStringLiteral("Pivo"), QStringLiteral("Kofola")} << QString();
        // No LF stands between the two records, so they are one line with three fields: Pivo,
        // "30\rKofola" and 20. The second is no number, and the message shows its CR as a question
        // mark.
        QTest::newRow("bare CR between records")
            << QByteArray("Pivo;30\rKofola;20\r\n") << QStringList()
            << QStringLiteral("1: cena „30?Kofola“ není číslo");
        QTest::newRow("bare CR in a quoted name")
            << QByteArray("\"Pi\rvo\";30\r\n") << QStringList()
            << QStringLiteral("1: název obsahuje řídicí znak");
        QTest::newRow("LF in a quoted name ends its line")
            << QByteArray("\"Pi\nvo\";30\r\nKofola;20\r\n")
            << QStringList{QStringLiteral("vo\""), QStringLiteral("Kofola")}
            << QStringLiteral("1: pole v uvozovkách není uzavřené");
    }
    void carriageReturns()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, names);
        QFETCH(QString, error);
        const PriceListCsv::Contents contents = PriceListCsv::Parse(file);
        QStringList read;
        for (const PriceListCsv::Entry &entry : contents.entries)
            read << entry.name;
        QCOMPARE(read, names);
        const QString first = contents.errors.empty()
                                  ? QString()
                                  : QString::number(contents.errors[0].line) +
                                        QStringLiteral(": ") + contents.errors[0].reason;
        // The expected text is only the start of the reason. Every string starts with an empty
        // one, so a row that expects no error needs its own test that there is none.
        QVERIFY2(error.isEmpty() ? first.isEmpty() : first.startsWith(error), qPrintable(first));
    }

    // One bad line refuses the file; the message names the line and the reason.
    void badLineChangesNothing_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("message");
        QTest::newRow("name of blanks") << " \t ;5"
                                        << "řádek 3: název je prázdný";
        // One letter over the limit of 25.
        QTest::newRow("26 characters") << "Abcdefghijklmnopqrstuvwxyz;5"
                                       << "řádek 3: název je delší než 25 znaků";
        QTest::newRow("same name as line 2") << "  Káva ;5"
                                             << "řádek 3: název „Káva“ už je na řádku 2";
        // Windows-1250 has the euro sign but not the star, so the message must name the star
        // alone.
        QTest::newRow("not in Windows-1250")
            << "Čaj €uro ★;5"
            << "řádek 3: název obsahuje \"★\", který Windows-1250 nemá";
        QTest::newRow("byte-order mark inside")
            << "Ča\uFEFFj;5"
            << "řádek 3: název obsahuje U+FEFF, který Windows-1250 nemá";
        QTest::newRow("byte-order mark first")
            << QChar(0xFEFF) + QStringLiteral("Čaj;5")
            << "řádek 3: název obsahuje U+FEFF, který Windows-1250 nemá";
        QTest::newRow("control character") << "Ča\x01j;5"
                                           << "řádek 3: název obsahuje řídicí";
        QTest::newRow("price not a number") << "Čaj;5 Kč"
                                            << "řádek 3: cena „5 Kč“ není číslo";
        QTest::newRow("thousands separator") << "Čaj;1.234,50"
                                             << "řádek 3: cena „1.234,50“ není číslo";
        // The separator is there, so this line has two fields. The fault is the empty price, not
        // the number of fields.
        QTest::newRow("empty price") << "Čaj;"
                                     << "řádek 3: cena „“ není číslo";
        // A third decimal is refused and not rounded, so no price changes silently on its way in.
        QTest::newRow("three decimals") << "Čaj;1,005"
                                        << "řádek 3: cena 1,005 má víc než dvě desetinná místa";
        // The ends of the range are themselves allowed: sample() holds both 999999.99 and
        // -999999.99, and they survive the round trip.
        QTest::newRow("above the range")
            << "Čaj;1000000"
            << "řádek 3: cena 1000000 leží mimo -999999.99 .. 999999.99";
        QTest::newRow("below the range")
            << "Čaj;-1000000,00"
            << "řádek 3: cena -1000000,00 leží mimo -999999.99 .. 999999.99";
        QTest::newRow("one field")
            << "Čaj"
            << "řádek 3: očekávána 2 nebo 3 pole (název;cena;sazba_DPH), nalezeno 1";
        QTest::newRow("four fields")
            << "Čaj;5;6;7"
            << "řádek 3: očekávána 2 nebo 3 pole (název;cena;sazba_DPH), nalezeno 4";
        QTest::newRow("rate above 100") << "Čaj;5;121"
                                        << "řádek 3: sazba DPH 121 leží mimo";
        QTest::newRow("rate with three decimals") << "Čaj;5;12,125"
                                                  << "řádek 3: sazba DPH „12,125“ není číslo";
        // Faults of one line are joined by a semicolon into a single message, so the line counts
        // as one bad line.
        QTest::newRow("two faults at once") << ";x"
                                            << "řádek 3: název je prázdný; cena „x“ není číslo";
        QTest::newRow("quote not closed") << "\"Čaj;5\r\nPivo;30"
                                          << "řádek 3: pole v uvozovkách není uzavřené";
    }
    void badLineChangesNothing()
    {
        QFETCH(QString, line);
        QFETCH(QString, message);
        QVERIFY(sample().SaveGoods(m_files.goods).ok);
        const QByteArray before = ReadBytes(m_files.goods);
        WriteBytes(csv(), (QStringLiteral("název;cena\r\nKáva;1\r\n") + line +
                           QStringLiteral("\r\nPivo;30\r\n"))
                              .toUtf8());

        const TToolOutcome outcome = ImportPrices(csv(), m_files);
        QCOMPARE(outcome.status, 1);
        QVERIFY2(outcome.text.contains(message), qPrintable(outcome.text));
        QVERIFY(outcome.text.startsWith(QStringLiteral("Ceník nebyl změněn")));
        QCOMPARE(ReadBytes(m_files.goods), before);
        QVERIFY(!QFile::exists(m_files.goods + QStringLiteral(".bak")));
    }

    // A soft hyphen has its own Windows-1250 byte and is kept as it is; a second byte-order mark
    // at the start of the file is text that the code page lacks.
    void namesAreKeptExactly()
    {
        // The mark at the start only tells the encoding. The soft hyphen U+00AD must end up as the
        // byte AD between E1 and "va".
        WriteBytes(csv(), "\xEF\xBB\xBF" + QStringLiteral("Ká\u00ADva;5\r\n").toUtf8());
        QCOMPARE(ImportPrices(csv(), m_files).status, 0);
        QVERIFY(ReadBytes(m_files.goods).contains("K\xE1\xADva"));

        WriteBytes(csv(), "\xEF\xBB\xBF\xEF\xBB\xBFPivo;5\r\n");
        const TToolOutcome outcome = ImportPrices(csv(), m_files);
        QCOMPARE(outcome.status, 1);
        QVERIFY2(outcome.text.contains(QStringLiteral("řádek 1: název obsahuje U+FEFF")),
                 qPrintable(outcome.text));
    }

    void everyBadLineIsListed()
    {
        WriteBytes(csv(), "Kava;1\r\n;2\r\nCaj;x\r\nKava;3\r\n");
        const TToolOutcome outcome = ImportPrices(csv(), m_files);
        QCOMPARE(outcome.status, 1);
        QVERIFY2(outcome.text.contains(QStringLiteral("chybných řádků: 3.")),
                 qPrintable(outcome.text));
        for (const char *line : {"řádek 2: ", "řádek 3: ", "řádek 4: "})
            QVERIFY2(outcome.text.contains(QString::fromUtf8(line)), qPrintable(outcome.text));
        QVERIFY(!QFile::exists(m_files.goods));
    }

    // A file far beyond any price list is refused unread, a device that never ends included;
    // one of exactly the limit is read, and its empty lines make nothing.
    void fileSizeLimit_data()
    {
        QTest::addColumn<QString>("source"); // what the import is given
        QTest::addColumn<bool>("refused");
        QTest::newRow("2 GiB, sparse") << "sparse" << true;
        QTest::newRow("one byte over") << "over" << true;
        // This source has no end, so an import that read until the end of the file would never
        // return.
        QTest::newRow("an endless device") << "/dev/zero" << true;
        QTest::newRow("the limit, in bare CRs") << "limit" << false;
    }
    void fileSizeLimit()
    {
        QFETCH(QString, source);
        QFETCH(bool, refused);
        QVERIFY(sample().SaveGoods(m_files.goods).ok);
        const QByteArray before = ReadBytes(m_files.goods);
        QString file = csv();
        if (source == u"sparse") {
            QFile sparse(file);
            QVERIFY(sparse.open(QIODevice::WriteOnly));
            // The cast comes before the shift because 2 << 30 does not fit a 32-bit int. Resizing
            // sets the length without writing 2 GiB of data.
            QVERIFY(sparse.resize(qint64(2) << 30));
        } else if (source == u"over") {
            // "Pivo;30\r\n" is 9 bytes, and MaxFileBytes - 8 more make MaxFileBytes + 1.
            QVERIFY(
                WriteBytes(file, "Pivo;30\r\n" + QByteArray(PriceListCsv::MaxFileBytes - 8, '\n')));
        } else if (source == u"limit") {
            // "Pivo;30\r" is 8 bytes, so the file has exactly MaxFileBytes. It holds no LF and is
            // therefore one single line, whose price field ends in millions of CRs to be trimmed,
            // which leaves one item.
            QVERIFY(
                WriteBytes(file, "Pivo;30\r" + QByteArray(PriceListCsv::MaxFileBytes - 8, '\r')));
        } else {
            file = source;
        }

        const TToolOutcome outcome = ImportPrices(file, m_files);
        if (refused) {
            QCOMPARE(outcome.status, 1);
            QVERIFY2(outcome.text.contains(QStringLiteral("větší než 16 MiB")),
                     qPrintable(outcome.text));
            QCOMPARE(ReadBytes(m_files.goods), before);
        } else {
            QVERIFY2(outcome.status == 0, qPrintable(outcome.text));
            QVERIFY2(outcome.text.contains(QStringLiteral("položek: 1.")),
                     qPrintable(outcome.text));
        }
    }

    // Up to MaxGoods lines of goods are imported; one more refuses the file without a line of
    // it listed.
    void goodsLimit_data()
    {
        QTest::addColumn<int>("goods");
        QTest::addColumn<bool>("refused");
        QTest::newRow("at the limit") << int(PriceListCsv::MaxGoods) << false;
        QTest::newRow("one more, and that one bad") << int(PriceListCsv::MaxGoods) + 1 << true;
    }
    void goodsLimit()
    {
        QFETCH(int, goods);
        QFETCH(bool, refused);
        QByteArray file = "n\xE1zev;cena\r\n";
        // The loop writes goods - 1 lines and the line after it brings the total to goods. The
        // number in each name keeps the names distinct, so no line is refused as a duplicate.
        for (int i = 1; i < goods; ++i)
            file += "Zbo\x9e\xed " + QByteArray::number(i) + ";" + QByteArray::number(i) + "\r\n";
        file += refused ? "Zbytek;x\r\n" : "Zbytek;1\r\n";
        WriteBytes(csv(), file);
        const TToolOutcome outcome = ImportPrices(csv(), m_files);
        QCOMPARE(outcome.status, refused ? 1 : 0);
        if (refused) {
            QVERIFY2(outcome.text.contains(QStringLiteral("víc než 10000 položek")),
                     qPrintable(outcome.text));
            QVERIFY(!outcome.text.contains(QStringLiteral("line ")));
            QVERIFY(!QFile::exists(m_files.goods));
        } else {
            // The saved file is loaded into a fresh catalogue, so the count comes from the disk
            // and not from the import's message.
            GoodsCatalogue imported;
            QCOMPARE(imported.LoadGoods(m_files.goods).status, DataFileLoad::Loaded);
            QCOMPARE(imported.GoodsCount(), goods);
        }
    }

    // Every bad line is counted, the first MaxListedErrors listed; a field quoted in a reason is
    // cut short and shows no control character.
    void errorListIsBounded()
    {
        QByteArray file =
            "\x1b[2J" + QByteArray(1 << 20, 'x') + ";\x1b[31m" + QByteArray(1 << 20, '9') + "\r\n";
        for (int i = 2; i <= 150; ++i)
            file += "Zbo\x9e\xed;x\r\n";
        WriteBytes(csv(), file);
        const TToolOutcome outcome = ImportPrices(csv(), m_files);
        QCOMPARE(outcome.status, 1);
        QVERIFY2(outcome.text.contains(QStringLiteral("chybných řádků: 150.")),
                 qPrintable(outcome.text));
        QVERIFY(outcome.text.contains(QStringLiteral("\nřádek 100: ")));
        QVERIFY(!outcome.text.contains(QStringLiteral("\nřádek 101: ")));
        QVERIFY(outcome.text.contains(QStringLiteral("(vypsáno je prvních 100)")));
        QVERIFY(outcome.text.size() < 20000);
        // The line feed is the one control character allowed, as it separates the listed lines.
        QVERIFY(std::none_of(outcome.text.cbegin(), outcome.text.cend(), [](QChar c) {
            return c.category() == QChar::Other_Control && c != u'\n';
        }));
        // The quoted price is cut to 40 characters: the question mark that replaces the escape
        // character, the four of "[31m" and 35 nines. An ellipsis marks the cut.
        QVERIFY2(outcome.text.contains(QStringLiteral("řádek 1: název je delší než 25 "
                                                      "znaků; cena „?[31m") +
                                       QString(35, u'9') + QStringLiteral("…“ není číslo")),
                 qPrintable(outcome.text.left(400)));
    }

    void emptyFileIsRefused()
    {
        // A header with no goods under it is an error, so an import cannot replace a price list
        // with an empty one.
        WriteBytes(csv(), "n\xE1zev;cena\r\n");
        QCOMPARE(ImportPrices(csv(), m_files).status, 1);
        QVERIFY(!QFile::exists(m_files.goods));
    }

    void refusedWhileTheCashDeskRuns()
    {
        QVERIFY(sample().SaveGoods(m_files.goods).ok);
        const QByteArray before = ReadBytes(m_files.goods);
        WriteBytes(csv(), "Pivo;30\r\n");
        InstanceLock running(m_files.dataFolderLock, InstanceLock::Owner::Anyone);
        // The test takes the lock on the same path the import uses, and so stands in for a running
        // cash desk.
        QCOMPARE(running.tryTake(), InstanceLockState::Taken);

        const TToolOutcome refused = ImportPrices(csv(), m_files);
        QCOMPARE(refused.status, 1);
        QVERIFY2(refused.text.contains(QStringLiteral("pokladna běží")), qPrintable(refused.text));
        QCOMPARE(ReadBytes(m_files.goods), before);

        // The lock has to be released before the second import, which must now succeed and really
        // change the list.
        running.release();
        QCOMPARE(ImportPrices(csv(), m_files).status, 0);
        QVERIFY(ReadBytes(m_files.goods) != before);
        // The import let go of the lock.
        QCOMPARE(running.tryTake(), InstanceLockState::Taken);
    }

    void openAccountsInRestoreFile_data()
    {
        QTest::addColumn<QByteArray>("restore");
        QTest::addColumn<bool>("refused");
        QTest::newRow("a station's account") << restoreFile({0, 0}, true) << true;
        QTest::newRow("goods on the direct sale") << restoreFile({0, 2}, false) << true;
        // Ten of the 26 bytes remain, so the file breaks off two characters into the sale's
        // number. Whether goods are open cannot be read from it, and the import refuses.
        QTest::newRow("damaged") << restoreFile({0, 2}, false).left(10) << true;
        // The file counts two goods while the saved list has nine. That difference alone is no
        // reason to refuse; only open accounts or damage are.
        QTest::newRow("nothing open") << restoreFile({0, 0}, false) << false;
    }
    void openAccountsInRestoreFile()
    {
        QFETCH(QByteArray, restore);
        QFETCH(bool, refused);
        QVERIFY(sample().SaveGoods(m_files.goods).ok);
        const QByteArray before = ReadBytes(m_files.goods);
        WriteBytes(m_files.restore, restore);
        WriteBytes(csv(), "Pivo;30\r\n");

        const TToolOutcome outcome = ImportPrices(csv(), m_files);
        QCOMPARE(outcome.status, refused ? 1 : 0);
        if (refused) {
            QVERIFY2(outcome.text.contains(QStringLiteral("restore.dat")),
                     qPrintable(outcome.text));
            QCOMPARE(ReadBytes(m_files.goods), before);
            QCOMPARE(ReadBytes(m_files.restore), restore);
        } else {
            // Its goods count would contradict the new list at the next start.
            QVERIFY(!QFile::exists(m_files.restore));
        }
    }

    // Export only reads: a damaged price list is left for the cash desk to deal with.
    void exportLeavesDamagedFileAlone()
    {
        // The length is given because the zero bytes would otherwise end the string after its
        // first byte.
        WriteBytes(m_files.goods, QByteArray("\x03\0\0\0", 4));
        const TToolOutcome outcome = ExportPrices(csv(), false, m_files);
        QCOMPARE(outcome.status, 1);
        QVERIFY2(outcome.text.contains(QStringLiteral("poškozený")), qPrintable(outcome.text));
        QCOMPARE(ReadBytes(m_files.goods), QByteArray("\x03\0\0\0", 4));
        QVERIFY(!QFile::exists(csv()));
        // Only the damaged list itself is left in the folder: export made no copy of it and no
        // other file beside it.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files).size(), 1);
    }

    // A name given twice by renaming exports, with a word that the import would refuse it.
    void exportWarnsOfWhatImportRefuses()
    {
        GoodsCatalogue goods;
        goods.AddItem(QStringLiteral("Káva"), 1);
        goods.AddItem(QStringLiteral("Káva"), 2);
        QVERIFY(goods.SaveGoods(m_files.goods).ok);
        const TToolOutcome outcome = ExportPrices(csv(), false, m_files);
        QCOMPARE(outcome.status, 0);
        QVERIFY2(outcome.text.contains(QStringLiteral("řádek 3: název „Káva“ už je na "
                                                      "řádku 2")),
                 qPrintable(outcome.text));
        // Of many, the first are listed.
        for (int i = 0; i < 150; ++i)
            goods.AddItem(QStringLiteral("Káva"), 3);
        QVERIFY(goods.SaveGoods(m_files.goods).ok);
        const TToolOutcome many = ExportPrices(csv(), false, m_files);
        QCOMPARE(many.status, 0);
        QVERIFY(many.text.contains(QStringLiteral("\nřádek 102: ")));
        QVERIFY(!many.text.contains(QStringLiteral("\nřádek 103: ")));
        QVERIFY2(many.text.contains(QStringLiteral("(vypsáno je prvních 100)")),
                 qPrintable(many.text));
    }
};

// Runs the slots under a QCoreApplication, without a GUI. The moc file is included below because a
// class with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_GUILESS_MAIN(TestPriceList)
#include "tst_pricelist.moc"
