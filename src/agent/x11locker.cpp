/*
 * Runs the helper as a child process and turns the words it prints into Done signals. Apply
 * records the wish, Launch asks for the desktop's user, Spawn starts the helper as that user, Read
 * takes its words and Ended its exit. Timers handle silence, delayed restarts and a helper that
 * ignores the request to end. FProcess holds at most one helper, and a stopped one must pass
 * through Ended before the next is started. The wish may change between these steps, so the later
 * ones check FWant again.
 */
#include "agent/x11locker.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <grp.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <unistd.h>
#include <vector>

namespace {

// The time from SIGTERM to SIGKILL; the destructor may wait this long twice, so up to four
// seconds.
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

TX11Locker::TX11Locker(int station, const TOptions &options, const QDBusConnection &bus,
                       QObject *parent)
    : TLocker(parent), FStation(station), FOptions(options), FDesktop(bus, options.user)
{
    // One timer serves two waits: settleMs for the first word after a start, then SilentMs after
    // each further word.
    FQuiet.setSingleShot(true);
    connect(&FQuiet, &QTimer::timeout, this, [this] {
        if (!FProcess || FStopping)
            return;
        std::fprintf(stderr, "%s: zámek neodpovídá, spouští se znovu\n",
                     qPrintable(FOptions.program));
        // Cleared and told before the kill; when Ended then reaches Failed, its own Answer(false)
        // is dropped as a repeat and only the restart remains.
        FLocked = false;
        if (FWant)
            Answer(false);
        FProcess->kill();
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
    // Without this, finished would arrive during the wait below and Ended could start a new helper
    // from a dying object.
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
    // Makes the next Answer go out even if it equals the last one reported, so a new wish gets its
    // own Done.
    FAnswered = false;
    ++FGeneration;
    if (lock) {
        if (FLocked)
            return AnswerSoon();
        // A helper still ending is started again when it has gone.
        if (!FProcess) {
            // A new wish does not sit out the back-off: the waiting restart is dropped and the
            // helper launched now.
            FRestart.stop();
            Launch();
        }
        return;
    }
    // Otherwise a restart still waiting from an earlier failure would fire after the unlock.
    FRestart.stop();
    if (!FProcess)
        return AnswerSoon();
    // The window stays until the helper has gone: no unlock is reported before.
    FLocked = false;
    if (!FStopping) {
        FStopping = true;
        // A helper on its way out may fall silent; from here FKill sets the limit.
        FQuiet.stop();
        FProcess->terminate();
        FKill.start(KillMs);
    }
}

void TX11Locker::Launch()
{
    if (FFinding)
        return;
    // Asked anew at every start: the desktop's user changes with who logged on.
    FFinding = true;
    FDesktop.Find([this](std::optional<uid_t> user) {
        FFinding = false;
        // While the user was being looked up, an unlock may have been asked for; then nothing is
        // started.
        if (FWant && !FProcess)
            Spawn(user);
    });
}

void TX11Locker::Spawn(std::optional<uid_t> user)
{
    const passwd *entry = user ? ::getpwuid(*user) : nullptr;
    const bool root = ::geteuid() == 0;
    QString refusal;
    if (!entry)
        refusal = FOptions.user.isEmpty()
                      ? QStringLiteral("na stanici není přihlášen žádný uživatel")
                      : QStringLiteral("neznámý uživatel %1").arg(FOptions.user);
    else if (entry->pw_uid == 0)
        refusal = QStringLiteral("zámek neběží pod rootem; uživatel plochy je root");
    else if (!root && entry->pw_uid != ::geteuid())
        refusal = QStringLiteral("zámek pro uživatele %1 spouští jen root")
                      .arg(QString::fromLocal8Bit(entry->pw_name));
    // A refusal goes through Failed like a crash, so the attempt is repeated and a user who logs
    // on later is picked up.
    if (!refusal.isEmpty()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(FOptions.program), qPrintable(refusal));
        return Failed();
    }
    const uid_t uid = entry->pw_uid;
    const gid_t gid = entry->pw_gid;
    const QString name = QString::fromLocal8Bit(entry->pw_name);
    const QString home = QString::fromLocal8Bit(entry->pw_dir);
    std::vector<gid_t> groups(64);
    int count = int(groups.size());
    // With 70 groups the first call returns -1 and sets count to 70, and the second fills the
    // enlarged list. Done before the fork, because the child should make only simple system calls
    // before exec.
    if (::getgrouplist(entry->pw_name, gid, groups.data(), &count) < 0) {
        groups.resize(size_t(count));
        ::getgrouplist(entry->pw_name, gid, groups.data(), &count);
    }
    groups.resize(size_t(std::max(count, 0)));

    auto *process = new QProcess(this);
    FProcess = process;
    // Only what an X client of that user needs: nothing of root's environment.
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("DISPLAY"), FOptions.display);
    QString xauthority = FOptions.xauthority;
    // No shell expands the tilde here: "~/.Xauthority" with the home /home/guest becomes
    // /home/guest/.Xauthority.
    if (xauthority.startsWith(QStringLiteral("~/")))
        xauthority = QDir(home).filePath(xauthority.mid(2));
    if (!xauthority.isEmpty())
        environment.insert(QStringLiteral("XAUTHORITY"), xauthority);
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("USER"), name);
    environment.insert(QStringLiteral("LOGNAME"), name);
    environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    process->setProcessEnvironment(environment);
    process->setWorkingDirectory(QStringLiteral("/"));
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const pid_t agent = ::getpid();
    process->setChildProcessModifier([root, uid, gid, groups, agent] {
        // The user id goes last: once root is given up, the groups could no longer be changed. If
        // any step fails, the child exits rather than run the helper with the wrong rights.
        if (root && (::setgroups(groups.size(), groups.data()) != 0 ||
                     ::setresgid(gid, gid, gid) != 0 || ::setresuid(uid, uid, uid) != 0))
            ::_exit(127);
        // After the change of user, which clears it. An agent that dies takes its lock along:
        // the agent started again makes a new one, and an orphan would hold the grabs against it.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the agent died before prctl took effect, no signal would ever come; a changed parent
        // id reveals that.
        if (::getppid() != agent)
            ::_exit(127);
    });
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
    FQuiet.start(FOptions.settleMs);
    process->start(FOptions.program, {QStringLiteral("--station"), QString::number(FStation)});
}

void TX11Locker::Read(QProcess *process)
{
    while (process == FProcess && process->canReadLine()) {
        const QByteArray line = process->readLine().trimmed();
        // Words still in the pipe after a stop are skipped, or a late "locked" would set FLocked
        // again during an unlock.
        if (FStopping || (line != "locked" && line != "unlocked"))
            continue;
        FQuiet.start(SilentMs);
        FLocked = line == "locked";
        // Only a real lock resets the back-off; a helper that starts and dies before locking keeps
        // waiting longer each time.
        if (FLocked)
            FBackOffMs = 0;
        if (FWant)
            Answer(FLocked);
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
    FQuiet.stop();
    // The exit completes an unlock: only now is the window certainly gone.
    if (!FWant)
        return Answer(false);
    // A lock was asked for while the old helper was ending, so a new one starts at once, with no
    // back-off and no Done(false) in between.
    if (asked)
        return Launch();
    // Killed, crashed, or its X server went away: the station is open until a new helper says
    // otherwise, and the counter hears so meanwhile.
    Failed();
}

void TX11Locker::Failed()
{
    Answer(false);
    // The delays run 250, 500, 1000, 2000, 4000 and 8000 ms, then stay at 8000.
    FBackOffMs = FBackOffMs == 0 ? FirstRestartMs : std::min(2 * FBackOffMs, LastRestartMs);
    FRestart.start(FBackOffMs);
}

void TX11Locker::Answer(bool locked)
{
    if (FAnswered && locked == FReported)
        return;
    // Both are stored before the signal, as a receiver may call Apply at once, and its reset of
    // FAnswered must not be overwritten.
    FAnswered = true;
    FReported = locked;
    emit Done(locked);
}

void TX11Locker::AnswerSoon()
{
    // What the desktop is by then: the helper may have died meanwhile.
    QTimer::singleShot(0, this, [this, generation = FGeneration] {
        // Two wishes in one turn of the event loop queue two calls; the older carries a stale
        // generation and stays silent.
        if (generation == FGeneration)
            Answer(FLocked);
    });
}
