#include "agent/x11locker.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <sys/prctl.h>

namespace {

constexpr int KillMs = 2000;
constexpr int FirstRestartMs = 250;
constexpr int LastRestartMs = 8000;

} // namespace

QString TX11Locker::DefaultProgram()
{
    const QDir folder(QCoreApplication::applicationDirPath());
    const QString beside = folder.filePath(QStringLiteral("velmorin-lock"));
    return QFileInfo(beside).isExecutable()
               ? beside
               : QDir::cleanPath(folder.filePath(QStringLiteral(VELMORIN_LOCK_FROM_AGENT)));
}

TX11Locker::TX11Locker(int station, const TOptions &options, QObject *parent)
    : TLocker(parent), FStation(station), FOptions(options)
{
    FSettle.setSingleShot(true);
    connect(&FSettle, &QTimer::timeout, this, [this] {
        if (FWant && !FLocked)
            Answer(false);
    });
    FRestart.setSingleShot(true);
    connect(&FRestart, &QTimer::timeout, this, &TX11Locker::Launch);
    FKill.setSingleShot(true);
    connect(&FKill, &QTimer::timeout, this, [this] {
        if (FProcess)
            FProcess->kill();
    });
}

TX11Locker::~TX11Locker()
{
    if (!FProcess)
        return;
    disconnect(FProcess, nullptr, this, nullptr);
    FProcess->terminate();
    if (!FProcess->waitForFinished(KillMs)) {
        FProcess->kill();
        FProcess->waitForFinished(KillMs);
    }
}

qint64 TX11Locker::HelperPid() const
{
    return FProcess ? FProcess->processId() : 0;
}

void TX11Locker::Apply(bool lock)
{
    FWant = lock;
    FAnswered = false;
    ++FGeneration;
    if (lock) {
        if (FLocked)
            return AnswerSoon();
        // A helper still ending is started again when it has gone.
        if (!FProcess) {
            FRestart.stop();
            Launch();
        }
        FSettle.start(FOptions.settleMs);
        return;
    }
    FSettle.stop();
    FRestart.stop();
    if (!FProcess)
        return AnswerSoon();
    // The window stays until the helper has gone: no unlock is reported before.
    FLocked = false;
    if (!FStopping) {
        FStopping = true;
        FProcess->terminate();
        FKill.start(KillMs);
    }
}

void TX11Locker::Launch()
{
    auto *process = new QProcess(this);
    FProcess = process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), FOptions.display);
    if (!FOptions.xauthority.isEmpty())
        environment.insert(QStringLiteral("XAUTHORITY"), FOptions.xauthority);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // An agent that dies takes its window along: the agent started again makes a new one, and
    // an orphan would hold the grabs against it.
    process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    connect(process, &QProcess::readyReadStandardOutput, this, [this, process] { Read(process); });
    connect(process, &QProcess::finished, this, [this, process] { Ended(process); });
    // A program that does not start never finishes; queued, as start() may report it at once.
    connect(
        process, &QProcess::errorOccurred, this,
        [this, process](QProcess::ProcessError error) {
            if (error != QProcess::FailedToStart)
                return;
            std::fprintf(stderr, "%s: %s\n", qPrintable(FOptions.program),
                         qPrintable(process->errorString()));
            Ended(process);
        },
        Qt::QueuedConnection);
    process->start(FOptions.program, {QStringLiteral("--station"), QString::number(FStation)});
}

void TX11Locker::Read(QProcess *process)
{
    while (process == FProcess && process->canReadLine()) {
        if (process->readLine().trimmed() != "locked" || FStopping)
            continue;
        FLocked = true;
        FBackOffMs = 0;
        FSettle.stop();
        if (FWant)
            Answer(true);
    }
}

void TX11Locker::Ended(QProcess *process)
{
    if (process != FProcess)
        return;
    const bool asked = FStopping;
    FProcess = nullptr;
    process->deleteLater();
    FStopping = false;
    FLocked = false;
    FKill.stop();
    if (!FWant)
        return Answer(false);
    if (asked)
        return Launch();
    // Killed, crashed, or its X server went away: the station is open until a new helper says
    // otherwise, and the counter hears so meanwhile.
    FSettle.stop();
    Answer(false);
    FBackOffMs = FBackOffMs == 0 ? FirstRestartMs : std::min(2 * FBackOffMs, LastRestartMs);
    FRestart.start(FBackOffMs);
}

void TX11Locker::Answer(bool locked)
{
    if (FAnswered && locked == FReported)
        return;
    FAnswered = true;
    FReported = locked;
    emit Done(locked);
}

void TX11Locker::AnswerSoon()
{
    // What the desktop is by then: the helper may have died meanwhile.
    QTimer::singleShot(0, this, [this, generation = FGeneration] {
        if (generation == FGeneration)
            Answer(FLocked);
    });
}
