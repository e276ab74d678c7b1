/*
 * Keeps the list that an edit replaces, and later compares it with the current one to tell whether
 * items were only appended.
 */
#include "core/catalogue/previouspricelist.h"

#include <QFile>

namespace PreviousPriceList {

FileResult SaveEdit(const GoodsCatalogue &before, const GoodsCatalogue &edited, const QString &path)
{
    // If the old list cannot be kept, the edit is not saved at all.
    const FileResult kept = WriteFileAtomically(path + Suffix, before.toBytes());
    if (!kept.ok)
        return kept;
    return edited.SaveGoods(path);
}

bool GrewFrom(int count, const GoodsCatalogue &current, const QString &path)
{
    // An equal count is not growth, so it gives false as well.
    if (count < 0 || count >= current.GoodsCount())
        return false;
    QFile file(path + Suffix);
    // A price list is a few kilobytes; what is far beyond that is no list of ours.
    constexpr qint64 MaxBytes = 4 * 1024 * 1024;
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxBytes)
        return false;
    GoodsCatalogue older;
    if (older.parse(file.readAll()) != DataFileParse::Whole || older.GoodsCount() != count)
        return false;
    for (int i = 0; i < count; ++i) {
        // The old file holds no rates, so a changed rate goes unnoticed here.
        if (older.ItemName(i) != current.ItemName(i) || older.ItemPrice(i) != current.ItemPrice(i))
            return false;
    }
    return true;
}

} // namespace PreviousPriceList
