#pragma once

#include "core/catalogue/goodscatalogue.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

// One line "%dx %s" per goods index with a positive count, joined by CR LF; an index the
// catalogue no longer has is left out.
QString GoodsSummary(const std::vector<int32_t> &counts, const GoodsCatalogue &goods);

// What a station account and the direct-sale account have in common: the number, one count per
// goods index, their total and the summary shown as the account's hint.
class TGoodsAccount
{
public:
    using Notify = std::function<void()>;

    explicit TGoodsAccount(const GoodsCatalogue &goods) : m_goods(goods) {}
    virtual ~TGoodsAccount() = default;

    const QString &AccountNo() const { return FAccountNo; }
    const std::vector<int32_t> &GoodsCounts() const { return FGoodsCounts; }
    double GoodsTotal() const { return FGoodsTotal; }
    const QString &Hint() const { return FHint; }
    // The number of units on the account.
    int32_t Units() const;

    // Recomputes the total (count × current unit price in goods-index order) and the hint.
    void RecalcGoods();
    // Writes edited counts back (one per goods index) and recomputes.
    void SetGoodsCounts(const std::vector<int32_t> &counts);

    // What changed: an account that ended (settled, cancelled, cleared) or any other change.
    enum class Change
    {
        Edited,
        Ended
    };
    using Record = std::function<void(Change)>;

    // Called on the UI thread after every change of state, number, counts or hint: the view.
    void setChanged(Notify changed) { m_changed = std::move(changed); }
    // Called after the view: what keeps the account on the disk.
    void setRecord(Record record) { m_record = std::move(record); }

protected:
    void notify(Change change = Change::Edited) const
    {
        if (m_changed)
            m_changed();
        if (m_record)
            m_record(change);
    }
    // One more unit at `index`; throws std::out_of_range outside the counts and changes nothing.
    void addUnit(int index);

    const GoodsCatalogue &m_goods;
    QString FAccountNo;
    std::vector<int32_t> FGoodsCounts;
    double FGoodsTotal = 0;
    QString FHint;
    Notify m_changed;
    Record m_record;
};
