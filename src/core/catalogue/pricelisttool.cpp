#include "core/catalogue/pricelisttool.h"

#include "core/catalogue/pricelistcsv.h"
#include "core/eventlog/eventlog.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <unistd.h>

namespace {

const QString NotChanged = QStringLiteral("The price list was not changed: ");

TToolOutcome failed(const QString &text)
{
    return {1, text + u'\n'};
}

// Whether restore.dat holds accounts that refer to goods by index; an error when it cannot
// tell.
std::optional<QString> openAccountsIn(const QString &path)
{
    const ReadResult read = ReadWholeFile(path);
    if (read.status == ReadStatus::Missing)
        return std::nullopt;
    if (read.status == ReadStatus::Failed)
        return read.error;
    const RestoreFile::Contents contents = RestoreFile::Parse(read.data);
    const std::vector<int32_t> sale = contents.directSaleCounts.value_or(std::vector<int32_t>());
    if (contents.damaged)
        return QStringLiteral("%1 is damaged and may hold open accounts; start the cash desk "
                              "once to recover them.")
            .arg(path);
    if (!contents.stations.empty() ||
        std::any_of(sale.cbegin(), sale.cend(), [](int32_t count) { return count > 0; }))
        return QStringLiteral("%1 holds open accounts, which refer to goods by their place in "
                              "the list. Start the cash desk and settle or cancel them first.")
            .arg(path);
    return std::nullopt;
}

// The bad lines, one to a line, as many as were kept.
QString listed(const PriceListCsv::Contents &contents)
{
    QString text;
    for (const PriceListCsv::LineError &error : contents.errors)
        text += QStringLiteral("line %1: %2\n").arg(error.line).arg(error.reason);
    if (contents.errorCount > qsizetype(contents.errors.size()))
        text += QStringLiteral("(the first %1 are listed)\n").arg(contents.errors.size());
    return text;
}

} // namespace

TToolOutcome ExportPrices(const QString &csvPath, bool utf8, const TPriceListFiles &files)
{
    GoodsCatalogue goods;
    const ReadResult read = ReadWholeFile(files.goods);
    if (read.status == ReadStatus::Failed)
        return failed(read.error);
    if (read.status == ReadStatus::Ok && goods.parse(read.data) != DataFileParse::Whole)
        return failed(QStringLiteral("%1 is damaged; start the cash desk once to keep what is "
                                     "whole of it.")
                          .arg(QFileInfo(files.goods).absoluteFilePath()));
    const QString ratesPath = GoodsCatalogue::RatesPath(files.goods);
    const ReadResult rates = ReadWholeFile(ratesPath);
    if (rates.status == ReadStatus::Failed)
        return failed(rates.error);
    if (rates.status == ReadStatus::Ok && goods.parseRates(rates.data) != DataFileParse::Whole)
        return failed(QStringLiteral("%1 is damaged; start the cash desk once to keep what is "
                                     "whole of it.")
                          .arg(QFileInfo(ratesPath).absoluteFilePath()));

    const QByteArray csv = PriceListCsv::Build(goods, utf8);
    if (const FileResult written = WriteFileAtomically(csvPath, csv); !written)
        return failed(written.error);
    QString text = QStringLiteral("%1 goods written to %2.\n").arg(goods.GoodsCount()).arg(csvPath);
    // The catalogue may hold what the import refuses (a name given twice by renaming).
    const PriceListCsv::Contents check = PriceListCsv::Parse(csv);
    if (check.tooManyGoods)
        text += QStringLiteral("An import would refuse this file: it holds more than %1 goods.\n")
                    .arg(PriceListCsv::MaxGoods);
    else if (check.errorCount > 0)
        text += QStringLiteral("An import would refuse this file until these lines are "
                               "corrected:\n") +
                listed(check);
    return {0, text};
}

TToolOutcome ImportPrices(const QString &csvPath, const TPriceListFiles &files)
{
    const ReadResult read = ReadWholeFile(csvPath, PriceListCsv::MaxFileBytes);
    if (read.status == ReadStatus::Missing)
        return failed(NotChanged + DescribeFileError(csvPath, QStringLiteral("no such file")));
    if (read.status == ReadStatus::TooLarge)
        return failed(NotChanged +
                      DescribeFileError(csvPath, QStringLiteral("larger than %1 MiB, which "
                                                                "no price list is")
                                                     .arg(PriceListCsv::MaxFileBytes >> 20)));
    if (read.status != ReadStatus::Ok)
        return failed(NotChanged + read.error);
    const PriceListCsv::Contents contents = PriceListCsv::Parse(read.data);
    if (contents.tooManyGoods)
        return failed(NotChanged + QStringLiteral("%1 holds more than %2 goods; a price list has "
                                                  "a few hundred.")
                                       .arg(csvPath)
                                       .arg(PriceListCsv::MaxGoods));
    if (contents.errorCount > 0) {
        QString text =
            NotChanged +
            QStringLiteral("%1 line(s) of %2 are wrong.\n").arg(contents.errorCount).arg(csvPath);
        return {1, text + listed(contents)};
    }
    if (contents.entries.empty())
        return failed(NotChanged + QStringLiteral("%1 holds no goods.").arg(csvPath));

    // Held until the new list is in place, so that the cash desk cannot start in between.
    InstanceLock lock(files.dataFolderLock, InstanceLock::Owner::Anyone);
    switch (lock.tryTake()) {
    case InstanceLockState::Taken:
        break;
    case InstanceLockState::Running:
        return failed(NotChanged +
                      QStringLiteral("the cash desk is running. Its accounts refer to goods by "
                                     "their place in the list; close it first."));
    case InstanceLockState::Foreign:
    case InstanceLockState::Unusable:
        return failed(NotChanged + QStringLiteral("the data folder's lock, which tells whether "
                                                  "the cash desk runs, cannot be taken: %1")
                                       .arg(lock.error()));
    }
    if (const std::optional<QString> open = openAccountsIn(files.restore))
        return failed(NotChanged + *open);
    // Without open accounts restore.dat is only a goods count, which the new list would
    // contradict at the next start.
    if (::unlink(QFile::encodeName(files.restore).constData()) == 0)
        SyncFolderOf(files.restore);
    else if (errno != ENOENT)
        return failed(NotChanged + DescribeFileError(files.restore, errno));

    const QString backup = files.goods + QStringLiteral(".bak");
    const ReadResult previous = ReadWholeFile(files.goods);
    if (previous.status == ReadStatus::Failed)
        return failed(NotChanged + previous.error);
    if (previous.status == ReadStatus::Ok) {
        if (const FileResult kept = WriteFileAtomically(backup, previous.data); !kept)
            return failed(NotChanged + kept.error);
    }
    GoodsCatalogue goods;
    for (const PriceListCsv::Entry &entry : contents.entries)
        goods.AddItem(entry.name, entry.price, entry.rate);
    if (const FileResult written = goods.SaveGoods(files.goods); !written)
        return failed(NotChanged + written.error);
    EventLog.Write(EventKind::PricesImported, {}, {}, std::nullopt,
                   QStringLiteral("%1 položek ze souboru %2").arg(goods.GoodsCount()).arg(csvPath));
    QString text = QStringLiteral("The price list now holds %1 goods.").arg(goods.GoodsCount());
    if (previous.status == ReadStatus::Ok)
        text += QStringLiteral(" The previous one is kept in %1.")
                    .arg(QFileInfo(backup).absoluteFilePath());
    return {0, text + u'\n'};
}
