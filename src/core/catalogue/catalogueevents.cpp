/*
 * Turns one edit of the price list into at most one event by comparing the list before and after
 * it.
 */
#include "core/catalogue/catalogueevents.h"

#include "core/catalogue/goodscatalogue.h"
#include "core/eventlog/eventlog.h"
#include "platform/core/regionalsettings.h"

namespace {

// "Pivo (45,00)", with its own VAT rate when it has one: "Pivo (45,00; DPH 21,00 %)".
QString itemText(const GoodsCatalogue &goods, int index)
{
    const std::optional<double> rate = goods.ItemRate(index);
    return QStringLiteral("%1 (%2%3)")
        .arg(goods.ItemName(index), FormatFixed(goods.ItemPrice(index)),
             rate ? QStringLiteral("; DPH %1 %").arg(FormatFixed(*rate)) : QString());
}

} // namespace

void LogGoodsEdit(const GoodsCatalogue &before, const GoodsCatalogue &after, int index)
{
    // An index outside the old list means an item was added, and the new item is the last one
    // because entries are only appended.
    if (index < 0 || index >= before.GoodsCount()) {
        const int added = after.GoodsCount() - 1;
        if (added >= 0)
            EventLog.Write(EventKind::ItemAdded, {}, {}, std::nullopt, itemText(after, added));
        return;
    }
    // Read from the old list: after a deletion the same index in the new list is the next item or
    // none.
    const QString old = itemText(before, index);
    if (after.GoodsCount() < before.GoodsCount()) {
        EventLog.Write(EventKind::ItemDeleted, {}, {}, std::nullopt, old);
        return;
    }
    const QString now = itemText(after, index);
    if (now != old)
        EventLog.Write(EventKind::ItemChanged, {}, {}, std::nullopt, old + EventArrow + now);
}
