#include "core/report/billsreport.h"

#include "core/settlement/billrecord.h"
#include "core/users/usernameorder.h"
#include "platform/core/cp1250.h"

#include <algorithm>
#include <cstring>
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

struct TFieldSpan
{
    const char *begin = nullptr;
    const char *end = nullptr;
    bool quoted = false;
    bool doubledQuotes = false; // a quoted field whose inner quotes are still doubled

    std::string_view view() const { return {begin, size_t(end - begin)}; }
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

bool ParseDigits(const char *p, int count, int &value)
{
    value = 0;
    for (int i = 0; i < count; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return false;
        value = value * 10 + (p[i] - '0');
    }
    return true;
}

// yyyy-MM-ddTHH:mm:ss, a real date and time of day; the day as yyyyMMdd.
bool ParseDay(const TFieldSpan &field, int &day)
{
    if (field.end - field.begin != 19)
        return false;
    const char *p = field.begin;
    int y, mo, d, h, mi, s;
    if (!ParseDigits(p, 4, y) || p[4] != '-' || !ParseDigits(p + 5, 2, mo) || p[7] != '-' ||
        !ParseDigits(p + 8, 2, d) || p[10] != 'T' || !ParseDigits(p + 11, 2, h) || p[13] != ':' ||
        !ParseDigits(p + 14, 2, mi) || p[16] != ':' || !ParseDigits(p + 17, 2, s))
        return false;
    if (h > 23 || mi > 59 || s > 59 || !QDate::isValid(y, mo, d))
        return false;
    day = y * 10000 + mo * 100 + d;
    return true;
}

bool ParseSeconds(const TFieldSpan &field)
{
    const qsizetype length = field.end - field.begin;
    if (length < 1 || length > 10)
        return false;
    return std::all_of(field.begin, field.end, [](char c) { return c >= '0' && c <= '9'; });
}

std::string FieldText(const TFieldSpan &field)
{
    std::string text(field.view());
    if (field.doubledQuotes) {
        std::string::size_type at = 0;
        while ((at = text.find("\"\"", at)) != std::string::npos)
            text.erase(at++, 1);
    }
    return text;
}

bool SameText(const TFieldSpan &field, const std::string &text)
{
    return field.doubledQuotes ? FieldText(field) == text : field.view() == text;
}

bool ParseBill(const TFieldSpan *fields, TBillValues &bill)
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

void Add(TReportTotals &totals, const TBillValues &bill)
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

void Add(TCurrencyAccumulator &currency, const TFieldSpan &user, const TBillValues &bill)
{
    Add(currency.Total, bill);
    if (!currency.LastDayTotals || currency.LastDay != bill.Day) {
        currency.LastDay = bill.Day;
        currency.LastDayTotals = &currency.Days[bill.Day];
    }
    Add(*currency.LastDayTotals, bill);
    if (!currency.LastUserTotals || !SameText(user, currency.LastUser)) {
        currency.LastUser = FieldText(user);
        auto found = currency.Users.find(currency.LastUser);
        if (found == currency.Users.end())
            found = currency.Users.emplace(currency.LastUser, TReportTotals()).first;
        currency.LastUserTotals = &found->second;
    }
    Add(*currency.LastUserTotals, bill);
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

bool ParseCents(const char *p, const char *end, TCents &cents)
{
    const bool negative = p < end && *p == '-';
    if (negative)
        ++p;
    const char *digits = p;
    TCents whole = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
        if (p - digits == 9) // far above any bill; a million lines of them cannot overflow
            return false;
        whole = whole * 10 + (*p - '0');
    }
    if (p == digits)
        return false;
    int fraction = 0;
    if (p < end && (*p == ',' || *p == '.')) {
        const char *decimals = ++p;
        for (; p < end && *p >= '0' && *p <= '9' && p - decimals < 2; ++p)
            fraction = fraction * 10 + (*p - '0');
        if (p == decimals)
            return false;
        if (p - decimals == 1)
            fraction *= 10;
    }
    if (p != end)
        return false;
    cents = whole * 100 + fraction;
    if (negative)
        cents = -cents;
    return true;
}

TBillsReport ReportBills(const QByteArray &bills, const QDate &from, const QDate &to)
{
    TBillsReport report;
    report.From = from;
    report.To = to;
    const int fromDay = DayKey(from);
    const int toDay = DayKey(to);
    std::map<std::string, TCurrencyAccumulator, std::less<>> currencies;
    TCurrencyAccumulator *lastCurrency = nullptr;
    std::string lastCurrencyName;

    const char *p = bills.constData();
    const char *const end = p + bills.size();
    int64_t line = 1;
    // The header as written, or as an editor may have saved it with LF alone.
    const QByteArray header = BillsHeader().chopped(2);
    if (bills.startsWith(header) && bills.size() > header.size() &&
        (bills[header.size()] == '\r' || bills[header.size()] == '\n')) {
        p += header.size() + (bills[header.size()] == '\r' ? 1 : 0);
        if (p < end && *p == '\n')
            ++p;
        line = 2;
    }

    TFieldSpan fields[BillFieldCount];
    while (p < end) {
        const int64_t lineOfBill = line;
        int count = 0;
        bool wellFormed = true;
        for (;;) {
            TFieldSpan field;
            if (p < end && *p == '"') {
                field.quoted = true;
                field.begin = ++p;
                for (;;) {
                    const char *quote = static_cast<const char *>(std::memchr(p, '"', end - p));
                    if (!quote) {
                        wellFormed = false; // an unclosed quote runs to the end of the file
                        quote = end;
                    }
                    line += std::count(p, quote, '\n');
                    p = quote;
                    if (p + 1 < end && p[1] == '"') {
                        field.doubledQuotes = true;
                        p += 2;
                        continue;
                    }
                    field.end = p;
                    if (p < end)
                        ++p;
                    break;
                }
                if (p < end && *p != ';' && *p != '\r' && *p != '\n') {
                    wellFormed = false;
                    while (p < end && *p != ';' && *p != '\r' && *p != '\n')
                        ++p;
                }
            } else {
                field.begin = p;
                while (p < end && *p != ';' && *p != '\r' && *p != '\n')
                    ++p;
                field.end = p;
            }
            if (count < BillFieldCount)
                fields[count] = field;
            ++count;
            if (p < end && *p == ';') {
                ++p;
                continue;
            }
            break;
        }
        if (p < end && *p == '\r')
            ++p;
        if (p < end && *p == '\n') {
            ++p;
            ++line;
        }
        if (count == 1 && fields[0].begin == fields[0].end && !fields[0].quoted)
            continue; // a blank line
        TBillValues bill;
        if (!wellFormed || count != BillFieldCount || !ParseBill(fields, bill)) {
            if (report.FirstSkippedLines.size() < ReportedSkippedLines)
                report.FirstSkippedLines.append(lineOfBill);
            ++report.Skipped;
            continue;
        }
        if (bill.Day < fromDay || bill.Day > toDay)
            continue;
        const TFieldSpan &currency = fields[bfCurrency];
        if (!lastCurrency || !SameText(currency, lastCurrencyName)) {
            lastCurrencyName = FieldText(currency);
            lastCurrency = &currencies[lastCurrencyName];
        }
        Add(*lastCurrency, fields[bfUser], bill);
    }

    for (const auto &[name, accumulator] : currencies)
        report.Currencies.append(MakeCurrencyReport(name, accumulator));
    std::stable_sort(report.Currencies.begin(), report.Currencies.end(),
                     [](const TCurrencyReport &a, const TCurrencyReport &b) {
                         return a.Total.Bills > b.Total.Bills;
                     });
    return report;
}
