/*
 * Turns a settlement's input and totals into a flat bill record and prints that record as one
 * semicolon-separated line in Windows-1250. Text fields pass a formula guard and quoting on the
 * way out, and UnguardedText takes the guard off again when they are read. BillLine must keep its
 * fields in the column order of BillsHeader, because nothing in the code ties the two together.
 */
#include "core/settlement/billrecord.h"

#include "core/stations/stationname.h"
#include "core/stations/tariff.h"
#include "platform/core/cp1250.h"
#include "platform/core/regionalsettings.h"

#include <QStringList>

QString BillPlace(int stationNo)
{
    return stationNo == 0 ? QStringLiteral("přímý prodej") : StationName(stationNo);
}

TBillRecord MakeBillRecord(const QString &accountNo, const QString &account, const QString &user,
                           const TSettlementInput &input, const TSettlementTotals &totals,
                           const TSettings &settings)
{
    TBillRecord bill;
    bill.AccountNo = accountNo;
    bill.Account = account;
    bill.User = user;
    // Without internet the seconds are 0 whatever InetTime holds, which agrees with the zero
    // tariff that ComputeTotals gives.
    bill.InetSeconds = input.HasInternet ? ElapsedSeconds(input.InetTime) : 0;
    bill.InetTariff = totals.InetTariff;
    // Taken back from the totals as an amount, so percent and fixed discounts look alike here: a
    // tariff of 40 with 10 percent off leaves 36 and is stored as 4.
    bill.InetDiscount = totals.InetTariff - totals.InetAmount;
    bill.GoodsSum = totals.GoodsSum;
    bill.GoodsDiscount = totals.GoodsSum - totals.GoodsAmount;
    bill.Rounding = totals.Rounding;
    bill.Total = totals.Total;
    bill.VatRate = settings.DPH;
    bill.Vat = totals.Vat;
    bill.VatBase = totals.VatBase;
    bill.Received = input.Received;
    bill.Change = totals.Change;
    bill.Currency = settings.Mena;
    return bill;
}

QString CsvField(const QString &field)
{
    if (!field.contains(u';') && !field.contains(u'"') && !field.contains(u'\r') &&
        !field.contains(u'\n'))
        return field;
    QString quoted = field;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

namespace {

// ^'*[=+\-@]: what a spreadsheet would run, with or without the apostrophes that guard it.
template <typename Text>
bool LooksLikeFormula(const Text &text)
{
    // The first character that is not an apostrophe decides; an empty text or one made of
    // apostrophes alone is no formula.
    for (const auto c : text) {
        if (c != u'\'')
            return c == u'=' || c == u'+' || c == u'-' || c == u'@';
    }
    return false;
}

} // namespace

QString CsvTextField(const QString &text)
{
    if (!LooksLikeFormula(text))
        return CsvField(text);
    // Text that already has apostrophes still gets one more, so that taking off exactly one
    // restores it: =1 is written as "'=1" and '=1 as "''=1".
    QString quoted = u'\'' + text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString UnguardedText(const QString &field)
{
    // Expects the quotes to be undone already. The apostrophe goes only when a formula follows it,
    // so '=1 becomes =1 while 'abc keeps its own.
    return field.startsWith(u'\'') && LooksLikeFormula(QStringView(field).mid(1)) ? field.mid(1)
                                                                                  : field;
}

// Works on undecoded bytes, since the characters it looks for are plain ASCII. The result points
// into the caller's bytes and must not outlive them.
std::string_view UnguardedText(std::string_view field)
{
    return !field.empty() && field.front() == '\'' && LooksLikeFormula(field.substr(1))
               ? field.substr(1)
               : field;
}

QByteArray BillsHeader()
{
    return ToCp1250(QStringLiteral("účet;datum_čas;místo;uživatel;internet_s;internet_cena;"
                                   "internet_sleva;zboží_součet;zboží_sleva;zaokrouhlení;"
                                   "celkem;sazba_DPH;DPH;základ_DPH;přijato;vráceno;měna\r\n"));
}

QByteArray BillLine(const TBillRecord &bill, const QDateTime &when)
{
    QStringList line = {
        CsvField(u'#' + bill.AccountNo),
        CsvField(when.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))),
        CsvTextField(bill.Account),
        CsvTextField(bill.User),
    };
    const QStringList numbers = {
        QString::number(bill.InetSeconds),
        FormatFixed(bill.InetTariff),
        FormatFixed(bill.InetDiscount),
        FormatFixed(bill.GoodsSum),
        FormatFixed(bill.GoodsDiscount),
        FormatFixed(bill.Rounding),
        FormatFixed(bill.Total),
        FormatFixed(bill.VatRate),
        FormatFixed(bill.Vat),
        FormatFixed(bill.VatBase),
        FormatFixed(bill.Received),
        FormatFixed(bill.Change),
    };
    // Numbers skip the formula guard: a rounding of -0.20 starts with a minus and would otherwise
    // be stored as text. CsvField still quotes a number whose decimal separator is a semicolon.
    for (const QString &number : numbers)
        line << CsvField(number);
    line << CsvTextField(bill.Currency);
    return ToCp1250(line.join(u';') + QStringLiteral("\r\n"));
}
