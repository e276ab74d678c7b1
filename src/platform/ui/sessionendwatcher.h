#pragma once

#include "platform/core/sessionsignalwatcher.h"

#include <QObject>

// Tells when the system ends the session: SIGTERM or SIGHUP (shutdown, log-off) or a session
// manager's request to save. One watcher at a time.
class SessionEndWatcher : public QObject
{
    Q_OBJECT
public:
    explicit SessionEndWatcher(QObject *parent = nullptr);

    bool sessionEnded() const { return m_ended; }

Q_SIGNALS:
    // Once; later signals change nothing.
    void sessionEnding();

private:
    void end();

    SessionSignalWatcher m_signals;
    bool m_ended = false;
};
