#pragma once

#include "core/settings/settings.h"
#include "core/threading/uithreadcall.h"
#include "platform/core/oledatetime.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// The session clock of one open station: every cycle it computes the elapsed time and its price
// by the tariff on its own thread, then has the UI thread run the panel's refresh and waits for
// it. Created on the UI thread; the refresh runs there. The thread runs one step below normal
// priority.
class TPC_Thread
{
public:
    static constexpr std::chrono::milliseconds Cycle{200};
    using Refresh = std::function<void()>;
    // Real time, not the wall clock: a session across the change to or from summer time lasts
    // as long as it really did.
    using Clock = std::function<TInstant()>;

    // FStartTime is now; the clock runs once Start() is called, so that a restored start time
    // can be set before the first cycle.
    TPC_Thread(int stationNo, Refresh refresh, const TSettings &settings = Settings,
               Clock now = InstantNow);
    // Terminates the clock and waits for it: every wait of the thread breaks on the
    // termination, so this returns at once, and the refresh never runs afterwards.
    ~TPC_Thread();
    TPC_Thread(const TPC_Thread &) = delete;
    TPC_Thread &operator=(const TPC_Thread &) = delete;

    void Start();
    void SetStartTime(TInstant start) { FStartTime = start; }

    int StationNo() const { return FStationNo; }
    TInstant StartTime() const { return FStartTime; }
    TDateTime Elapsed() const { return FElapsed; }
    double InetPrice() const { return FInetPrice; }

    // Freezes the clock at the end of its current computation: once this returns, Elapsed and
    // InetPrice keep the values of the last cycle.
    void Suspend();
    // Thaws a suspended clock: its next cycle counts from the start again, as if it had never
    // been frozen.
    void Resume();
    // Ends the clock for good, also a suspended one, without another cycle.
    void Terminate();

private:
    void run();
    // Each is false once the clock is terminated.
    bool computeCycle();
    bool sleepUntilNextCycle();

    const int FStationNo;
    const Refresh m_refresh;
    const TSettings &m_settings;
    const Clock m_now;
    TUiThreadCall m_ui;

    std::atomic<TInstant> FStartTime;
    std::atomic<TDateTime> FElapsed{0};
    std::atomic<double> FInetPrice{0};

    std::mutex m_lock;
    std::condition_variable m_wake; // a thaw, the termination
    bool m_frozen = false;
    bool m_stop = false;
    std::thread m_thread; // last: it starts after everything it uses
};
