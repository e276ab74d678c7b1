#pragma once

#include "core/stations/goodsaccount.h"

#include <functional>

// The account of counter sales without a station: always there, no clock. It counts as open while
// it holds any unit, free goods and deposits included (its counts name goods by index, so the
// price list must not change under them); its popup is offered from the first unit until it is
// cleared.
class TDirectSaleAccount : public TGoodsAccount
{
public:
    explicit TDirectSaleAccount(const GoodsCatalogue &goods);

    bool Open() const;
    bool HasPopup() const { return m_popup; }

    // One more unit, the counts first brought to the catalogue's length; throws
    // std::out_of_range for an index outside them and changes nothing.
    void AddGoods(int index);
    // Zero counts (same length), total 0, a new number, no popup.
    void Clear();
    // Replaces number and counts (recovery), then AfterRestore.
    void RestoreAccount(const QString &accountNo, const std::vector<int32_t> &counts);
    // Recomputes; a non-zero total offers the popup.
    void AfterRestore();

private:
    bool m_popup = false;
};
