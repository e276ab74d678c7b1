/*
 * Raises real signals in the test process and checks that `SessionSignalWatcher` turns them into
 * one `sessionEnding`. A watcher must exist before the first raise, since the default action of
 * SIGTERM and SIGHUP would end the process.
 */
#include "platform/core/sessionsignalwatcher.h"

#include <QSignalSpy>
#include <QtTest>

#include <csignal>

class TestSessionSignalWatcher : public QObject
{
    Q_OBJECT
private slots:
    void signalEndsSessionOnce_data();
    void signalEndsSessionOnce();
    void formerHandlersComeBack();
};

void TestSessionSignalWatcher::signalEndsSessionOnce_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
}

void TestSessionSignalWatcher::signalEndsSessionOnce()
{
    QFETCH(int, signal);
    SessionSignalWatcher watcher;
    QSignalSpy ending(&watcher, &SessionSignalWatcher::sessionEnding);
    // The second row checks that nothing is carried over from the first row's watcher.
    QVERIFY(!watcher.signalled());

    std::raise(signal);
    QTRY_COMPARE_WITH_TIMEOUT(ending.count(), 1, 5000);
    QVERIFY(watcher.signalled());

    // More signals while the program closes: still alive, nothing new.
    std::raise(SIGTERM);
    std::raise(SIGHUP);
    std::raise(SIGTERM);
    // Gives a wrongly repeated signal time to arrive; an immediate count could miss it.
    QTest::qWait(200);
    QCOMPARE(ending.count(), 1);
}

namespace {
// A handler may interrupt the program anywhere, and this is the type C allows it to write.
volatile sig_atomic_t formerHandlerRan = 0;
extern "C" void formerHandler(int)
{
    formerHandlerRan = 1;
}
} // namespace

void TestSessionSignalWatcher::formerHandlersComeBack()
{
    struct sigaction former = {};
    former.sa_handler = formerHandler;
    sigemptyset(&former.sa_mask);
    struct sigaction saved = {};
    // Installed before the watcher is built, so that this is the handler the watcher has to put
    // back.
    sigaction(SIGTERM, &former, &saved);
    {
        SessionSignalWatcher watcher;
        QSignalSpy ending(&watcher, &SessionSignalWatcher::sessionEnding);
        std::raise(SIGTERM);
        QTRY_COMPARE_WITH_TIMEOUT(ending.count(), 1, 5000);
        QCOMPARE(int(formerHandlerRan), 0);
    }
    // No waiting is needed: `raise` returns only after the handler has run.
    std::raise(SIGTERM);
    QCOMPARE(int(formerHandlerRan), 1);
    sigaction(SIGTERM, &saved, nullptr);
}

// The waits above need an event loop, hence an application object.
QTEST_GUILESS_MAIN(TestSessionSignalWatcher)
#include "tst_sessionsignalwatcher.moc"
