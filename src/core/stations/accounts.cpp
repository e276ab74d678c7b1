/*
 * Owns the direct-sale account and one account per station, and answers or forwards what concerns
 * them together. Station numbers are checked in one place, the const Station, which the other
 * overload and SelectedAccount go through.
 */
#include "core/stations/accounts.h"

#include <stdexcept>

TAccounts::TAccounts(int stationCount, const GoodsCatalogue &goods, const TSettings &settings,
                     TPC_Thread::Clock now)
    : m_goods(goods), m_directSale(goods)
{
    // A negative count would turn into a huge size_t; as 0 it gives a desk without stations.
    m_stations.reserve(size_t(std::max(stationCount, 0)));
    for (int n = 1; n <= stationCount; ++n)
        m_stations.push_back(std::make_unique<TStationAccount>(n, goods, settings, now));
}

// The clocks end with their stations, before anything they refresh goes.
TAccounts::~TAccounts() = default;

TStationAccount &TAccounts::Station(int stationNo)
{
    // as_const picks the const overload; without it this would call itself endlessly.
    return const_cast<TStationAccount &>(std::as_const(*this).Station(stationNo));
}

const TStationAccount &TAccounts::Station(int stationNo) const
{
    if (stationNo < 1 || stationNo > StationCount())
        throw std::out_of_range("Range check error: station number out of range");
    return *m_stations[size_t(stationNo - 1)];
}

void TAccounts::Select(int account)
{
    if (account < DirectSale || account > StationCount())
        return;
    FSelected = account;
    // Runs after FSelected is set, so the callback sees the new selection, and also when the same
    // account is selected again.
    if (m_selectionChanged)
        m_selectionChanged();
}

TGoodsAccount &TAccounts::SelectedAccount()
{
    if (FSelected == DirectSale)
        return m_directSale;
    return Station(FSelected);
}

void TAccounts::setAccountsChanged(TGoodsAccount::Record changed)
{
    m_directSale.setRecord(changed);
    for (const auto &station : m_stations)
        station->setRecord(changed);
}

bool TAccounts::AnyAccountOpen() const
{
    return m_directSale.Open() || AnySessionRunning();
}

bool TAccounts::AnySessionRunning() const
{
    for (const auto &station : m_stations) {
        if (station->Active())
            return true;
    }
    return false;
}

void TAccounts::GoodsAppended()
{
    // The direct-sale account has no session to test, so it is always extended.
    m_directSale.CountAppendedGoods();
    for (const auto &station : m_stations) {
        if (station->Active())
            station->CountAppendedGoods();
    }
}
