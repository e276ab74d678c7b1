/*
 * Raises real signals in its own process to check that a SessionEndWatcher turns the first into
 * one sessionEnding and ignores later ones, and that its destructor puts back the handler it
 * displaced.
 */
#include "platform/ui/sessionendwatcher.h"

#include <QSignalSpy>
#include <QtTest>

#include <csignal>

class TestSessionEndWatcher : public QObject
{
    Q_OBJECT
private slots:
    void signalEndsSessionOnce_data();
    void signalEndsSessionOnce();
    void formerHandlersComeBack();
};

void TestSessionEndWatcher::signalEndsSessionOnce_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
}

void TestSessionEndWatcher::signalEndsSessionOnce()
{
    QFETCH(int, signal);
    SessionEndWatcher watcher;
    QSignalSpy ending(&watcher, &SessionEndWatcher::sessionEnding);
    QVERIFY(!watcher.sessionEnded());

    std::raise(signal);
    QTRY_COMPARE_WITH_TIMEOUT(ending.count(), 1, 5000);
    QVERIFY(watcher.sessionEnded());

    // More signals while the program closes: still alive, nothing new.
    std::raise(SIGTERM);
    std::raise(SIGHUP);
    std::raise(SIGTERM);
    QTest::qWait(200);
    QCOMPARE(ending.count(), 1);
}

namespace {
// Written inside a signal handler, so it needs a type that can be set there in one piece.
volatile sig_atomic_t formerHandlerRan = 0;
extern "C" void formerHandler(int)
{
    formerHandlerRan = 1;
}
} // namespace

void TestSessionEndWatcher::formerHandlersComeBack()
{
    struct sigaction former = {};
    former.sa_handler = formerHandler;
    sigemptyset(&former.sa_mask);
    struct sigaction saved = {};
    sigaction(SIGTERM, &former, &saved);
    {
        SessionEndWatcher watcher;
        QSignalSpy ending(&watcher, &SessionEndWatcher::sessionEnding);
        std::raise(SIGTERM);
        QTRY_COMPARE_WITH_TIMEOUT(ending.count(), 1, 5000);
        QCOMPARE(int(formerHandlerRan), 0);
    }
    // With the watcher gone this must reach formerHandler. raise() returns after the handler has
    // run, so the flag can be compared at once, without waiting.
    std::raise(SIGTERM);
    QCOMPARE(int(formerHandlerRan), 1);
    sigaction(SIGTERM, &saved, nullptr);
}

QTEST_MAIN(TestSessionEndWatcher)
#include "tst_sessionendwatcher.moc"
