// zbozi.dat: load, the damage told and kept, then save and load again.
#include "fuzzenv.h"
#include "fuzzinit.h"

#include "core/catalogue/goodscatalogue.h"

#include <QtEndian>

namespace {

// One length byte, a name field of fixed size, then 8 more bytes. The length byte comes first, and
// the constructor below tests it at each multiple of this size.
constexpr qsizetype RecordSize = 1 + GoodsCatalogue::MaxNameBytes + 8;

// The file as the format defines it, worked out apart from the reader.
struct Expected
{
    bool whole = false;
    qsizetype entries = 0;

    explicit Expected(const QByteArray &bytes)
    {
        // Without the four bytes of the count the file is not whole and has no entries.
        if (bytes.size() < 4)
            return;
        const quint32 count = qFromLittleEndian<quint32>(bytes.constData());
        // The division drops a partial record at the end. A count of 5 followed by two and a half
        // records gives present = 2, so 2 entries and not whole. Bytes left over after the counted
        // records do not make the file damaged.
        const qsizetype present = (bytes.size() - 4) / RecordSize;
        entries = std::min<qsizetype>(count, present);
        whole = count <= quint64(present);
        // A length byte above the limit makes the file damaged, but its record still counts as an
        // entry.
        for (qsizetype k = 0; k < entries; ++k) {
            if (uchar(bytes.at(4 + k * RecordSize)) > GoodsCatalogue::MaxNameBytes)
                whole = false;
        }
    }
};

// Prices go through SameBits because with == a NaN read from the file would not equal itself.
bool sameCatalogue(const GoodsCatalogue &a, const GoodsCatalogue &b)
{
    if (a.GoodsCount() != b.GoodsCount())
        return false;
    for (int k = 0; k < a.GoodsCount(); ++k) {
        if (a.ItemName(k) != b.ItemName(k) || !Fuzz::SameBits(a.ItemPrice(k), b.ItemPrice(k)))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = Fuzz::Input(data, size);
    const Expected expected(bytes);
    const QString name = QStringLiteral("zbozi.dat");
    const QString path = Fuzz::Path(name);
    // Emptied first, so that a .bad file from an earlier input cannot affect the checks on it
    // below.
    Fuzz::ClearFolder();
    Fuzz::WriteFile(name, bytes);

    GoodsCatalogue goods;
    const GoodsLoadResult loaded = goods.LoadGoods(path);
    FUZZ_CHECK(goods.GoodsCount() == expected.entries);
    if (expected.whole) {
        FUZZ_CHECK(loaded.status == GoodsLoadResult::Loaded && loaded.message.isEmpty());
        FUZZ_CHECK(!Fuzz::Exists(name + QStringLiteral(".bad")));
    } else {
        FUZZ_CHECK(loaded.status == GoodsLoadResult::Damaged);
        FUZZ_CHECK(loaded.message ==
                   QStringLiteral("Data file zbozi.dat read error (corrupted)..."));
        FUZZ_CHECK(loaded.rewritten.ok);
        FUZZ_CHECK(Fuzz::ReadFile(name + QStringLiteral(".bad")) == bytes);
        FUZZ_CHECK(Fuzz::ReadFile(name) == goods.toBytes());
    }

    // Whatever the first load reported, the catalogue it left must save and then load with no
    // damage.
    FUZZ_CHECK(goods.SaveGoods(path).ok);
    GoodsCatalogue again;
    const GoodsLoadResult reloaded = again.LoadGoods(path);
    FUZZ_CHECK(reloaded.status == GoodsLoadResult::Loaded);
    FUZZ_CHECK(sameCatalogue(goods, again));
    return 0;
}
