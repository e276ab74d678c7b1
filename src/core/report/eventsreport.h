#pragma once

#include "core/report/billsreport.h"

#include <QDate>
#include <QList>
#include <QString>

#include <cstdint>
#include <memory>

// What one user gave away: cancelled sessions and bills, discounts, lowered counts.
struct TUserEventTotals
{
    int64_t SessionsCancelled = 0;
    TCents SessionsCancelledAmount = 0;
    int64_t BillsCancelled = 0;
    TCents BillsCancelledAmount = 0;
    TCents Discounts = 0;
    int64_t UnitsLowered = 0;
    TCents LoweredAmount = 0;
};

struct TEventsReport
{
    bool Read = false; // false when there was no events.csv: the report has no such table
    QList<std::pair<QString, TUserEventTotals>> Users; // in name order; those with such events
    TUserEventTotals Total;
    int64_t Damaged = 0;
    QList<int64_t> FirstDamagedLines;
    QString Refused; // a limit was passed; empty otherwise
    // The chain's head when the report was made ("1234 řádků, kontrola 0123456789ab"), so that a
    // printed report anchors the log; empty when there was none.
    QString Head;
};

// Sums events.csv as its bytes come, dated from `from` to `to`, both included.
class TEventsReportBuilder
{
public:
    TEventsReportBuilder(const QDate &from, const QDate &to);
    ~TEventsReportBuilder();
    TEventsReportBuilder(const TEventsReportBuilder &) = delete;
    TEventsReportBuilder &operator=(const TEventsReportBuilder &) = delete;

    bool Add(const char *data, qsizetype size);
    TEventsReport Finish();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// The units a lowered count took away, from the details' ending "<from> → <to>" (the arrow is "?"
// once written in Windows-1250); 0 without one.
int64_t LoweredUnits(const QString &details);
