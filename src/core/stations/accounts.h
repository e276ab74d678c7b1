#pragma once

#include "core/stations/directsaleaccount.h"
#include "core/stations/stationaccount.h"

#include <memory>
#include <vector>

// Every account of the cash desk: one per station (1 .. count) and the direct-sale account, with
// the one selection that the program acts on (0 = direct sale, k = station k).
class TAccounts
{
public:
    using Notify = std::function<void()>;
    static constexpr int DirectSale = 0;

    TAccounts(int stationCount, const GoodsCatalogue &goods, const TSettings &settings = Settings,
              TPC_Thread::Clock now = InstantNow);
    ~TAccounts();

    int StationCount() const { return int(m_stations.size()); }
    // Station k (1-based); throws std::out_of_range outside the grid.
    TStationAccount &Station(int stationNo);
    const TStationAccount &Station(int stationNo) const;
    TDirectSaleAccount &DirectSaleAccount() { return m_directSale; }
    const TDirectSaleAccount &DirectSaleAccount() const { return m_directSale; }
    const GoodsCatalogue &Goods() const { return m_goods; }

    int Selected() const { return FSelected; }
    // Station k or DirectSale; a number outside the grid is ignored.
    void Select(int account);
    // The selected account's goods side, for the dialog that settles or edits it.
    TGoodsAccount &SelectedAccount();

    // Any unit on the direct-sale account, or any station open: the price list must not change.
    bool AnyAccountOpen() const;
    // A station's session runs (the tariff prices it).
    bool AnySessionRunning() const;
    // New entries at the price list's end: every open account counts them as 0.
    void GoodsAppended();

    void setSelectionChanged(Notify changed) { m_selectionChanged = std::move(changed); }
    // After every change of any account, once its view has followed.
    void setAccountsChanged(TGoodsAccount::Record changed);

private:
    const GoodsCatalogue &m_goods;
    TDirectSaleAccount m_directSale;
    std::vector<std::unique_ptr<TStationAccount>> m_stations;
    int FSelected = DirectSale;
    Notify m_selectionChanged;
};
