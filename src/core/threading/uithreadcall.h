#pragma once

#include <QObject>

#include <condition_variable>
#include <functional>
#include <mutex>

// A worker thread's way to have the thread that created this object (the interface thread) run
// a function, and to wait until it has. Stop() breaks every wait at once, so a worker stopped
// while the interface thread is busy (in the destructor that stops it) ends promptly; a call
// still queued when this object goes is dropped with it.
class TUiThreadCall
{
public:
    // Created, stopped and destroyed on the interface thread.
    TUiThreadCall() = default;
    TUiThreadCall(const TUiThreadCall &) = delete;
    TUiThreadCall &operator=(const TUiThreadCall &) = delete;

    // Queues `call` on the interface thread and returns at once.
    void Post(std::function<void()> call);
    // Waits until every call posted so far has run; false once stopped.
    bool WaitForPosted();
    // Post, then wait: false when stopped before the call ran.
    bool Run(std::function<void()> call);
    void Stop();

private:
    QObject m_context; // lives on the creating thread; queued calls die with it
    std::mutex m_lock;
    std::condition_variable m_ran;
    quint64 m_posted = 0;
    quint64 m_done = 0;
    bool m_stop = false;
};
