// The station's window against a stand-in for the agent's socket.
#include "core/stationlink/stationview.h"
#include "station/stationwindow.h"

#include <QApplication>
#include <QLabel>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>

using StationView::TView;

// The slots share no fixture: each one that shows a window gives it a socket path in a temporary
// folder of its own, so no real agent is contacted. The window is the connecting side and the test
// the listening one, which lets a test start the server late, drop it or send a bad line.
class TestStationWindow : public QObject
{
    Q_OBJECT

private slots:
    void showsWhatIsPushed();
    void elapsedFormat_data();
    void elapsedFormat();
    void neverTakesFocus();
};

namespace {

// A missing label reads as hidden too, so a check for "<hidden>" means something only because the
// same name is read as text elsewhere in the test. isVisibleTo looks at hiding below the window,
// not at whether the window itself is on screen.
QString Label(const QWidget &window, const char *name)
{
    const auto *label = window.findChild<QLabel *>(QLatin1String(name));
    return label && label->isVisibleTo(&window) ? label->text() : QStringLiteral("<hidden>");
}

// Returns null after five seconds without a connection, so callers check before writing. The wait
// keeps the event loop running, which the window's retries need. The server owns the returned
// socket.
QLocalSocket *Accept(QLocalServer &server)
{
    // The window tries again on its own, about every second.
    if (!QTest::qWaitFor([&] { return server.hasPendingConnections(); }, 5000))
        return nullptr;
    return server.nextPendingConnection();
}

} // namespace

void TestStationWindow::showsWhatIsPushed()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("station.sock"));
    TStationWindow window(path);
    window.show();
    QCOMPARE(Label(window, "station"), QStringLiteral("PC --"));
    QCOMPARE(Label(window, "status"), QStringLiteral("Čeká se na agenta stanice…"));
    QCOMPARE(Label(window, "elapsed"), QStringLiteral("<hidden>"));

    QLocalServer server;
    QVERIFY(server.listen(path));
    QLocalSocket *agent = Accept(server);
    QVERIFY(agent);
    agent->write(StationView::Build({3, true, 0, QString(), QString()}));
    QTRY_COMPARE(Label(window, "status"), QStringLiteral("Stanice je zamčena."));
    QCOMPARE(Label(window, "station"), QStringLiteral("PC 03"));
    QCOMPARE(Label(window, "elapsed"), QStringLiteral("<hidden>"));
    QCOMPARE(Label(window, "amount"), QStringLiteral("<hidden>"));

    // Unlocked: the time runs on by itself from what was pushed.
    agent->write(StationView::Build(
        {3, false, 59, QStringLiteral("12,50 Kč"), QStringLiteral("Za 10 minut zavíráme.")}));
    QTRY_COMPARE(Label(window, "status"), QStringLiteral("<hidden>"));
    QCOMPARE(Label(window, "elapsed"), QStringLiteral("0:00:59"));
    QCOMPARE(Label(window, "amount"), QStringLiteral("12,50 Kč"));
    QCOMPARE(Label(window, "text"), QStringLiteral("Za 10 minut zavíráme."));
    QTRY_COMPARE_WITH_TIMEOUT(Label(window, "elapsed"), QStringLiteral("0:01:00"), 3000);
    // Each push corrects it; a locked station's time stands still.
    agent->write(StationView::Build({3, true, 3725, QStringLiteral("13,00 Kč"), QString()}));
    QTRY_COMPARE(Label(window, "elapsed"), QStringLiteral("1:02:05"));
    QCOMPARE(Label(window, "status"), QStringLiteral("Stanice je zamčena."));
    QCOMPARE(Label(window, "text"), QStringLiteral("<hidden>"));
    // Past the next whole second, when a running clock would have moved on.
    constexpr int OneTickBoundMs = 1200;
    QTest::qWait(OneTickBoundMs);
    QCOMPARE(Label(window, "elapsed"), QStringLiteral("1:02:05"));

    // A line that is not a view: the window lets the connection go and connects again.
    agent->write("{\"station\":3}\n");
    QTRY_COMPARE(agent->state(), QLocalSocket::UnconnectedState);
    QCOMPARE(Label(window, "status"), QStringLiteral("Čeká se na agenta stanice…"));
    QCOMPARE(Label(window, "station"), QStringLiteral("PC --"));
    agent = Accept(server);
    QVERIFY(agent);
    agent->write(StationView::Build({3, false, 0, QString(), QString()}));
    QTRY_COMPARE(Label(window, "elapsed"), QStringLiteral("0:00:00"));

    // The agent going away is shown at once.
    server.close();
    agent->abort();
    QTRY_COMPARE(Label(window, "status"), QStringLiteral("Čeká se na agenta stanice…"));
    QCOMPARE(Label(window, "elapsed"), QStringLiteral("<hidden>"));
}

void TestStationWindow::elapsedFormat_data()
{
    // The column type must match exactly, hence the qint64 casts in the rows. Hours are not
    // carried into days: 360059 seconds give 100:00:59.
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("shown");
    QTest::newRow("none") << qint64(0) << "0:00:00";
    QTest::newRow("minute") << qint64(60) << "0:01:00";
    QTest::newRow("hour") << qint64(3600 + 61) << "1:01:01";
    QTest::newRow("days") << qint64(100 * 3600 + 59) << "100:00:59";
}

void TestStationWindow::elapsedFormat()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, shown);
    QCOMPARE(TStationWindow::FormatElapsed(seconds), shown);
}

void TestStationWindow::neverTakesFocus()
{
    QTemporaryDir folder;
    TStationWindow window(folder.filePath(QStringLiteral("station.sock")));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    QVERIFY(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(window.testAttribute(Qt::WA_ShowWithoutActivating));
    QCOMPARE(window.focusPolicy(), Qt::NoFocus);
    const QList<QWidget *> children = window.findChildren<QWidget *>();
    // With no children the loop below would pass without checking anything.
    QVERIFY(!children.isEmpty());
    for (const QWidget *child : children) {
        QVERIFY2(child->focusPolicy() == Qt::NoFocus, qPrintable(child->objectName()));
        QVERIFY2(!child->accessibleName().isEmpty(), qPrintable(child->objectName()));
        // The counter's text is never taken for markup.
        if (const auto *label = qobject_cast<const QLabel *>(child))
            QCOMPARE(label->textFormat(), Qt::PlainText);
    }
    // Whether the window system activates it is its own business (offscreen activates every
    // window); nothing in it can hold the keyboard.
    QVERIFY(!QApplication::focusWidget());
}

QTEST_MAIN(TestStationWindow)
#include "tst_stationwindow.moc"
