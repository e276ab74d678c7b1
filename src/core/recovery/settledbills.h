#pragma once

#include <QDateTime>
#include <QString>

#include <vector>

// An open account as restore.dat holds it, to be looked up in bills.csv.
struct TSettledQuery
{
    QString accountNo;
    int stationNo = 0; // 0: the direct-sale account
    QDateTime started; // the session's start; invalid for the direct-sale account
};

// For each query, whether bills.csv (at `billsPath`) holds its bill as settled: a line with the
// same account number and place, and, for a station, settled after the session started (an hour
// earlier still counts, for a change of the clocks). Account numbers repeat across days and
// stations, so the number alone would be a guess. Read in blocks: the file may hold years.
std::vector<bool> SettledInBills(const QString &billsPath,
                                 const std::vector<TSettledQuery> &queries);
