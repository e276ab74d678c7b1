// A year of events.csv (a million lines, some 100 MB) and the time the log window takes to show
// one day: the real window with its model and view, offscreen. Also the time of the chain's check
// over the whole file, which runs beside the window.
#include "core/eventlog/event.h"
#include "core/eventlog/eventchain.h"
#include "core/eventlog/eventline.h"
#include "core/eventlog/eventreader.h"
#include "core/settlement/billrecord.h"
#include "platform/core/cp1250.h"
#include "platform/core/fileio.h"
#include "ui/eventlog/eventlogform.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Generates the whole log in memory, writes it to a temporary folder and hands the path first to
// the window and then to the chain check. One timer serves all three figures and is restarted
// before the second and the third; generating and writing the log are not counted. The exit code
// is 0 only when the first day showed rows and the chain came out intact.
constexpr int Lines = 1000000;
const QDate First(2026, 1, 1);

// 365 days of ~2740 events each, chained as the cash desk writes them.
QByteArray YearOfEvents()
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
        const QDateTime when = start.addSecs(qint64(i) * 365 * 86400 / Lines);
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
        // Each check is computed from the one before it and the line's own text, so the lines have
        // to be made in order. The text already ends in a semicolon, left by the empty last field,
        // and the check follows it.
        check = EventCheck(check, text);
        bytes += text + check + "\r\n";
    }
    return bytes;
}

} // namespace

int main(int argc, char *argv[])
{
    // Has to be set before QApplication is constructed, which picks its platform plugin then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("events.csv"));
    const QByteArray bytes = YearOfEvents();
    if (const FileResult written = WriteFileAtomically(path, bytes); !written) {
        std::fprintf(stderr, "%s\n", qPrintable(written.error));
        return 1;
    }
    std::printf("events.csv: %d lines, %.1f MB\n", Lines, double(bytes.size()) / 1e6);

    const QDate day(2026, 7, 15);
    QElapsedTimer timer;
    timer.start();
    auto *form = new TEventLogForm(nullptr, path, day);
    form->show();
    // Runs the events show() left in the queue, painting among them, so that they count in the
    // time.
    QCoreApplication::processEvents();
    const qint64 opened = timer.elapsed();
    const int rows = form->findChild<QTableView *>()->model()->rowCount();
    std::printf("window with %s: %lld ms (%d rows)\n", qPrintable(day.toString(Qt::ISODate)),
                static_cast<long long>(opened), rows);

    timer.restart();
    form->showDay(day.addDays(1));
    QCoreApplication::processEvents();
    std::printf("next day: %lld ms\n", static_cast<long long>(timer.elapsed()));
    // Deleted before the restart, so tearing the window down is not timed.
    delete form;

    timer.restart();
    const TEventChainResult chain = VerifyEventChain(path);
    std::printf("chain check of the whole file: %lld ms (%s)\n",
                static_cast<long long>(timer.elapsed()),
                chain.Status == EventChainStatus::Intact ? "intact" : "BROKEN");
    return rows > 0 && chain.Status == EventChainStatus::Intact ? 0 : 1;
}
