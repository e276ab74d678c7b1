#pragma once

#include <QObject>

#include <csignal>

class QSocketNotifier;

// Tells when the system ends the session: SIGTERM or SIGHUP (shutdown, log-off) or a session
// manager's request to save. One watcher at a time.
class SessionEndWatcher : public QObject
{
    Q_OBJECT
public:
    explicit SessionEndWatcher(QObject *parent = nullptr);
    // Puts the former signal handlers back.
    ~SessionEndWatcher() override;

    bool sessionEnded() const { return m_ended; }

Q_SIGNALS:
    // Once; later signals change nothing.
    void sessionEnding();

private:
    void end();
    void readSignals();

    int m_pipe[2] = {-1, -1};
    QSocketNotifier *m_notifier = nullptr;
    struct sigaction m_oldTerm = {};
    struct sigaction m_oldHup = {};
    bool m_ended = false;
};
