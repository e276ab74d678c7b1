#pragma once

#include "platform/core/datafile.h"
#include "platform/core/fileio.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

struct TSettings;

struct TZboziItem
{
    double FPrice = 0.0;
};

// How loading zbozi.dat went: Loaded (a missing file included), Damaged or Unreadable.
using GoodsLoadResult = DataFileLoad;

// The price list, addressed by goods index (the 0-based position). Entries are appended and never
// sorted; deleting one moves every later entry one index down.
class GoodsCatalogue
{
public:
    static constexpr int MaxNameBytes = 25;
    // The range the item dialog admits.
    static constexpr double MaxPrice = 999999.99;
    static inline const QString DefaultFile = QStringLiteral("zbozi.dat");
    // The goods' VAT rates, beside zbozi.dat, whose format has no room for them.
    static inline const QString RatesFile = QStringLiteral("zbozi_dph.dat");
    // The rates file beside a zbozi.dat.
    static QString RatesPath(const QString &goodsPath);

    int GoodsCount() const { return int(m_entries.size()); }
    // An item without a rate of its own takes the settings' first rate.
    void AddItem(const QString &name, double price, std::optional<double> rate = std::nullopt);
    // These throw std::out_of_range for an index outside the catalogue and change nothing.
    // PutItem without a rate keeps the item's.
    void PutItem(int index, const QString &name, double price);
    void PutItem(int index, const QString &name, double price, std::optional<double> rate);
    QString ItemName(int index) const;
    double ItemPrice(int index) const;
    std::optional<double> ItemRate(int index) const;
    // The rate the item is sold at under `settings`.
    double ItemRate(int index, const TSettings &settings) const;
    void DeleteItem(int index);

    // Appends the entries of the file, then takes their rates from the rates file beside it.
    // A damaged file keeps its whole entries, is kept as <file>.bad and gets those entries
    // written back at once.
    GoodsLoadResult LoadGoods(const QString &path = DefaultFile);
    // Replaces the file and the rates file beside it (once an item has had a rate) with all
    // entries. A file that existed but
    // could not be read at load is never replaced, so that nothing in it is lost.
    FileResult SaveGoods(const QString &path = DefaultFile) const;

    QByteArray toBytes() const;
    // Appends the entries of zbozi.dat's bytes, and nothing else: no message, no file touched.
    DataFileParse parse(const QByteArray &data);
    // The rates file: the number of entries, then each one's rate in hundredths of a per cent
    // (-1: none of its own), all int32 little-endian.
    QByteArray ratesToBytes() const;
    // Gives the entries in order the rates of the rates file's bytes. A file for another number of
    // entries is damaged: the rates of the entries both know are kept.
    DataFileParse parseRates(const QByteArray &data);

    // A name as the item dialog stores it: blanks and control characters off both ends.
    static QString TrimmedName(const QString &name);

private:
    struct Entry
    {
        QString name;
        TZboziItem item;
        std::optional<double> rate;
    };
    void checkIndex(int index) const;

    std::vector<Entry> m_entries;
    bool m_keepUnreadableFile = false;
    bool m_keepUnreadableRates = false;
};
