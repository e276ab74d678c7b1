// A million events (some 100 MB) over a year, or over the days given as the argument ("1": a
// day of a million events), and the time the log window takes to show one day: the real window with
// its model and view, offscreen. Also the time of the chain's check over the whole file, which runs
// beside the window.
#include "core/eventlog/event.h"
#include "core/eventlog/eventchain.h"
#include "core/eventlog/eventhead.h"
#include "core/eventlog/eventline.h"
#include "core/eventlog/eventreader.h"
#include "core/settlement/billrecord.h"
#include "platform/core/cp1250.h"
#include "platform/core/fileio.h"
#include "ui/eventlog/eventlogform.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// Generates the whole log in memory, writes it to a temporary folder and hands the path first to
// the window and then to the chain check. One timer serves all three figures and is restarted
// before the second and the third; generating and writing the log are not counted. The exit code
// is 0 only when the first day showed rows and the chain came out intact.
constexpr int Lines = 1000000;
const QDate First(2026, 1, 1);

// `days` days of as many events each, chained as the cash desk writes them.
QByteArray YearOfEvents(int days, QByteArray &lastCheck)
{
    const QStringList users = {QStringLiteral("Administrátor"), QStringLiteral("Jana"),
                               QStringLiteral("Petr"), QStringLiteral("Šárka")};
    const QStringList kinds = {EventKind::SessionStarted, EventKind::BillSettled,
                               EventKind::Discount, EventKind::CountLowered,
                               EventKind::SessionCancelled};
    QByteArray bytes = EventsHeader();
    bytes.reserve(qsizetype(Lines) * 150);
    QByteArray check = FirstEventCheck.toByteArray();
    const QDateTime start(First, QTime(0, 0));
    for (int i = 0; i < Lines; ++i) {
        const QDateTime when = start.addSecs(qint64(i) * days * 86400 / Lines);
        const QString kind = kinds[i % kinds.size()];
        const QByteArray text = ToCp1250(
            QStringList{when.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")),
                        CsvTextField(users[i / 50 % users.size()]), kind,
                        QStringLiteral("PC %1").arg(i % 64 + 1, 2, 10, QChar(u'0')),
                        QString::number(2600000000LL + i),
                        QStringLiteral("%1,%2").arg(i % 500).arg(i % 100, 2, 10, QChar(u'0')),
                        CsvTextField(kind == EventKind::CountLowered
                                         ? QStringLiteral("Káva: 3 → 1")
                                         : QStringLiteral("internet 1:20:00; zboží 2×")),
                        QString()}
                .join(u';'));
        check = EventCheck(check, text);
        bytes += text + check + "\r\n";
    }
    lastCheck = check;
    return bytes;
}

double ResidentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("events.csv"));
    const int days = argc > 1 ? std::max(1, std::atoi(argv[1])) : 365;
    QByteArray lastCheck;
    QByteArray bytes = YearOfEvents(days, lastCheck);
    // The head beside the log, as the cash desk keeps it.
    if (const FileResult written = WriteEventHead(path, {Lines, lastCheck}); !written) {
        std::fprintf(stderr, "%s\n", qPrintable(written.error));
        return 1;
    }
    if (const FileResult written = WriteFileAtomically(path, bytes); !written) {
        std::fprintf(stderr, "%s\n", qPrintable(written.error));
        return 1;
    }
    const double megabytes = double(bytes.size()) / 1e6;
    bytes = {};
    std::printf("events.csv: %d lines, %.1f MB; memory before the window %.1f MB\n", Lines,
                megabytes, ResidentMegabytes());

    // The window opens at once and fills as the day is read; the figures are the time to the
    // first rows, the time to the whole day, and what the process holds then.
    const QDate day = First.addDays(days / 2);
    QElapsedTimer timer;
    timer.start();
    auto *form = new TEventLogForm(nullptr, path, day);
    form->show();
    QCoreApplication::processEvents();
    const qint64 opened = timer.elapsed();
    const QAbstractItemModel *model = form->findChild<QTableView *>()->model();
    while (model->rowCount() == 0 && form->loading())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    const qint64 first = timer.elapsed();
    while (form->loading())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    const int rows = model->rowCount();
    std::printf("window with %s: shown after %lld ms, first rows after %lld ms, whole day after "
                "%lld ms (%d rows), memory %.1f MB\n",
                qPrintable(day.toString(Qt::ISODate)), static_cast<long long>(opened),
                static_cast<long long>(first), static_cast<long long>(timer.elapsed()), rows,
                ResidentMegabytes());

    timer.restart();
    form->showDay(day.addDays(1));
    while (form->loading())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    std::printf("next day: %lld ms\n", static_cast<long long>(timer.elapsed()));
    delete form;

    timer.restart();
    const TEventChainResult chain = VerifyEventChain(path);
    std::printf("chain check of the whole file: %lld ms (%s)\n",
                static_cast<long long>(timer.elapsed()),
                chain.Status == EventChainStatus::Intact ? "intact" : "BROKEN");
    return rows > 0 && chain.Status == EventChainStatus::Intact ? 0 : 1;
}
