#include "core/report/billsreport.h"

#include "core/settlement/billrecord.h"
#include "core/users/usernameorder.h"
#include "platform/core/cp1250.h"
#include "platform/core/csvline.h"
#include "platform/core/linecutter.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <string_view>

namespace {

enum TBillField
{
    bfAccountNo,
    bfTime,
    bfPlace,
    bfUser,
    bfInetSeconds,
    bfInetTariff,
    bfInetDiscount,
    bfGoods,
    bfGoodsDiscount,
    bfRounding,
    bfTotal,
    bfVatRate,
    bfVat,
    bfVatBase,
    bfReceived,
    bfChange,
    bfCurrency,
    BillFieldCount
};

struct TBillValues
{
    int Day = 0; // yyyyMMdd
    TCents InetTariff = 0;
    TCents InetDiscount = 0;
    TCents Goods = 0;
    TCents GoodsDiscount = 0;
    TCents Rounding = 0;
    TCents Total = 0;
    TCents VatRate = 0;
    TCents Vat = 0;
    TCents VatBase = 0;
};

// Keyed by the file's own bytes: a name is decoded once per report, not once per line.
struct TCurrencyAccumulator
{
    TReportTotals Total;
    std::map<int, TReportTotals> Days;
    std::map<std::string, TReportTotals, std::less<>> Users;
    // Bills come in runs of one day and often of one user.
    int LastDay = 0;
    TReportTotals *LastDayTotals = nullptr;
    std::string LastUser;
    TReportTotals *LastUserTotals = nullptr;
};

// yyyy-MM-ddTHH:mm:ss, a real date and time of day; the day as yyyyMMdd.
bool ParseDay(const TCsvSpan &field, int &day)
{
    if (field.end - field.begin != 19)
        return false;
    const char *p = field.begin;
    int y, mo, d, h, mi, s;
    if (!CsvDigits(p, 4, y) || p[4] != '-' || !CsvDigits(p + 5, 2, mo) || p[7] != '-' ||
        !CsvDigits(p + 8, 2, d) || p[10] != 'T' || !CsvDigits(p + 11, 2, h) || p[13] != ':' ||
        !CsvDigits(p + 14, 2, mi) || p[16] != ':' || !CsvDigits(p + 17, 2, s))
        return false;
    if (h > 23 || mi > 59 || s > 59 || !QDate::isValid(y, mo, d))
        return false;
    day = y * 10000 + mo * 100 + d;
    return true;
}

bool ParseSeconds(const TCsvSpan &field)
{
    const qsizetype length = field.end - field.begin;
    if (length < 1 || length > 10)
        return false;
    return std::all_of(field.begin, field.end, [](char c) { return c >= '0' && c <= '9'; });
}

bool SameText(const TCsvSpan &field, const std::string &text)
{
    return field.doubledQuotes || field.view().starts_with('\'') ? CsvSpanText(field) == text
                                                                 : field.view() == text;
}

bool ParseBill(const TCsvSpan *fields, TBillValues &bill)
{
    TCents unused; // received and change: checked, the drawer holds their difference, the total
    return ParseDay(fields[bfTime], bill.Day) && ParseSeconds(fields[bfInetSeconds]) &&
           ParseCents(fields[bfInetTariff].begin, fields[bfInetTariff].end, bill.InetTariff) &&
           ParseCents(fields[bfInetDiscount].begin, fields[bfInetDiscount].end,
                      bill.InetDiscount) &&
           ParseCents(fields[bfGoods].begin, fields[bfGoods].end, bill.Goods) &&
           ParseCents(fields[bfGoodsDiscount].begin, fields[bfGoodsDiscount].end,
                      bill.GoodsDiscount) &&
           ParseCents(fields[bfRounding].begin, fields[bfRounding].end, bill.Rounding) &&
           ParseCents(fields[bfTotal].begin, fields[bfTotal].end, bill.Total) &&
           ParseCents(fields[bfVatRate].begin, fields[bfVatRate].end, bill.VatRate) &&
           ParseCents(fields[bfVat].begin, fields[bfVat].end, bill.Vat) &&
           ParseCents(fields[bfVatBase].begin, fields[bfVatBase].end, bill.VatBase) &&
           ParseCents(fields[bfReceived].begin, fields[bfReceived].end, unused) &&
           ParseCents(fields[bfChange].begin, fields[bfChange].end, unused);
}

void AddTo(TReportTotals &totals, const TBillValues &bill)
{
    ++totals.Bills;
    totals.InetTariff += bill.InetTariff;
    totals.InetDiscount += bill.InetDiscount;
    totals.Goods += bill.Goods;
    totals.GoodsDiscount += bill.GoodsDiscount;
    totals.Rounding += bill.Rounding;
    totals.Total += bill.Total;
    TVatTotals &vat = totals.VatByRate[bill.VatRate];
    vat.Base += bill.VatBase;
    vat.Vat += bill.Vat;
}

QString Decode(const std::string &bytes)
{
    return FromCp1250(QByteArray(bytes.data(), qsizetype(bytes.size())));
}

TCurrencyReport MakeCurrencyReport(const std::string &currency,
                                   const TCurrencyAccumulator &accumulator)
{
    TCurrencyReport report;
    report.Currency = Decode(currency);
    report.Total = accumulator.Total;
    for (const auto &[day, totals] : accumulator.Days)
        report.Days.append({QDate(day / 10000, day / 100 % 100, day % 100), totals});
    for (const auto &[user, totals] : accumulator.Users)
        report.Users.append({Decode(user), totals});
    const UserNameOrder order;
    std::stable_sort(report.Users.begin(), report.Users.end(),
                     [&order](const auto &a, const auto &b) { return order(a.first, b.first); });
    return report;
}

int DayKey(const QDate &date)
{
    return date.year() * 10000 + date.month() * 100 + date.day();
}

} // namespace

struct TBillsReportBuilder::State
{
    TBillsReport report;
    int fromDay = 0;
    int toDay = 0;
    std::map<std::string, TCurrencyAccumulator, std::less<>> currencies;
    TCurrencyAccumulator *lastCurrency = nullptr;
    std::string lastCurrencyName;
    int64_t users = 0;
    std::set<TCents> vatRates;

    int64_t line = 0; // of the last line read whole
    TLineCutter lines{MaxBillLineBytes};

    bool refuse(const QString &reason)
    {
        report.Refused = reason;
        return false;
    }
    void skip(int64_t lineNo)
    {
        if (report.FirstSkippedLines.size() < ReportedSkippedLines)
            report.FirstSkippedLines.append(lineNo);
        ++report.Skipped;
    }
    bool addLine(const char *begin, const char *end);
    bool addBill(const TCsvSpan *fields, const TBillValues &bill);
    bool addUser(TCurrencyAccumulator &currency, const TCsvSpan &user);
};

bool TBillsReportBuilder::State::addLine(const char *p, const char *end)
{
    ++line;
    end = CsvLineEnd(p, end);
    if (line == 1) {
        // The header as written, or as an editor may have saved it with LF alone.
        const QByteArray header = BillsHeader().chopped(2);
        if (std::string_view(p, size_t(end - p)) == std::string_view(header.constData()))
            return true;
    }
    if (p == end)
        return true; // a blank line

    TCsvSpan fields[BillFieldCount];
    int count = 0;
    const bool wellFormed = SplitCsvLine(p, end, fields, BillFieldCount, count);
    TBillValues bill;
    if (!wellFormed || count != BillFieldCount || !ParseBill(fields, bill)) {
        skip(line);
        return true;
    }
    if (bill.Day < fromDay || bill.Day > toDay)
        return true;
    return addBill(fields, bill);
}

bool TBillsReportBuilder::State::addBill(const TCsvSpan *fields, const TBillValues &bill)
{
    const TCsvSpan &currencyField = fields[bfCurrency];
    if (!lastCurrency || !SameText(currencyField, lastCurrencyName)) {
        lastCurrencyName = CsvSpanText(currencyField);
        auto found = currencies.find(lastCurrencyName);
        if (found == currencies.end()) {
            if (currencies.size() >= size_t(MaxReportCurrencies))
                return refuse(
                    QStringLiteral("účty jsou ve více než %1 měnách").arg(MaxReportCurrencies));
            found = currencies.emplace(lastCurrencyName, TCurrencyAccumulator()).first;
        }
        lastCurrency = &found->second;
    }
    if (!vatRates.contains(bill.VatRate)) {
        if (vatRates.size() >= size_t(MaxReportVatRates))
            return refuse(QStringLiteral("účty mají víc než %1 sazeb DPH").arg(MaxReportVatRates));
        vatRates.insert(bill.VatRate);
    }
    TCurrencyAccumulator &currency = *lastCurrency;
    if (!addUser(currency, fields[bfUser]))
        return false;
    AddTo(currency.Total, bill);
    if (!currency.LastDayTotals || currency.LastDay != bill.Day) {
        currency.LastDay = bill.Day;
        currency.LastDayTotals = &currency.Days[bill.Day];
    }
    AddTo(*currency.LastDayTotals, bill);
    AddTo(*currency.LastUserTotals, bill);
    return true;
}

bool TBillsReportBuilder::State::addUser(TCurrencyAccumulator &currency, const TCsvSpan &user)
{
    if (currency.LastUserTotals && SameText(user, currency.LastUser))
        return true;
    currency.LastUser = CsvSpanText(user);
    auto found = currency.Users.find(currency.LastUser);
    if (found == currency.Users.end()) {
        if (++users > MaxReportUsers) {
            currency.LastUserTotals = nullptr;
            return refuse(QStringLiteral("účty uvádějí víc než %1 uživatelů").arg(MaxReportUsers));
        }
        found = currency.Users.emplace(currency.LastUser, TReportTotals()).first;
    }
    currency.LastUserTotals = &found->second;
    return true;
}

TBillsReportBuilder::TBillsReportBuilder(const QDate &from, const QDate &to)
    : m_state(std::make_unique<State>())
{
    m_state->report.From = from;
    m_state->report.To = to;
    m_state->fromDay = DayKey(from);
    m_state->toDay = DayKey(to);
}

TBillsReportBuilder::~TBillsReportBuilder() = default;

bool TBillsReportBuilder::Add(const char *data, qsizetype size)
{
    State &state = *m_state;
    if (!state.report.Refused.isEmpty())
        return false;
    return state.lines.Add(data, size,
                           [&state](const char *begin, const char *end, qint64, bool overlong) {
                               if (!overlong)
                                   return state.addLine(begin, end);
                               state.skip(++state.line);
                               return true;
                           });
}

TBillsReport TBillsReportBuilder::Finish()
{
    State &state = *m_state;
    if (state.report.Refused.isEmpty()) {
        state.lines.Finish([&state](const char *begin, const char *end, qint64, bool overlong) {
            if (!overlong)
                return state.addLine(begin, end);
            state.skip(++state.line);
            return true;
        });
    }
    TBillsReport report = std::move(state.report);
    if (!report.Refused.isEmpty())
        return report;
    for (const auto &[name, accumulator] : state.currencies)
        report.Currencies.append(MakeCurrencyReport(name, accumulator));
    std::stable_sort(report.Currencies.begin(), report.Currencies.end(),
                     [](const TCurrencyReport &a, const TCurrencyReport &b) {
                         return a.Total.Bills > b.Total.Bills;
                     });
    return report;
}

TBillsReport ReportBills(const QByteArray &bills, const QDate &from, const QDate &to)
{
    TBillsReportBuilder builder(from, to);
    builder.Add(bills.constData(), bills.size());
    return builder.Finish();
}
