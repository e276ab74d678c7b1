#include "core/stations/pcthread.h"

#include "core/stations/tariff.h"
#include "platform/core/threadpriority.h"

#include <stdexcept>

TPC_Thread::TPC_Thread(int stationNo, Refresh refresh, const TSettings &settings, Clock now)
    : FStationNo(stationNo), m_refresh(std::move(refresh)), m_settings(settings),
      m_now(std::move(now)), FStartTime(m_now())
{}

TPC_Thread::~TPC_Thread()
{
    Terminate();
    if (m_thread.joinable())
        m_thread.join();
}

void TPC_Thread::Start()
{
    m_thread = std::thread([this] {
        LowerThreadPriority();
        run();
    });
}

void TPC_Thread::Suspend()
{
    std::unique_lock locker(m_lock);
    m_frozen = true;
}

void TPC_Thread::Resume()
{
    std::unique_lock locker(m_lock);
    m_frozen = false;
    m_wake.notify_all();
}

void TPC_Thread::Terminate()
{
    {
        std::unique_lock locker(m_lock);
        m_stop = true;
        m_wake.notify_all();
    }
    m_ui.Stop();
}

// Each cycle whose shown time or price moved hands its refresh to the UI thread and sleeps; the
// next one first makes sure the refresh has run, so a clock never has more than one pending. The
// panel shows whole seconds: a refresh every cycle would wake the UI thread five times for one
// change. All clocks share one grid of cycle boundaries, so the UI thread wakes once for all their
// refreshes and repaints once.
void TPC_Thread::run()
{
    QString shownSpan;
    double shownPrice = -1;
    while (computeCycle()) {
        const QString span = FormatSpan(FElapsed);
        if (span != shownSpan || FInetPrice != shownPrice) {
            shownSpan = span;
            shownPrice = FInetPrice;
            m_ui.Post([this] { m_refresh(); });
        }
        if (!sleepUntilNextCycle() || !m_ui.WaitForPosted())
            return;
    }
}

bool TPC_Thread::computeCycle()
{
    std::unique_lock locker(m_lock);
    m_wake.wait(locker, [this] { return m_stop || !m_frozen; });
    if (m_stop)
        return false;
    // Computed under the lock, so that no cycle can change the values after Suspend returned.
    const TDateTime elapsed = SpanBetween(FStartTime, m_now());
    try {
        FInetPrice = InternetPrice(elapsed, m_settings);
        FElapsed = elapsed;
    } catch (const std::range_error &) {
        // A clock set back before the start (or a span beyond the tariff): nothing is due yet.
        FInetPrice = 0;
        FElapsed = 0;
    }
    return true;
}

bool TPC_Thread::sleepUntilNextCycle()
{
    using namespace std::chrono;
    const auto now = steady_clock::now().time_since_epoch();
    const steady_clock::time_point next((now / Cycle + 1) * Cycle);
    std::unique_lock locker(m_lock);
    m_wake.wait_until(locker, next, [this] { return m_stop; });
    return !m_stop;
}
