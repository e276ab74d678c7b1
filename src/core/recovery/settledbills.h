#pragma once

#include <QDateTime>
#include <QString>

#include <vector>

// An open account as restore.dat holds it, to be looked up in bills.csv.
struct TSettledQuery
{
    QString accountNo;
    int stationNo = 0; // 0: the direct-sale account
    // No bill of the account is older than this: a station's session start, or for the
    // direct-sale account the time the file last recorded it open. Invalid: any time.
    QDateTime started;
    // How much earlier a bill may still be the account's: a station's start may lie across a
    // change of the clocks; a file's time is later than the bill's whole second.
    int slackSeconds = 3600;
};

// For each query, whether bills.csv (at `billsPath`) holds its bill as settled: a line with the
// same account number and place, settled no earlier than `started` allows. Account numbers repeat
// (four random digits a day), so the number alone would be a guess. Read in blocks: the file may
// hold years.
std::vector<bool> SettledInBills(const QString &billsPath,
                                 const std::vector<TSettledQuery> &queries);
