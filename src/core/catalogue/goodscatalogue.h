#pragma once

#include "platform/core/datafile.h"
#include "platform/core/fileio.h"

#include <QByteArray>
#include <QString>

#include <vector>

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

    int GoodsCount() const { return int(m_entries.size()); }
    void AddItem(const QString &name, double price);
    // These throw std::out_of_range for an index outside the catalogue and change nothing.
    void PutItem(int index, const QString &name, double price);
    QString ItemName(int index) const;
    double ItemPrice(int index) const;
    void DeleteItem(int index);

    // Appends the entries of the file. A damaged file keeps its whole entries, is kept as
    // <file>.bad and gets those entries written back at once.
    GoodsLoadResult LoadGoods(const QString &path = DefaultFile);
    // Replaces the file with all entries. A file that existed but could not be read at load is
    // never replaced, so that nothing in it is lost.
    FileResult SaveGoods(const QString &path = DefaultFile) const;

    QByteArray toBytes() const;
    // Appends the entries of zbozi.dat's bytes, and nothing else: no message, no file touched.
    DataFileParse parse(const QByteArray &data);

    // A name as the item dialog stores it: blanks and control characters off both ends.
    static QString TrimmedName(const QString &name);

private:
    struct Entry
    {
        QString name;
        TZboziItem item;
    };
    void checkIndex(int index) const;

    std::vector<Entry> m_entries;
    bool m_keepUnreadableFile = false;
};
