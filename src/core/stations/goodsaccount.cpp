/*
 * Keeps one count per goods index and derives the total, the hint and the number of units from
 * them. SetGoodsCounts bounds, recomputes and notifies in one go; addUnit changes just the count,
 * so the total and hint stay old until RecalcGoods runs.
 */
#include "core/stations/goodsaccount.h"

#include <QStringList>

#include <algorithm>
#include <limits>
#include <stdexcept>

QString GoodsSummary(const std::vector<int32_t> &counts, const GoodsCatalogue &goods)
{
    QStringList lines;
    const size_t known = std::min(counts.size(), size_t(goods.GoodsCount()));
    for (size_t i = 0; i < known; ++i) {
        if (counts[i] > 0)
            lines << QStringLiteral("%1x %2").arg(counts[i]).arg(goods.ItemName(int(i)));
    }
    return lines.join(QStringLiteral("\r\n"));
}

int32_t BoundedCount(double value)
{
    // Written as a negation so that NaN gives 0 too. The bound is checked before the cast, which
    // is undefined for values int32_t cannot hold: 2.9 gives 2, 12000 gives 9999.
    if (!(value > 0))
        return 0;
    return value >= TGoodsAccount::MaxCount ? TGoodsAccount::MaxCount : int32_t(value);
}

bool TGoodsAccount::HoldsGoods() const
{
    return std::any_of(FGoodsCounts.begin(), FGoodsCounts.end(),
                       [](int32_t count) { return count != 0; });
}

int32_t TGoodsAccount::Units() const
{
    int64_t units = 0;
    for (const int32_t count : FGoodsCounts) {
        if (count > 0)
            units += count;
    }
    // Summed in 64 bits and capped, so that the narrowing cannot overflow.
    return int32_t(std::min<int64_t>(units, std::numeric_limits<int32_t>::max()));
}

void TGoodsAccount::RecalcGoods()
{
    double sum = 0;
    const size_t known = std::min(FGoodsCounts.size(), size_t(m_goods.GoodsCount()));
    for (size_t i = 0; i < known; ++i) {
        if (FGoodsCounts[i] > 0)
            sum = sum + FGoodsCounts[i] * m_goods.ItemPrice(int(i));
    }
    FHint = GoodsSummary(FGoodsCounts, m_goods);
    FGoodsTotal = sum;
}

void TGoodsAccount::CountAppendedGoods()
{
    // Grows only: shrinking would drop counts already on the account.
    if (FGoodsCounts.size() < size_t(m_goods.GoodsCount()))
        FGoodsCounts.resize(size_t(m_goods.GoodsCount()), 0);
}

void TGoodsAccount::SetGoodsCounts(const std::vector<int32_t> &counts)
{
    FGoodsCounts.resize(counts.size());
    std::transform(counts.cbegin(), counts.cend(), FGoodsCounts.begin(), BoundedCount);
    RecalcGoods();
    // Comes last, so that the view reads the new total and hint.
    notify();
}

void TGoodsAccount::addUnit(int index)
{
    if (index < 0 || size_t(index) >= FGoodsCounts.size())
        throw std::out_of_range("Range check error: goods index out of range");
    if (FGoodsCounts[size_t(index)] < MaxCount)
        ++FGoodsCounts[size_t(index)];
}
