#include "core/report/billsreport.h"
#include "core/report/reporttext.h"
#include "core/settlement/billrecord.h"
#include "platform/core/fileio.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int Lines = 1000000;
constexpr int Days = 31;
const QDate First(2026, 12, 1);

// A month of a busy café: bills of five users at two VAT rates, one in a hundred in euros.
QByteArray MonthOfBills()
{
    const QStringList users = {QStringLiteral("Administrátor"), QStringLiteral("Jana"),
                               QStringLiteral("Petr"), QStringLiteral("Nový; \"host\""),
                               QStringLiteral("Šárka")};
    QByteArray bills = BillsHeader();
    bills.reserve(qsizetype(Lines) * 130);
    const QDateTime start(First, QTime(0, 0));
    for (int i = 0; i < Lines; ++i) {
        TBillRecord bill;
        bill.AccountNo = QString::number(2612010000LL + i);
        bill.Account = i % 7 ? QStringLiteral("PC %1").arg(i % 64 + 1, 2, 10, QChar(u'0'))
                             : QStringLiteral("přímý prodej");
        bill.User = users[i / 1000 % users.size()];
        bill.InetSeconds = uint32_t(i % 5000);
        bill.InetTariff = (i % 50) * 1.5;
        bill.InetDiscount = i % 10 ? 0 : bill.InetTariff / 10;
        bill.GoodsSum = (i % 23) * 12.4;
        bill.GoodsDiscount = i % 9 ? 0 : 5;
        bill.Rounding = (i % 3 - 1) * 0.1;
        bill.Total = bill.InetTariff - bill.InetDiscount + bill.GoodsSum - bill.GoodsDiscount +
                     bill.Rounding;
        bill.VatRate = i < Lines / 2 ? 19 : 21;
        bill.Vat = bill.Total * bill.VatRate / (100 + bill.VatRate);
        bill.VatBase = bill.Total - bill.Vat;
        bill.Received = bill.Total + 10;
        bill.Change = 10;
        bill.Currency = i % 100 ? QStringLiteral("Kč") : QStringLiteral("EUR");
        bills += BillLine(bill, start.addSecs(qint64(i) * Days * 86400 / Lines));
    }
    return bills;
}

} // namespace

// bills.csv of a million lines: the report in memory (parse and sum, then the text), and the
// whole console run of the program, reading the file from the disk.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(BillsFile);
    const QByteArray bills = MonthOfBills();
    if (!WriteFileAtomically(path, bills)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    const QDate last = First.addDays(Days - 1);

    QElapsedTimer timer;
    timer.start();
    const TBillsReport report = ReportBills(ReadWholeFile(path).data, First, last);
    const qint64 parsed = timer.elapsed();
    const QString text = ReportText(report);
    const qint64 reported = timer.elapsed();
    std::printf("bills.csv of %d lines (%.0f MB): read and summed in %lld ms, with the text in "
                "%lld ms (%lld bills in %lld currencies, %lld skipped)\n",
                Lines, double(bills.size()) / 1e6, parsed, reported,
                static_cast<long long>(report.Currencies.value(0).Total.Bills +
                                       report.Currencies.value(1).Total.Bills),
                static_cast<long long>(report.Currencies.size()),
                static_cast<long long>(report.Skipped));

    const QString program =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../velmorin"));
    QProcess run;
    run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    timer.restart();
    run.start(program, {QStringLiteral("--report"), QStringLiteral("--data-dir"), dir.path(),
                        QStringLiteral("--from"), First.toString(Qt::ISODate),
                        QStringLiteral("--to"), last.toString(Qt::ISODate)});
    if (!run.waitForFinished(60000) || run.exitCode() != 0) {
        std::fprintf(stderr, "velmorin --report failed\n");
        return 1;
    }
    std::printf("velmorin --report over the same file, the whole run: %lld ms (limit 2000 ms)\n",
                timer.elapsed());
    return 0;
}
