#pragma once

#include <QObject>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

// A worker thread's way to have the thread that created this object (the interface thread) run
// a function, and to wait until it has. Stop() breaks every wait at once, so a worker stopped
// while the interface thread is busy (in the destructor that stops it) ends promptly; a call
// still queued when this object goes is dropped with it.
class TUiThreadCall : public QObject
{
    Q_OBJECT

public:
    // Created, stopped and destroyed on the interface thread.
    TUiThreadCall() = default;

    // Queues `call` on the interface thread and returns at once.
    void Post(std::function<void()> call);
    // Waits until every call posted so far has run; false once stopped.
    bool WaitForPosted();
    // Post, then wait: false when stopped before the call ran.
    bool Run(std::function<void()> call);
    void Stop();

private:
    // Runs the oldest queued call. Invoked by name, so that the event is Qt's own and carries
    // nothing of ours: the call passes from the worker under m_lock alone, which a thread checker
    // sees (Qt's own event queue it does not).
    Q_INVOKABLE void runNext();

    std::mutex m_lock;
    std::condition_variable m_ran;
    std::deque<std::function<void()>> m_calls;
    quint64 m_posted = 0;
    quint64 m_done = 0;
    bool m_stop = false;
};
