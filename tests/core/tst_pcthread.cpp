#include "core/stations/pcthread.h"
#include "testsupport.h"

#include <QtTest>

#include <atomic>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

constexpr TDateTime Second = 1.0 / (24 * 60 * 60);
constexpr TInstant Start{std::chrono::sys_days{std::chrono::year{2025} / 12 / 9} + 12h};

// The clock, set by the test; it notes the nice value of the clock thread that reads it.
struct FakeClock
{
    std::atomic<TInstant> now{Start};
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
    void initTestCase()
    {
        PinCzechRegionalSettings();
        PinPragueTimeZone();
    }

    void pricesEveryCycleByTheCurrentTariff()
    {
        TSettings settings;
        FakeClock time;
        int refreshes = 0;
        TPC_Thread clock(
            3, [&] { ++refreshes; }, settings, time.clock());
        QVERIFY(clock.StartTime() == Start);
        QCOMPARE(clock.Elapsed(), 0.0);
        clock.Start();
        QTRY_VERIFY(refreshes >= 1);
        QCOMPARE(int(time.threadNice), ::getpriority(PRIO_PROCESS, 0) + 1);

        time.now = Start + 901s;
        QTRY_COMPARE(clock.InetPrice(), 30.0);
        QCOMPARE(qRound(clock.Elapsed() / Second), 901);

        // A new slot price reaches the running session at its next cycle.
        settings.CenaTimeSlot = 20.0;
        QTRY_COMPARE(clock.InetPrice(), 35.0);
    }

    // The clock counts real time from the start: the wall clock jumps an hour on the nights of the
    // change to and from summer time, the session does not.
    void sessionsAcrossTheChangeOfSummerTime_data()
    {
        QTest::addColumn<QDateTime>("start"); // local wall-clock time
        QTest::addColumn<QDateTime>("now");   // UTC
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("price");
        const QDate spring(2027, 3, 28);
        const QDate autumn(2027, 10, 31);
        // From 01:30 to 03:30 by the wall clock.
        QTest::newRow("spring night")
            << QDateTime(spring, QTime(1, 30)) << QDateTime(spring, QTime(1, 30, 0, 500), Qt::UTC)
            << QStringLiteral("1:00:00") << 75.0;
        // From 02:40 summer time to 02:20 winter time.
        QTest::newRow("autumn night")
            << QDateTime(autumn, QTime(2, 40)) << QDateTime(autumn, QTime(1, 20, 0, 500), Qt::UTC)
            << QStringLiteral("0:40:00") << 45.0;
    }
    void sessionsAcrossTheChangeOfSummerTime()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, now);
        QFETCH(QString, shown);
        QFETCH(double, price);
        TSettings settings;
        FakeClock time;
        time.now = InstantOf(now);
        TPC_Thread clock(
            1, [] {}, settings, time.clock());
        clock.SetStartTime(*InstantFromOleDate(WallClock(start.date(), start.time())));
        clock.Start();
        QTRY_COMPARE(clock.InetPrice(), price);
        QCOMPARE(FormatSpan(clock.Elapsed()), shown);
    }

    // The panel shows whole seconds: the interface thread is woken only when the shown time or
    // price moves, not every cycle.
    void refreshesOnlyWhenTheShownTimeMoves()
    {
        TSettings settings;
        FakeClock time;
        std::atomic<int> refreshes = 0;
        TPC_Thread clock(
            1, [&] { ++refreshes; }, settings, time.clock());
        clock.Start();
        QTRY_COMPARE(int(refreshes), 1);
        QTest::qWait(3 * int(TPC_Thread::Cycle.count()));
        QCOMPARE(int(refreshes), 1);
        time.now = Start + 1s;
        QTRY_COMPARE(int(refreshes), 2);
    }

    void negativeSpanShowsNothingDueAndKeepsRunning()
    {
        TSettings settings;
        FakeClock time;
        int refreshes = 0;
        TPC_Thread clock(
            1, [&] { ++refreshes; }, settings, time.clock());
        clock.SetStartTime(Start + 3600s); // a restored start in the future
        clock.Start();
        QTRY_VERIFY(refreshes >= 1);
        QCOMPARE(clock.Elapsed(), 0.0);
        QCOMPARE(clock.InetPrice(), 0.0);

        time.now = Start + 3601s;
        QTRY_COMPARE(clock.InetPrice(), 15.0);
    }

    void suspendedClockKeepsItsValuesAndTerminates()
    {
        TSettings settings;
        FakeClock time;
        std::atomic<int> refreshes = 0;
        auto clock = std::make_unique<TPC_Thread>(
            1, [&] { ++refreshes; }, settings, time.clock());
        time.now = Start + 100s;
        clock->Start();
        QTRY_VERIFY(refreshes >= 1);

        clock->Suspend();
        const TDateTime frozen = clock->Elapsed();
        time.now = Start + 5000s;
        QTest::qWait(3 * int(TPC_Thread::Cycle.count()));
        QCOMPARE(clock->Elapsed(), frozen);
        QCOMPARE(clock->InetPrice(), 15.0);
        const int before = refreshes;
        QTest::qWait(2 * int(TPC_Thread::Cycle.count()));
        QCOMPARE(int(refreshes), before);

        // Thawed, it counts from the start: the frozen time counts too.
        clock->Resume();
        QTRY_COMPARE(qRound(clock->Elapsed() / Second), 5000);
        QTRY_VERIFY(refreshes > before);
        clock->Suspend();
        const int after = refreshes;

        clock->Terminate();
        clock.reset();
        QCOMPARE(int(refreshes), after);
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
