/*
 * Keeps the price list in memory and moves it to and from two files, one with names and prices and
 * one with VAT rates. The two are tied together by position alone, so parseRates must run after
 * parse, and the count in the rates file is checked against the entries. LoadGoods remembers which
 * file could not be read, and SaveGoods then leaves that file as it is. Access by index goes
 * through checkIndex, which throws before anything is changed.
 */
#include "core/catalogue/goodscatalogue.h"

#include "core/settings/settings.h"
#include "platform/core/binarystream.h"
#include "platform/core/cp1250.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

#include <algorithm>
#include <stdexcept>

namespace {

// Covers the control characters up to the space, DEL and the Unicode spaces, such as the no-break
// space.
bool isBlank(QChar c)
{
    return c.unicode() <= 0x20 || c.unicode() == 0x7F || c.isSpace();
}

} // namespace

QString GoodsCatalogue::TrimmedName(const QString &name)
{
    qsizetype begin = 0;
    qsizetype end = name.size();
    // A name of blanks alone moves begin up to end, so the second loop does nothing and the result
    // is empty.
    while (begin < end && isBlank(name.at(begin)))
        ++begin;
    while (end > begin && isBlank(name.at(end - 1)))
        --end;
    return name.mid(begin, end - begin);
}

void GoodsCatalogue::checkIndex(int index) const
{
    if (index < 0 || index >= GoodsCount())
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
}

QString GoodsCatalogue::RatesPath(const QString &goodsPath)
{
    return QFileInfo(goodsPath).dir().filePath(RatesFile);
}

void GoodsCatalogue::AddItem(const QString &name, double price, std::optional<double> rate)
{
    m_entries.push_back({name, TZboziItem{price}, rate});
}

void GoodsCatalogue::PutItem(int index, const QString &name, double price)
{
    checkIndex(index);
    Entry &entry = m_entries[size_t(index)];
    entry.name = name;
    entry.item.FPrice = price;
}

// The shorter overload checks the index before the rate is touched. Passing no rate here removes
// the item's own, while the shorter overload keeps it.
void GoodsCatalogue::PutItem(int index, const QString &name, double price,
                             std::optional<double> rate)
{
    PutItem(index, name, price);
    m_entries[size_t(index)].rate = rate;
}

std::optional<double> GoodsCatalogue::ItemRate(int index) const
{
    checkIndex(index);
    return m_entries[size_t(index)].rate;
}

double GoodsCatalogue::ItemRate(int index, const TSettings &settings) const
{
    // A rate of 0 % is a rate of its own and is not replaced by the default; only an absent one
    // is.
    return ItemRate(index).value_or(settings.DefaultGoodsRate());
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

// Rates are left out here, so whoever writes these bytes must store ratesToBytes separately.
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

// Records have a fixed size, so a bad length byte costs only its own record's name.
DataFileParse GoodsCatalogue::parse(const QByteArray &data)
{
    BinaryReader in(data);
    uint32_t count = 0;
    if (!in.getUInt32(count))
        return DataFileParse::Damaged;
    // The count comes from the file: reserve no more than its records can fill.
    constexpr qsizetype RecordBytes = 1 + MaxNameBytes + qsizetype(sizeof(double));
    // A record takes 1 + 25 + 8 = 34 bytes, so with 68 bytes left a count of a million reserves
    // room for two entries.
    m_entries.reserve(m_entries.size() +
                      size_t(std::min<qsizetype>(count, in.remaining() / RecordBytes)));
    for (uint32_t k = 0; k < count; ++k) {
        QByteArray name;
        double price = 0.0;
        // The entries read before the file broke off stay in the list, which is what lets
        // LoadGoods rescue them.
        if (!in.getShortString(name, MaxNameBytes) || !in.getDouble(price))
            return DataFileParse::Damaged;
        AddItem(FromCp1250(name), price);
    }
    // A name with a bad length byte does not stop the loop, so the damage is asked for once more
    // at the end.
    return in.damaged() ? DataFileParse::Damaged : DataFileParse::Whole;
}

QByteArray GoodsCatalogue::ratesToBytes() const
{
    BinaryWriter out;
    out.putUInt32(uint32_t(m_entries.size()));
    // Rounding matters: 0.29 * 100 is slightly below 29 in binary, and cutting it off would store
    // 28. An item without a rate is stored as -1, which keeps 0 free for a real 0 %.
    for (const Entry &entry : m_entries)
        out.putInt32(entry.rate ? int32_t(std::lround(*entry.rate * 100)) : -1);
    return out.data();
}

DataFileParse GoodsCatalogue::parseRates(const QByteArray &data)
{
    BinaryReader in(data);
    uint32_t count = 0;
    if (!in.getUInt32(count))
        return DataFileParse::Damaged;
    // Rates are assigned from entry 0 on, whereas parse appends, so the two match only when the
    // list was empty before loading.
    for (uint32_t k = 0; k < count; ++k) {
        int32_t rate = 0;
        if (!in.getInt32(rate))
            return DataFileParse::Damaged;
        // Surplus rates are still read, to find a file that breaks off, but have no entry to go
        // to.
        if (k >= m_entries.size())
            continue;
        // Anything but a rate of 0..100 % is damage: the item takes the first rate.
        if (rate < -1 || rate > 10000)
            return DataFileParse::Damaged;
        // 2100 becomes 21.0. The check above leaves -1 as the one negative value, meaning no own
        // rate.
        m_entries[k].rate = rate < 0 ? std::nullopt : std::optional<double>(rate / 100.0);
    }
    // With 3 rates for 4 entries the first three are set, the fourth has none, and the file counts
    // as damaged.
    return count == m_entries.size() ? DataFileParse::Whole : DataFileParse::Damaged;
}

GoodsLoadResult GoodsCatalogue::LoadGoods(const QString &path)
{
    static const DataFile::Messages messages = {
        QStringLiteral("Data file %1 read error (corrupted)..."),
        QStringLiteral("Soubor %1 nelze přečíst: %2\nCeník zůstane prázdný a soubor nebude "
                       "přepsán."),
        {},
    };
    // The first callback fills this list from the bytes, the second supplies the bytes of what
    // could be kept, for rewriting a damaged file.
    GoodsLoadResult result = DataFile::Load(
        path, messages, [this](const QByteArray &data) { return parse(data); },
        [this] { return toBytes(); });
    // No file is an empty price list: nothing to tell, and no goods for rates left from one.
    if (result.status == GoodsLoadResult::Missing) {
        result.status = GoodsLoadResult::Loaded;
        return result;
    }
    // Set anew each time an existing file is loaded. While it is true SaveGoods refuses, since the
    // empty list in memory would replace contents nobody has seen.
    m_keepUnreadableFile = result.status == GoodsLoadResult::Unreadable;
    if (m_keepUnreadableFile)
        return result;
    static const DataFile::Messages ratesMessages = {
        QStringLiteral("Data file %1 read error (corrupted)..."),
        QStringLiteral("Soubor %1 nelze přečíst: %2\nZboží bude mít první sazbu DPH a soubor "
                       "nebude přepsán."),
        {},
    };
    const GoodsLoadResult rates = DataFile::Load(
        RatesPath(path), ratesMessages, [this](const QByteArray &data) { return parseRates(data); },
        [this] { return ratesToBytes(); });
    // Unlike the flag for the price list, this one blocks only the rates file; SaveGoods still
    // writes names and prices.
    m_keepUnreadableRates = rates.status == GoodsLoadResult::Unreadable;
    // The price list's own damage comes first; the rates' is told when it is whole.
    if (result.status == GoodsLoadResult::Loaded &&
        (rates.status == GoodsLoadResult::Damaged || rates.status == GoodsLoadResult::Unreadable))
        return rates;
    return result;
}

FileResult GoodsCatalogue::SaveGoods(const QString &path) const
{
    if (m_keepUnreadableFile)
        return FileResult::failure(
            QStringLiteral("Soubor %1 nebyl při spuštění přečten, proto nebyl přepsán.")
                .arg(QFileInfo(path).absoluteFilePath()));
    // The rates first: after a crash in between, the loader checks them against the list's count.
    // A list whose items never had a rate of their own needs no rates file.
    const bool anyRate = std::any_of(m_entries.begin(), m_entries.end(),
                                     [](const Entry &entry) { return entry.rate.has_value(); });
    // An existing rates file is rewritten even when no item has a rate any more, or the old rates
    // would come back at the next load.
    if (!m_keepUnreadableRates && (anyRate || QFileInfo::exists(RatesPath(path)))) {
        // A failure here returns before the price list is touched.
        if (const FileResult rates = WriteFileAtomically(RatesPath(path), ratesToBytes()); !rates)
            return rates;
    }
    return WriteFileAtomically(path, toBytes());
}
