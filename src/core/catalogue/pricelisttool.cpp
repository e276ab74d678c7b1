/*
 * Moves the price list between the cash desk's data files and a CSV file, for the console modes.
 * Export loads goods and rates into a catalogue, writes it as CSV, then parses the same bytes
 * again to warn of lines an import would refuse. Import reads and parses the CSV, takes the data
 * folder's lock, looks for open accounts, removes restore.dat, backs the old list up and saves the
 * new one. That order matters: accounts refer to goods by index, and a replaced list would put
 * other goods behind those indexes.
 */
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

const QString NotChanged = QStringLiteral("Ceník nebyl změněn: ");

// The line end is added here, so the text passed in comes without one.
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
    // Tested before the accounts, since a damaged file may hold more of them than could be parsed.
    if (contents.damaged)
        return QStringLiteral("%1 je poškozený a může obsahovat otevřené účty; spusťte jednou "
                              "pokladnu, aby je obnovila.")
            .arg(path);
    // Any station counts as an open account, while direct sale needs a count above zero: 0, 0, 2
    // blocks the import, 0, 0, 0 does not.
    if (!contents.stations.empty() ||
        std::any_of(sale.cbegin(), sale.cend(), [](int32_t count) { return count > 0; }))
        return QStringLiteral("%1 obsahuje otevřené účty, které odkazují na zboží jeho místem v "
                              "ceníku. Spusťte pokladnu a nejdřív je vyúčtujte nebo stornujte.")
            .arg(path);
    return std::nullopt;
}

// The bad lines, one to a line, as many as were kept.
QString listed(const PriceListCsv::Contents &contents)
{
    QString text;
    for (const PriceListCsv::LineError &error : contents.errors)
        text += QStringLiteral("řádek %1: %2\n").arg(error.line).arg(error.reason);
    if (contents.errorCount > qsizetype(contents.errors.size()))
        text += QStringLiteral("(vypsáno je prvních %1)\n").arg(contents.errors.size());
    return text;
}

} // namespace

TToolOutcome ExportPrices(const QString &csvPath, bool utf8, const TPriceListFiles &files)
{
    GoodsCatalogue goods;
    const ReadResult read = ReadWholeFile(files.goods);
    if (read.status == ReadStatus::Failed)
        return failed(read.error);
    // A missing file passes both tests and leaves the catalogue as constructed; a file parsed only
    // in part stops the export, which would otherwise drop goods silently.
    if (read.status == ReadStatus::Ok && goods.parse(read.data) != DataFileParse::Whole)
        return failed(
            QStringLiteral("%1 je poškozený; spusťte jednou pokladnu, aby z něj zachovala, "
                           "co je celé.")
                .arg(QFileInfo(files.goods).absoluteFilePath()));
    const QString ratesPath = GoodsCatalogue::RatesPath(files.goods);
    const ReadResult rates = ReadWholeFile(ratesPath);
    if (rates.status == ReadStatus::Failed)
        return failed(rates.error);
    if (rates.status == ReadStatus::Ok && goods.parseRates(rates.data) != DataFileParse::Whole)
        return failed(
            QStringLiteral("%1 je poškozený; spusťte jednou pokladnu, aby z něj zachovala, "
                           "co je celé.")
                .arg(QFileInfo(ratesPath).absoluteFilePath()));

    const QByteArray csv = PriceListCsv::Build(goods, utf8);
    if (const FileResult written = WriteFileAtomically(csvPath, csv); !written)
        return failed(written.error);
    QString text =
        QStringLiteral("Položek zapsaných do %1: %2.\n").arg(csvPath).arg(goods.GoodsCount());
    // The catalogue may hold what the import refuses (a name given twice by renaming).
    const PriceListCsv::Contents check = PriceListCsv::Parse(csv);
    // Neither case fails the export: the file is written by now, the status stays 0 and the
    // warning only follows the count.
    if (check.tooManyGoods)
        text +=
            QStringLiteral("Import by tento soubor odmítl: obsahuje víc než %1 položek zboží.\n")
                .arg(PriceListCsv::MaxGoods);
    else if (check.errorCount > 0)
        text += QStringLiteral("Import by tento soubor odmítl, dokud nebudou opraveny tyto "
                               "řádky:\n") +
                listed(check);
    return {0, text};
}

TToolOutcome ImportPrices(const QString &csvPath, const TPriceListFiles &files)
{
    const ReadResult read = ReadWholeFile(csvPath, PriceListCsv::MaxFileBytes);
    if (read.status == ReadStatus::Missing)
        return failed(NotChanged + DescribeFileError(csvPath, QStringLiteral("soubor neexistuje")));
    if (read.status == ReadStatus::TooLarge)
        return failed(NotChanged +
                      DescribeFileError(csvPath, QStringLiteral("větší než %1 MiB, což "
                                                                "žádný ceník není")
                                                     .arg(PriceListCsv::MaxFileBytes >> 20)));
    if (read.status != ReadStatus::Ok)
        return failed(NotChanged + read.error);
    const PriceListCsv::Contents contents = PriceListCsv::Parse(read.data);
    // Tested first, because reading stops at the limit and the entries and errors are then
    // incomplete.
    if (contents.tooManyGoods)
        return failed(NotChanged + QStringLiteral("%1 obsahuje víc než %2 položek zboží; ceník "
                                                  "jich má pár set.")
                                       .arg(csvPath)
                                       .arg(PriceListCsv::MaxGoods));
    if (contents.errorCount > 0) {
        // The count goes in for %1 first and the path last, so a percent sign in the path is not
        // taken for a place marker.
        QString text = NotChanged + QStringLiteral("Soubor %2 má chybných řádků: %1.\n")
                                        .arg(contents.errorCount)
                                        .arg(csvPath);
        // Each listed line brings its own line end, so failed(), which adds one, is not used.
        return {1, text + listed(contents)};
    }
    // A header alone parses without errors; accepting it would wipe the price list.
    if (contents.entries.empty())
        return failed(NotChanged + QStringLiteral("%1 neobsahuje žádné zboží.").arg(csvPath));

    // Held until the new list is in place, so that the cash desk cannot start in between.
    InstanceLock lock(files.dataFolderLock, InstanceLock::Owner::Anyone);
    switch (lock.tryTake()) {
    case InstanceLockState::Taken:
        break;
    case InstanceLockState::Running:
        return failed(NotChanged +
                      QStringLiteral("pokladna běží. Její účty odkazují na zboží jeho místem "
                                     "v ceníku; nejdřív ji ukončete."));
    case InstanceLockState::Foreign:
    case InstanceLockState::Unusable:
        return failed(NotChanged + QStringLiteral("zámek datové složky, podle kterého se pozná "
                                                  "běžící pokladna, nelze získat: %1")
                                       .arg(lock.error()));
    }
    // Read only under the lock: without it, a cash desk could still open accounts after the check.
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
        // The backup must be written before SaveGoods replaces the original. An earlier backup is
        // overwritten, so there is one step back.
        if (const FileResult kept = WriteFileAtomically(backup, previous.data); !kept)
            return failed(NotChanged + kept.error);
    }
    // A fresh catalogue, not the old one changed: goods absent from the CSV are gone from the new
    // list.
    GoodsCatalogue goods;
    for (const PriceListCsv::Entry &entry : contents.entries)
        goods.AddItem(entry.name, entry.price, entry.rate);
    if (const FileResult written = goods.SaveGoods(files.goods); !written)
        return failed(NotChanged + written.error);
    // Logged after the save, so the event stands only for a list that was replaced.
    EventLog.Write(EventKind::PricesImported, {}, {}, std::nullopt,
                   QStringLiteral("%1 položek ze souboru %2").arg(goods.GoodsCount()).arg(csvPath));
    QString text = QStringLiteral("Ceník teď obsahuje položek: %1.").arg(goods.GoodsCount());
    if (previous.status == ReadStatus::Ok)
        text +=
            QStringLiteral(" Předchozí je uložen v %1.").arg(QFileInfo(backup).absoluteFilePath());
    return {0, text + u'\n'};
}
