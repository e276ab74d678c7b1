#include "core/catalogue/goodscatalogue.h"

#include "platform/core/binarystream.h"
#include "platform/core/cp1250.h"

#include <QFileInfo>

#include <stdexcept>

void GoodsCatalogue::checkIndex(int index) const
{
    if (index < 0 || index >= GoodsCount())
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
}

void GoodsCatalogue::AddItem(const QString &name, double price)
{
    m_entries.push_back({name, TZboziItem{price}});
}

void GoodsCatalogue::PutItem(int index, const QString &name, double price)
{
    checkIndex(index);
    m_entries[size_t(index)] = {name, TZboziItem{price}};
}

QString GoodsCatalogue::ItemName(int index) const
{
    checkIndex(index);
    return m_entries[size_t(index)].name;
}

double GoodsCatalogue::ItemPrice(int index) const
{
    checkIndex(index);
    return m_entries[size_t(index)].item.FPrice;
}

void GoodsCatalogue::DeleteItem(int index)
{
    checkIndex(index);
    m_entries.erase(m_entries.begin() + index);
}

QByteArray GoodsCatalogue::toBytes() const
{
    BinaryWriter out;
    out.putUInt32(uint32_t(m_entries.size()));
    for (const Entry &entry : m_entries) {
        out.putShortString(ToCp1250(entry.name.left(MaxNameBytes)), MaxNameBytes);
        out.putDouble(entry.item.FPrice);
    }
    return out.data();
}

GoodsLoadResult GoodsCatalogue::LoadGoods(const QString &path)
{
    GoodsLoadResult result;
    const ReadResult read = ReadWholeFile(path);
    if (read.status == ReadStatus::Missing)
        return result;
    if (read.status == ReadStatus::Failed) {
        m_keepUnreadableFile = true;
        result.status = GoodsLoadResult::Unreadable;
        result.message =
            QStringLiteral("Soubor %1 nelze přečíst: %2\nCeník zůstane prázdný a soubor "
                           "nebude přepsán.")
                .arg(QFileInfo(path).fileName(), read.error);
        return result;
    }

    BinaryReader in(read.data);
    uint32_t count = 0;
    bool whole = in.getUInt32(count);
    for (uint32_t k = 0; whole && k < count; ++k) {
        QByteArray name;
        double price = 0.0;
        whole = in.getShortString(name, MaxNameBytes) && in.getDouble(price);
        if (whole)
            AddItem(FromCp1250(name), price);
    }
    if (whole)
        return result;

    result.status = GoodsLoadResult::Damaged;
    result.message =
        QStringLiteral("Data file %1 read error (corrupted)...").arg(QFileInfo(path).fileName());
    result.rewritten = KeepDamagedFile(path);
    if (result.rewritten)
        result.rewritten = SaveGoods(path);
    return result;
}

FileResult GoodsCatalogue::SaveGoods(const QString &path) const
{
    if (m_keepUnreadableFile)
        return FileResult::failure(
            QStringLiteral("Soubor %1 nebyl při spuštění přečten, proto nebyl přepsán.")
                .arg(QFileInfo(path).absoluteFilePath()));
    return WriteFileAtomically(path, toBytes());
}
