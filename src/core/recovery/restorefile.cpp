/*
 * Turns the open accounts into the bytes of the recovery file and back. Build goes over the
 * stations twice, first to add up the exact size, then to fill an Image in the same order; the two
 * passes must agree, as Image checks no bounds. Parse reads the fields in that order, stops at the
 * first one it cannot read and keeps what came before it.
 */
#include "core/recovery/restorefile.h"

#include "core/stations/accounts.h"
#include "platform/core/binarystream.h"
#include "platform/core/cp1250.h"

#include <QtEndian>

#include <cstring>

namespace RestoreFile {

namespace {

// Writes straight into a buffer sized beforehand: the file is rebuilt at every change of an
// account.
class Image
{
public:
    // The buffer starts uninitialized, so each of its bytes must be written before take hands it
    // over.
    explicit Image(qsizetype size) : m_data(size, Qt::Uninitialized), m_next(m_data.data()) {}

    void int32(int32_t value)
    {
        qToLittleEndian(value, m_next);
        m_next += 4;
    }
    void float64(double value)
    {
        // Copies the bit pattern of the double into an integer, which can then be put in
        // little-endian order.
        quint64 bits;
        std::memcpy(&bits, &value, sizeof bits);
        qToLittleEndian(bits, m_next);
        m_next += 8;
    }
    void text(const QByteArray &bytes)
    {
        int32(int32_t(bytes.size()));
        std::memcpy(m_next, bytes.constData(), size_t(bytes.size()));
        m_next += bytes.size();
    }
    // The counts of goods indexes 0 .. n - 1; an index the account lacks counts 0.
    void counts(const std::vector<int32_t> &values, int32_t n)
    {
        const size_t known = std::min(values.size(), size_t(n));
        for (size_t i = 0; i < known; ++i)
            int32(values[i]);
        for (size_t i = known; i < size_t(n); ++i)
            int32(0);
    }
    QByteArray take() { return std::move(m_data); }

private:
    QByteArray m_data;
    char *m_next;
};

bool readText(BinaryReader &reader, QString &text)
{
    int32_t size = 0;
    QByteArray bytes;
    if (!reader.getInt32(size) || size < 0 || !reader.getBytes(bytes, size))
        return false;
    text = FromCp1250(bytes);
    return true;
}

bool readCounts(BinaryReader &reader, int32_t n, std::vector<int32_t> &counts)
{
    // Dividing what remains, instead of multiplying n, cannot overflow and stops a damaged count
    // before it reserves memory: with 40 bytes left, n = 10 passes and n = 11 fails. The reads
    // below therefore have their bytes.
    if (n < 0 || reader.remaining() / 4 < n)
        return false;
    counts.resize(size_t(n));
    for (int32_t &count : counts) {
        reader.getInt32(count);
        count = BoundedCount(count);
    }
    return true;
}

} // namespace

QByteArray Build(const TAccounts &accounts)
{
    const int32_t n = accounts.Goods().GoodsCount();
    const TDirectSaleAccount &sale = accounts.DirectSaleAccount();
    const QByteArray saleNo = ToCp1250(sale.AccountNo());
    // Each number is converted once and kept at index k - 1, so the length measured here is the
    // length written below.
    std::vector<QByteArray> numbers(size_t(accounts.StationCount()));
    qsizetype size = 4 + 4 + saleNo.size() + 4 * qsizetype(n);
    for (int k = 1; k <= accounts.StationCount(); ++k) {
        const TStationAccount &station = accounts.Station(k);
        if (!station.Active())
            continue;
        numbers[size_t(k - 1)] = ToCp1250(station.AccountNo());
        // Position, start time, text length, text and counts: a 10-byte number and 4 goods take 4
        // + 8 + 4 + 10 + 16 = 42 bytes.
        size += 4 + 8 + 4 + numbers[size_t(k - 1)].size() + 4 * qsizetype(n);
    }

    Image image(size);
    image.int32(n);
    image.text(saleNo);
    image.counts(sale.GoodsCounts(), n);
    for (int k = 1; k <= accounts.StationCount(); ++k) {
        const TStationAccount &station = accounts.Station(k);
        if (!station.Active())
            continue;
        image.int32(k - 1);
        image.float64(OleDateFromInstant(station.StartTime()));
        image.text(numbers[size_t(k - 1)]);
        image.counts(station.GoodsCounts(), n);
    }
    return image.take();
}

Contents Parse(const QByteArray &data)
{
    Contents contents;
    BinaryReader reader(data);
    // Marks the damage and returns a copy of all that was read so far.
    auto damaged = [&] {
        contents.damaged = true;
        return contents;
    };
    if (!reader.getInt32(contents.goodsCount))
        return damaged();
    const int32_t n = contents.goodsCount;
    QString text;
    if (!readText(reader, text))
        return damaged();
    contents.directSaleNo = text;
    std::vector<int32_t> counts;
    if (!readCounts(reader, n, counts))
        return damaged();
    contents.directSaleCounts = counts;

    while (reader.remaining() > 0) {
        int32_t position = 0;
        TDateTime localStart = 0;
        if (!reader.getInt32(position) || !reader.getDouble(localStart))
            return damaged();
        const std::optional<TInstant> start = InstantFromOleDate(localStart);
        // A record whose start is no date is read only to reach the next one.
        Station skipped;
        // The record joins the list before its number and counts are read, so a file cut off after
        // the start time still yields the station, with those two left empty. The reference is
        // taken anew in each round because a later emplace_back may move the records.
        Station &station =
            start ? contents.stations.emplace_back(Station{position, *start, {}, {}}) : skipped;
        contents.damaged = contents.damaged || !start;
        if (!readText(reader, text))
            return damaged();
        station.accountNo = text;
        if (!readCounts(reader, n, counts))
            return damaged();
        station.counts = counts;
    }
    return contents;
}

} // namespace RestoreFile
