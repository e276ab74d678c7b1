#pragma once

#include "core/stations/goodsaccount.h"
#include "core/stations/pcthread.h"

#include <functional>
#include <memory>

// The account of one station: open or closed, its number, goods and session clock. Lives on the
// UI thread; only the clock runs elsewhere.
class TStationAccount : public TGoodsAccount
{
public:
    TStationAccount(int stationNo, const GoodsCatalogue &goods,
                    const TSettings &settings = Settings, TPC_Thread::Clock now = InstantNow);
    ~TStationAccount();

    int StationNo() const { return FStationNo; }
    bool Active() const { return FActive; }

    // Opens the account: a new number, one zero count per catalogue entry, a running clock.
    void StartSession();
    // The same with the clock counting from `start` (a restored account).
    void StartSessionAt(TInstant start);
    // The first step of closing: the clock keeps its time and price from now on.
    void FreezeClock();
    // Closing taken back: the clock runs on from the session's start, the frozen time counts.
    void ResumeClock();
    // The rest of closing: the clock ends, the counts and the hint go; the number, the total and
    // the panel's last texts stay until the next start.
    void EndSession();

    // One more unit; throws std::out_of_range for an index outside the counts (also while
    // closed) and changes nothing.
    void AddGoods(int index);
    // Replaces number and counts of an open account (recovery) and recomputes.
    void RestoreAccount(const QString &accountNo, const std::vector<int32_t> &counts);

    // The clock's values; 0 (the start: the Unix epoch) while closed.
    TInstant StartTime() const;
    TDateTime Elapsed() const;
    double InetPrice() const;

    // Run on the UI thread by the clock at every cycle.
    void setClockRefresh(Notify refresh) { m_clockRefresh = std::move(refresh); }

    // The session's steps, for the station's link: the clock started (with its new number), the
    // clock frozen ("Ukončit", "Stornovat sezení"), going on again, and the account ended.
    enum class SessionStep
    {
        Started,
        Frozen,
        Resumed,
        Ended
    };
    using SessionHook = std::function<void(SessionStep)>;
    void setSessionHook(SessionHook hook) { m_sessionHook = std::move(hook); }

private:
    const int FStationNo;
    const TSettings &m_settings;
    const TPC_Thread::Clock m_now;
    bool FActive = false;
    std::unique_ptr<TPC_Thread> FClock;
    Notify m_clockRefresh;
    SessionHook m_sessionHook;
};
