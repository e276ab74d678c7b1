/*
 * Holds the price list in memory and moves it to and from its binary file. LoadGoods hands parse
 * and toBytes to DataFile::Load, the first to read the bytes and the second to give the entries in
 * file form; SaveGoods uses the same toBytes. The two must therefore agree on the layout: a count,
 * then one fixed-size record per entry. A load that could not read the file sets
 * m_keepUnreadableFile, which makes later saves fail instead of replacing it.
 */
#include "core/catalogue/goodscatalogue.h"

#include "platform/core/binarystream.h"
#include "platform/core/cp1250.h"

#include <QFileInfo>

#include <algorithm>
#include <stdexcept>

namespace {

bool isBlank(QChar c)
{
    // The first two tests take in the ASCII control characters, which isSpace alone would not all
    // cover.
    return c.unicode() <= 0x20 || c.unicode() == 0x7F || c.isSpace();
}

} // namespace

QString GoodsCatalogue::TrimmedName(const QString &name)
{
    qsizetype begin = 0;
    qsizetype end = name.size();
    while (begin < end && isBlank(name.at(begin)))
        ++begin;
    while (end > begin && isBlank(name.at(end - 1)))
        --end;
    // A name of nothing but blanks leaves begin == end and gives an empty string.
    return name.mid(begin, end - begin);
}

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
    // Must come before the access: operator[] on a vector checks nothing.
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
        // Windows-1250 has one byte per character, so cutting at 25 characters keeps the name
        // within its field.
        out.putShortString(ToCp1250(entry.name.left(MaxNameBytes)), MaxNameBytes);
        out.putDouble(entry.item.FPrice);
    }
    return out.data();
}

// Records have a fixed size, so a bad length byte costs only its own record's name.
DataFileParse GoodsCatalogue::parse(const QByteArray &data)
{
    BinaryReader in(data);
    uint32_t count = 0;
    if (!in.getUInt32(count))
        return DataFileParse::Damaged;
    // The count comes from the file: reserve no more than its records can fill.
    constexpr qsizetype RecordBytes = 1 + MaxNameBytes + qsizetype(sizeof(double));
    // A damaged count of four billion with 68 bytes left reserves room for two records only, at 1
    // + 25 + 8 = 34 bytes each.
    m_entries.reserve(m_entries.size() +
                      size_t(std::min<qsizetype>(count, in.remaining() / RecordBytes)));
    for (uint32_t k = 0; k < count; ++k) {
        QByteArray name;
        double price = 0.0;
        // The entries added before this point stay in the catalogue.
        if (!in.getShortString(name, MaxNameBytes) || !in.getDouble(price))
            return DataFileParse::Damaged;
        AddItem(FromCp1250(name), price);
    }
    // All records may have been read and the data still be damaged, through a bad length byte in
    // one of them.
    return in.damaged() ? DataFileParse::Damaged : DataFileParse::Whole;
}

GoodsLoadResult GoodsCatalogue::LoadGoods(const QString &path)
{
    static const DataFile::Messages messages = {
        QStringLiteral("Data file %1 read error (corrupted)..."),
        QStringLiteral("Soubor %1 nelze přečíst: %2\nCeník zůstane prázdný a soubor nebude "
                       "přepsán."),
        {},
    };
    GoodsLoadResult result = DataFile::Load(
        path, messages, [this](const QByteArray &data) { return parse(data); },
        [this] { return toBytes(); });
    // No file is an empty price list: nothing to tell.
    if (result.status == GoodsLoadResult::Missing)
        result.status = GoodsLoadResult::Loaded;
    // Set anew by every load, so a later load that can read its file allows saving again.
    m_keepUnreadableFile = result.status == GoodsLoadResult::Unreadable;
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
