#pragma once

#include "platform/core/oledatetime.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class TAccounts;

// restore.dat: the open accounts. Little-endian; a text is an int32 byte count and that many
// Windows-1250 bytes. The header holds the catalogue's goods count N, the direct-sale account's
// number and its N counts; then one record per open station, in station order, to the end of the
// file: its position in the grid (station number - 1), the session's start time (an OLE
// Automation date-time, local; converted from and to an instant here), its number and its N
// counts.
namespace RestoreFile {

inline const QString DefaultFile = QStringLiteral("restore.dat");

// The whole file for the accounts as they stand.
QByteArray Build(const TAccounts &accounts);

// A station record as far as it could be read.
struct Station
{
    int32_t position = 0;
    TInstant start;
    std::optional<QString> accountNo;
    std::optional<std::vector<int32_t>> counts;
};

// What the bytes hold, read up to the first field that the data ends inside (or whose byte
// count is negative or runs past the end). Counts read within 0 .. TGoodsAccount::MaxCount. A
// record whose start time is no date is damage; the records after it are still read.
struct Contents
{
    int32_t goodsCount = 0;
    bool damaged = false;
    std::optional<QString> directSaleNo;
    std::optional<std::vector<int32_t>> directSaleCounts;
    // Only records whose position and start time were read whole.
    std::vector<Station> stations;
};

Contents Parse(const QByteArray &data);

} // namespace RestoreFile
