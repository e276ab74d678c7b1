#include "core/stations/pcthread.h"

#include <QtTest>

#include <atomic>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr TDateTime Second = 1.0 / (24 * 60 * 60);
constexpr TDateTime Start = 46000.5;

// The local clock, set by the test; it notes the nice value of the clock thread that reads it.
struct FakeClock
{
    std::atomic<TDateTime> now{Start};
    std::atomic<int> threadNice{-100};
    TPC_Thread::Clock clock()
    {
        return [this] {
            if (::gettid() != ::getpid())
                threadNice = ::getpriority(PRIO_PROCESS, id_t(::gettid()));
            return now.load();
        };
    }
};

} // namespace

class TestPcThread : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pricesEveryCycleByTheCurrentTariff()
    {
        TSettings settings;
        FakeClock time;
        int refreshes = 0;
        TPC_Thread clock(
            3, [&] { ++refreshes; }, settings, time.clock());
        QCOMPARE(clock.StartTime(), Start);
        QCOMPARE(clock.Elapsed(), 0.0);
        clock.Start();
        QTRY_VERIFY(refreshes >= 1);
        QCOMPARE(int(time.threadNice), ::getpriority(PRIO_PROCESS, 0) + 1);

        time.now = Start + 901 * Second;
        QTRY_COMPARE(clock.InetPrice(), 30.0);
        QCOMPARE(qRound(clock.Elapsed() / Second), 901);

        // A new slot price reaches the running session at its next cycle.
        settings.CenaTimeSlot = 20.0;
        QTRY_COMPARE(clock.InetPrice(), 35.0);
    }

    void negativeSpanShowsNothingDueAndKeepsRunning()
    {
        TSettings settings;
        FakeClock time;
        int refreshes = 0;
        TPC_Thread clock(
            1, [&] { ++refreshes; }, settings, time.clock());
        clock.SetStartTime(Start + 3600 * Second); // a restored start in the future
        clock.Start();
        QTRY_VERIFY(refreshes >= 2);
        QCOMPARE(clock.Elapsed(), 0.0);
        QCOMPARE(clock.InetPrice(), 0.0);

        time.now = Start + 3601 * Second;
        QTRY_COMPARE(clock.InetPrice(), 15.0);
    }

    void suspendedClockKeepsItsValuesAndTerminates()
    {
        TSettings settings;
        FakeClock time;
        std::atomic<int> refreshes = 0;
        auto clock = std::make_unique<TPC_Thread>(
            1, [&] { ++refreshes; }, settings, time.clock());
        time.now = Start + 100 * Second;
        clock->Start();
        QTRY_VERIFY(refreshes >= 1);

        clock->Suspend();
        const TDateTime frozen = clock->Elapsed();
        time.now = Start + 5000 * Second;
        QTest::qWait(3 * int(TPC_Thread::Cycle.count()));
        QCOMPARE(clock->Elapsed(), frozen);
        QCOMPARE(clock->InetPrice(), 15.0);
        const int before = refreshes;
        QTest::qWait(2 * int(TPC_Thread::Cycle.count()));
        QCOMPARE(int(refreshes), before);

        clock->Terminate();
        clock.reset();
        QCOMPARE(int(refreshes), before);
    }

    // The owner may end a clock while it waits for its refresh: the wait breaks and the queued
    // refresh never runs.
    void destroyedWhileWaitingForTheUiThread()
    {
        TSettings settings;
        FakeClock time;
        bool refreshed = false;
        for (int i = 0; i < 20; ++i) {
            auto clock = std::make_unique<TPC_Thread>(
                1, [&] { refreshed = true; }, settings, time.clock());
            clock->Start();
            QThread::msleep(2); // no event loop: the first refresh is still pending
            clock.reset();
            QCoreApplication::processEvents();
        }
        QVERIFY(!refreshed);
    }
};

QTEST_GUILESS_MAIN(TestPcThread)
#include "tst_pcthread.moc"
