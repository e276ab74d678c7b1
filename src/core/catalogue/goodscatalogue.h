#pragma once

#include "platform/core/fileio.h"

#include <QByteArray>
#include <QString>

#include <vector>

struct TZboziItem
{
    double FPrice = 0.0;
};

// How loading zbozi.dat went; the caller tells the user about anything but Loaded.
struct GoodsLoadResult
{
    enum Status
    {
        Loaded,     // read whole, or no file
        Damaged,    // read up to the damage; the original kept as <file>.bad
        Unreadable, // could not be opened or read; the catalogue stays empty
    };
    Status status = Loaded;
    QString message;      // for the message box
    FileResult rewritten; // Damaged: writing the entries read in full
};

// The price list, addressed by goods index (the 0-based position). Entries are appended and never
// sorted; deleting one moves every later entry one index down.
class GoodsCatalogue
{
public:
    static constexpr int MaxNameBytes = 25;
    static inline const QString DefaultFile = QStringLiteral("zbozi.dat");

    int GoodsCount() const { return int(m_entries.size()); }
    void AddItem(const QString &name, double price);
    // These throw std::out_of_range for an index outside the catalogue and change nothing.
    void PutItem(int index, const QString &name, double price);
    QString ItemName(int index) const;
    double ItemPrice(int index) const;
    void DeleteItem(int index);

    // Appends the entries of the file. A damaged file keeps the entries read before the damage,
    // moves the original aside as <file>.bad and writes those entries back at once.
    GoodsLoadResult LoadGoods(const QString &path = DefaultFile);
    // Replaces the file with all entries. A file that existed but could not be read at load is
    // never replaced, so that nothing in it is lost.
    FileResult SaveGoods(const QString &path = DefaultFile) const;

    QByteArray toBytes() const;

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
