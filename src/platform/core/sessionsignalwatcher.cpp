/*
 * Carries SIGTERM and SIGHUP from a signal handler into the Qt event loop. The handler writes to
 * one end of a socket pair, a notifier on the other end wakes `readSignals`, and that emits
 * `sessionEnding` once.
 */
#include "platform/core/sessionsignalwatcher.h"

#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

volatile sig_atomic_t signalFd = -1;

// Only async-signal-safe work here: one byte into the socket pair.
extern "C" void onSessionSignal(int)
{
    // The handler may interrupt code that has yet to read its own errno.
    const int savedErrno = errno;
    const char byte = 1;
    if (::write(signalFd, &byte, 1) < 0) {
        // A full pipe already holds a byte that wakes the watcher.
    }
    errno = savedErrno;
}

} // namespace

SessionSignalWatcher::SessionSignalWatcher(QObject *parent) : QObject(parent)
{
    Q_ASSERT(signalFd == -1);
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, m_pipe) != 0) {
        qWarning("Cannot watch for the end of the session: socketpair failed");
        return;
    }
    // Set before the handlers are installed, so they never write to -1.
    signalFd = m_pipe[0];
    m_notifier = new QSocketNotifier(m_pipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SessionSignalWatcher::readSignals);

    struct sigaction action = {};
    action.sa_handler = onSessionSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, &m_oldTerm);
    sigaction(SIGHUP, &action, &m_oldHup);
}

SessionSignalWatcher::~SessionSignalWatcher()
{
    // The constructor failed before installing anything, so there is nothing to undo.
    if (m_pipe[0] < 0)
        return;
    // Handlers go back first, so that no signal writes to a closed descriptor.
    sigaction(SIGTERM, &m_oldTerm, nullptr);
    sigaction(SIGHUP, &m_oldHup, nullptr);
    signalFd = -1;
    delete m_notifier;
    ::close(m_pipe[0]);
    ::close(m_pipe[1]);
}

void SessionSignalWatcher::readSignals()
{
    char buffer[64];
    // Emptied fully, or the notifier would fire again; the non-blocking socket ends the loop.
    while (::read(m_pipe[1], buffer, sizeof buffer) > 0) {
    }
    if (m_signalled)
        return;
    // Set before the signal, so slots already see `signalled()` as true.
    m_signalled = true;
    Q_EMIT sessionEnding();
}
