#pragma once

#include "core/settlement/documentnumbers.h"
#include "platform/core/money.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>

struct TVatTotals
{
    TCents Base = 0;
    TCents Vat = 0;
};

// The sums of a group of bills. Total = InetTariff + Goods - InetDiscount - GoodsDiscount +
// Rounding, as on each bill.
struct TReportTotals
{
    int64_t Bills = 0;
    TCents InetTariff = 0;
    TCents InetDiscount = 0;
    TCents Goods = 0;
    TCents GoodsDiscount = 0;
    TCents Rounding = 0;
    TCents Total = 0;
    std::map<TCents, TVatTotals> VatByRate; // the rate in hundredths of a per cent
    // Per payment method: what was taken and what was paid back (refunds, negative).
    TCents CashTakings = 0;
    TCents CashRefunds = 0;
    TCents CardTakings = 0;
    TCents CardRefunds = 0;
    int64_t Refunds = 0;
    // The first and the last document number among the bills (none on the oldest lines).
    TDocumentNo FirstDocument;
    TDocumentNo LastDocument;

    TCents Discounts() const { return InetDiscount + GoodsDiscount; }
    // What the cash drawer must hold of these bills.
    TCents Drawer() const { return CashTakings + CashRefunds; }
};

// A refund as the report lists it.
struct TReportRefund
{
    QString Document;
    QString Original;
    QString User;
    bool Card = false;
    TCents Total = 0;
};

// One currency's bills: they are never added to another currency's.
struct TCurrencyReport
{
    QString Currency;
    TReportTotals Total;
    QList<std::pair<QDate, TReportTotals>> Days;    // in date order
    QList<std::pair<QString, TReportTotals>> Users; // in name order
    QList<TReportRefund> Refunds;                   // in the file's order, at most MaxReportRefunds
};

struct TBillsReport
{
    QDate From;
    QDate To;
    QList<TCurrencyReport> Currencies; // the currency with the most bills first
    int64_t Skipped = 0;               // malformed lines, whatever their date
    QList<int64_t> FirstSkippedLines;  // line numbers in the file, counted from 1
    QString Refused; // why there is no report (a limit below was passed); empty otherwise
};

inline constexpr int ReportedSkippedLines = 10;

// What a report holds is bounded, so that a damaged or hostile bills.csv cannot take the
// machine's memory: a café has a few currencies, VAT rates and staff.
inline constexpr int MaxReportCurrencies = 100;
inline constexpr int MaxReportUsers = 10000; // the users of every currency together
inline constexpr int MaxReportVatRates = 100;
inline constexpr int MaxReportRefunds = 1000; // listed one by one; all are summed
inline constexpr int MaxBillVatRows = 16;     // DPH_sazby of one bill
// A bill's line is some 150 bytes; a longer one is skipped without being held.
inline constexpr qsizetype MaxBillLineBytes = 64 * 1024;

// Sums bills.csv as its bytes come, dated from `from` to `to`, both included. Lines of 17 columns
// (from before payments and document numbers) count as cash at their one rate; lines of 21 carry
// the payment, the document number, the VAT per rate and, for a refund, the original's number.
// A line with a wrong field count, a number or a time that does not parse is skipped and counted. A
// bill is one line: a quoted field ends at the end of its line at the latest, so that a damaged
// line cannot hide the ones after it.
class TBillsReportBuilder
{
public:
    TBillsReportBuilder(const QDate &from, const QDate &to);
    ~TBillsReportBuilder();
    TBillsReportBuilder(const TBillsReportBuilder &) = delete;
    TBillsReportBuilder &operator=(const TBillsReportBuilder &) = delete;

    // The next bytes of the file, cut anywhere. False once the report is refused: the rest of
    // the file is not needed.
    bool Add(const char *data, qsizetype size);
    // The report after the last bytes (the last line needs no line end).
    TBillsReport Finish();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// The report of a whole bills.csv in memory.
TBillsReport ReportBills(const QByteArray &bills, const QDate &from, const QDate &to);
