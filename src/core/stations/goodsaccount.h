#pragma once

#include "core/catalogue/goodscatalogue.h"

#include <QString>

#include <cstdint>
#include <vector>

// One line "%dx %s" per goods index with a positive count, joined by CR LF; an index the
// catalogue no longer has is left out.
QString GoodsSummary(const std::vector<int32_t> &counts, const GoodsCatalogue &goods);

// What a station account and the direct-sale account have in common: the number, one count per
// goods index, their total and the summary shown as the account's hint.
class TGoodsAccount
{
public:
    explicit TGoodsAccount(const GoodsCatalogue &goods) : m_goods(goods) {}

    const QString &AccountNo() const { return FAccountNo; }
    const std::vector<int32_t> &GoodsCounts() const { return FGoodsCounts; }
    double GoodsTotal() const { return FGoodsTotal; }
    const QString &Hint() const { return FHint; }
    // The number of units on the account.
    int32_t Units() const;

    // Recomputes the total (count × current unit price in goods-index order) and the hint.
    void RecalcGoods();

protected:
    // One more unit at `index`; throws std::out_of_range outside the counts and changes nothing.
    void addUnit(int index);

    const GoodsCatalogue &m_goods;
    QString FAccountNo;
    std::vector<int32_t> FGoodsCounts;
    double FGoodsTotal = 0;
    QString FHint;
};
