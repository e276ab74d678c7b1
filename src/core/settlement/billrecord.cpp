#include "core/settlement/billrecord.h"

#include "core/stations/tariff.h"
#include "platform/core/cp1250.h"
#include "platform/core/regionalsettings.h"

#include <QStringList>

QString BillPlace(int stationNo)
{
    return stationNo == 0 ? QStringLiteral("přímý prodej")
                          : QStringLiteral("PC %1").arg(stationNo, 2, 10, QChar(u'0'));
}

TBillRecord MakeBillRecord(const QString &accountNo, const QString &account, const QString &user,
                           const TSettlementInput &input, const TSettlementTotals &totals,
                           const TSettings &settings)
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

QByteArray BillsHeader()
{
    return ToCp1250(QStringLiteral("účet;datum_čas;místo;uživatel;internet_s;internet_cena;"
                                   "internet_sleva;zboží_součet;zboží_sleva;zaokrouhlení;"
                                   "celkem;sazba_DPH;DPH;základ_DPH;přijato;vráceno;měna\r\n"));
}

QByteArray BillLine(const TBillRecord &bill, const QDateTime &when)
{
    const QStringList fields = {
        u'#' + bill.AccountNo,
        when.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")),
        bill.Account,
        bill.User,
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
        bill.Currency,
    };
    QStringList line;
    line.reserve(fields.size());
    for (const QString &field : fields)
        line << CsvField(field);
    return ToCp1250(line.join(u';') + QStringLiteral("\r\n"));
}
