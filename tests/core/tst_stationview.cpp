// The line the agent sends the station's window over the local socket.
#include "core/stationlink/linkmessage.h"
#include "core/stationlink/stationview.h"

#include <QTest>

using StationView::TView;

// Lets addColumn and QFETCH carry a TView inside a QVariant. The macro specialises a Qt template,
// so it has to stand outside any namespace and after the full definition of TView.
Q_DECLARE_METATYPE(StationView::TView)

class TestStationView : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void refused_data();
    void refused();
};

void TestStationView::roundTrip_data()
{
    QTest::addColumn<TView>("view");
    QTest::newRow("locked, nothing shown") << TView{3, true, 0, QString(), QString()};
    // Station 64 here and station 1 in the next row are the outermost numbers accepted;
    // refused_data has 0 and 65 just beyond them.
    QTest::newRow("running") << TView{64, false, 3725, QStringLiteral("12,50 Kč"),
                                      QStringLiteral("Za 10 minut zavíráme. Děkujeme!")};
    // ž takes two bytes in UTF-8, so a text of MaxText characters can need twice as many bytes,
    // and the MaxLine check in roundTrip has to hold for that too.
    QTest::newRow("longest values")
        << TView{1, false, LinkMessage::MaxSeq, QString(LinkMessage::MaxAmount, u'9'),
                 QString(LinkMessage::MaxText, u'ž')};
}

void TestStationView::roundTrip()
{
    QFETCH(TView, view);
    const QByteArray line = StationView::Build(view);
    QVERIFY(line.endsWith('\n'));
    // The closing newline is the only one, so a reader that splits its input at newlines gets each
    // message in one piece.
    QCOMPARE(line.count('\n'), 1);
    // MaxLine counts the line without its newline, hence the one byte more.
    QVERIFY(line.size() <= LinkMessage::MaxLine + 1);
    const auto parsed = StationView::Parse(line.chopped(1));
    QVERIFY(parsed);
    QCOMPARE(*parsed, view);
}

void TestStationView::refused_data()
{
    QTest::addColumn<QByteArray>("line");
    const QByteArray good =
        R"({"station":3,"locked":false,"elapsed":61,"amount":"1,50 Kč","text":""})";
    // The rows below are mostly this line with one change. Were the line itself refused, they
    // would pass without testing that change.
    QVERIFY(StationView::Parse(good));
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not JSON") << QByteArray("station=3");
    QTest::newRow("cut short") << good.chopped(1);
    QTest::newRow("array") << QByteArray("[3,false,61,\"\",\"\"]");
    QTest::newRow("missing field")
        << QByteArray(R"({"station":3,"locked":false,"elapsed":61,"amount":""})");
    // Still five fields, so counting them is not enough: the names have to be checked as well.
    QTest::newRow("unknown field instead")
        << QByteArray(R"({"station":3,"locked":false,"elapsed":61,"amount":"","txt":""})");
    // Position 1 is just behind the opening brace, so the result is valid JSON with all five known
    // fields and a sixth in front.
    QTest::newRow("extra field") << QByteArray(good).insert(1, R"("command":"unlock",)");
    QTest::newRow("station 0") << QByteArray(good).replace("\"station\":3", "\"station\":0");
    QTest::newRow("station 65") << QByteArray(good).replace("\"station\":3", "\"station\":65");
    QTest::newRow("station as text")
        << QByteArray(good).replace("\"station\":3", "\"station\":\"3\"");
    QTest::newRow("locked as number")
        << QByteArray(good).replace("\"locked\":false", "\"locked\":0");
    QTest::newRow("elapsed negative")
        << QByteArray(good).replace("\"elapsed\":61", "\"elapsed\":-1");
    QTest::newRow("elapsed fraction")
        << QByteArray(good).replace("\"elapsed\":61", "\"elapsed\":61.5");
    // 1e300 has no fraction and is not negative, so only an upper limit can refuse it.
    QTest::newRow("elapsed past 2^53")
        << QByteArray(good).replace("\"elapsed\":61", "\"elapsed\":1e300");
    QTest::newRow("amount too long")
        << QByteArray(good).replace("1,50 Kč", QByteArray(LinkMessage::MaxAmount + 1, '9'));
    QTest::newRow("amount as number") << QByteArray(good).replace("\"1,50 Kč\"", "1.5");
    QTest::newRow("control character in text")
        << QByteArray(good).replace("\"text\":\"\"", "\"text\":\"a\\u001b[2Jb\"");
    QTest::newRow("text too long") << QByteArray(good).replace(
        "\"text\":\"\"", "\"text\":\"" + QByteArray(LinkMessage::MaxText + 1, 'a') + "\"");
    // JSON allows a newline between tokens, so a JSON parser alone would accept this.
    QTest::newRow("newline inside") << QByteArray(good).insert(1, '\n');
    // Whole and valid JSON, but longer than any line may be.
    QTest::newRow("oversized") << QByteArray(good).insert(1, QByteArray(LinkMessage::MaxLine, ' '));
}

// An empty result does not tell which check refused the line, so a new row should break one rule
// only.
void TestStationView::refused()
{
    QFETCH(QByteArray, line);
    QVERIFY(!StationView::Parse(line));
}

QTEST_GUILESS_MAIN(TestStationView)
#include "tst_stationview.moc"
