/*
 * Holds the counts of the current counter sale and starts the next one in the same object. The
 * changes made here follow one order: counts, then total and hint, then the popup flag, then
 * notify, so listeners see a finished state. Clear alone reports Change::Ended.
 */
#include "core/stations/directsaleaccount.h"

#include "core/stations/tariff.h"

#include <algorithm>

TDirectSaleAccount::TDirectSaleAccount(const GoodsCatalogue &goods) : TGoodsAccount(goods)
{
    FAccountNo = NewAccountNo();
    FGoodsCounts.assign(size_t(m_goods.GoodsCount()), 0);
    RecalcGoods();
}

bool TDirectSaleAccount::Open() const
{
    return std::any_of(FGoodsCounts.cbegin(), FGoodsCounts.cend(),
                       [](int32_t count) { return count != 0; });
}

void TDirectSaleAccount::AddGoods(int index)
{
    // After the swap this copy holds the old counts, so a refused index undoes the lengthening
    // too: with 3 counts, 5 goods and index 7, the account is back at 3 counts.
    std::vector<int32_t> counts = FGoodsCounts;
    counts.resize(size_t(m_goods.GoodsCount()), 0);
    std::swap(counts, FGoodsCounts);
    try {
        addUnit(index);
    } catch (...) {
        std::swap(counts, FGoodsCounts);
        throw;
    }
    RecalcGoods();
    m_popup = true;
    notify();
}

void TDirectSaleAccount::Clear()
{
    FGoodsTotal = 0;
    FAccountNo = NewAccountNo();
    std::fill(FGoodsCounts.begin(), FGoodsCounts.end(), 0);
    RecalcGoods();
    m_popup = false;
    notify(Change::Ended);
}

void TDirectSaleAccount::RestoreAccount(const QString &accountNo,
                                        const std::vector<int32_t> &counts)
{
    FAccountNo = accountNo;
    FGoodsCounts = counts;
    AfterRestore();
}

void TDirectSaleAccount::AfterRestore()
{
    RecalcGoods();
    if (FGoodsTotal != 0)
        m_popup = true;
    notify();
}
