#include "core/report/billsreport.h"
#include "core/report/reporttext.h"
#include "core/settlement/billrecord.h"
#include "platform/core/fileio.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>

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

// VmHWM: the peak resident memory of this process.
double PeakMemoryMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return -1;
}

// Sets VmHWM back to the present resident memory.
void ResetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

} // namespace

// bills.csv of a million lines: the report read from the disk in pieces (parse and sum, then the
// text), and the whole console run of the program with its peak memory.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(BillsFile);
    qsizetype fileBytes = 0;
    {
        const QByteArray bills = MonthOfBills();
        fileBytes = bills.size();
        if (!WriteFileAtomically(path, bills)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    const QDate last = First.addDays(Days - 1);

    // From here the peak is the report's: the file's making is forgotten.
    ResetPeakMemory();
    QElapsedTimer timer;
    timer.start();
    TBillsReportBuilder builder(First, last);
    ReadFileInChunks(path, 1024 * 1024, [&builder](const char *data, qsizetype size) {
        return builder.Add(data, size);
    });
    const TBillsReport report = builder.Finish();
    const qint64 parsed = timer.elapsed();
    const QString text = ReportText(report);
    const qint64 reported = timer.elapsed();
    std::printf("bills.csv of %d lines (%.0f MB): read and summed in %lld ms, with the text in "
                "%lld ms, peak memory %.1f MB (%lld bills in %lld currencies, %lld skipped)\n",
                Lines, double(fileBytes) / 1e6, parsed, reported, PeakMemoryMegabytes(),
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
    const qint64 elapsed = timer.elapsed();
    // The program is the only child waited for: its peak resident memory, or this process's
    // when it was started, if that was more.
    rusage children = {};
    getrusage(RUSAGE_CHILDREN, &children);
    std::printf("velmorin --report over the same file, the whole run: %lld ms (limit 2000 ms), "
                "peak memory %.1f MB (limit 100 MB)\n",
                elapsed, double(children.ru_maxrss) / 1024);
    return 0;
}
