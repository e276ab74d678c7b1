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
                           const TSettings &settings, const QStringList &goodsNames)
{
    TBillRecord bill;
    bill.AccountNo = accountNo;
    bill.Account = account;
    bill.User = user;
    bill.InetSeconds = input.HasInternet ? ElapsedSeconds(input.InetTime) : 0;
    bill.InetTariff = totals.InetTariff;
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
    bill.InetTime = input.HasInternet ? input.InetTime : 0.0;
    bill.GoodsAmount = totals.GoodsAmount;
    for (size_t i = 0; i < totals.LineTotals.size() && i < input.Counts.size(); ++i) {
        if (input.Counts[i] == 0)
            continue;
        bill.Goods.append({i < size_t(goodsNames.size()) ? goodsNames[qsizetype(i)] : QString(),
                           input.Counts[i], i < input.Prices.size() ? input.Prices[i] : 0.0,
                           totals.LineTotals[i]});
    }
    return bill;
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
    for (const QString &number : numbers)
        line << CsvField(number);
    line << CsvTextField(bill.Currency);
    return ToCp1250(line.join(u';') + QStringLiteral("\r\n"));
}
