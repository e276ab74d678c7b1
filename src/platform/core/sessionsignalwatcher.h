#pragma once

#include <QObject>

#include <csignal>

class QSocketNotifier;

// Tells when the system ends the session by a signal: SIGTERM or SIGHUP (shutdown, log-off). The
// handler only writes a byte into a socket pair; the watcher tells it from the event loop. One
// watcher at a time; Qt Core only, for the programs without a window system of Qt's.
class SessionSignalWatcher : public QObject
{
    Q_OBJECT
public:
    explicit SessionSignalWatcher(QObject *parent = nullptr);
    // Puts the former signal handlers back.
    ~SessionSignalWatcher() override;

    bool signalled() const { return m_signalled; }

Q_SIGNALS:
    // Once; later signals change nothing.
    void sessionEnding();

private:
    void readSignals();

    int m_pipe[2] = {-1, -1};
    QSocketNotifier *m_notifier = nullptr;
    struct sigaction m_oldTerm = {};
    struct sigaction m_oldHup = {};
    bool m_signalled = false;
};
