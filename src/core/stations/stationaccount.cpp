/*
 * Runs a station's session around a clock object that exists only from start to end. Starting and
 * ending first change the state, then notify the view and the record, and call the session hook
 * last. Freezing and resuming leave the account's own fields alone and call just the hook.
 */
#include "core/stations/stationaccount.h"

#include "core/stations/tariff.h"

TStationAccount::TStationAccount(int stationNo, const GoodsCatalogue &goods,
                                 const TSettings &settings, TPC_Thread::Clock now)
    : TGoodsAccount(goods), FStationNo(stationNo), m_settings(settings), m_now(std::move(now))
{}

TStationAccount::~TStationAccount() = default;

void TStationAccount::StartSession()
{
    StartSessionAt(m_now());
}

void TStationAccount::StartSessionAt(TInstant start)
{
    // Ends and joins a clock still running from an earlier session, so its refresh cannot run
    // while the account is being reset.
    FClock.reset();
    FActive = true;
    FGoodsTotal = 0;
    // The callback looks up m_clockRefresh at each call, so the refresh can be set or replaced
    // after the clock has started.
    FClock = std::make_unique<TPC_Thread>(
        FStationNo,
        [this] {
            if (m_clockRefresh)
                m_clockRefresh();
        },
        m_settings, m_now);
    FClock->SetStartTime(start);
    FAccountNo = NewAccountNo();
    FGoodsCounts.assign(size_t(m_goods.GoodsCount()), 0);
    FHint.clear();
    FClock->Start();
    notify();
    if (m_sessionHook)
        m_sessionHook(SessionStep::Started);
}

void TStationAccount::FreezeClock()
{
    if (FClock)
        FClock->Suspend();
    // Suspend has returned by now, so the hook reads a time and price that no further cycle moves.
    if (m_sessionHook)
        m_sessionHook(SessionStep::Frozen);
}

void TStationAccount::ResumeClock()
{
    if (FClock)
        FClock->Resume();
    if (m_sessionHook)
        m_sessionHook(SessionStep::Resumed);
}

void TStationAccount::EndSession()
{
    // From here on Elapsed and InetPrice return 0, also for the listeners called below. The final
    // values must be read before this, normally after FreezeClock.
    FClock.reset();
    FGoodsCounts.clear();
    FHint.clear();
    FActive = false;
    notify(Change::Ended);
    if (m_sessionHook)
        m_sessionHook(SessionStep::Ended);
}

void TStationAccount::AddGoods(int index)
{
    addUnit(index);
    RecalcGoods();
    notify();
}

void TStationAccount::RestoreAccount(const QString &accountNo, const std::vector<int32_t> &counts)
{
    // Set before the counts, because SetGoodsCounts notifies and its listeners must find the new
    // number.
    FAccountNo = accountNo;
    SetGoodsCounts(counts);
}

TInstant TStationAccount::StartTime() const
{
    return FClock ? FClock->StartTime() : TInstant();
}

TDateTime TStationAccount::Elapsed() const
{
    return FClock ? FClock->Elapsed() : 0;
}

double TStationAccount::InetPrice() const
{
    return FClock ? FClock->InetPrice() : 0;
}
