#include "core/catalogue/catalogueevents.h"

#include "core/catalogue/goodscatalogue.h"
#include "core/eventlog/eventlog.h"
#include "platform/core/regionalsettings.h"

namespace {

QString itemText(const QString &name, double price)
{
    return QStringLiteral("%1 (%2)").arg(name, FormatFixed(price));
}

} // namespace

void LogGoodsEdit(const GoodsCatalogue &before, const GoodsCatalogue &after, int index)
{
    if (index < 0 || index >= before.GoodsCount()) {
        const int added = after.GoodsCount() - 1;
        if (added >= 0)
            EventLog.Write(EventKind::ItemAdded, {}, {}, std::nullopt,
                           itemText(after.ItemName(added), after.ItemPrice(added)));
        return;
    }
    const QString old = itemText(before.ItemName(index), before.ItemPrice(index));
    if (after.GoodsCount() < before.GoodsCount()) {
        EventLog.Write(EventKind::ItemDeleted, {}, {}, std::nullopt, old);
        return;
    }
    const QString now = itemText(after.ItemName(index), after.ItemPrice(index));
    if (now != old)
        EventLog.Write(EventKind::ItemChanged, {}, {}, std::nullopt, old + EventArrow + now);
}
