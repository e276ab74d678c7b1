/*
 * Counts posted and finished calls under one lock, and a waiter sleeps until the second count
 * reaches the first or Stop is called.
 */
#include "core/threading/uithreadcall.h"

#include <QMetaObject>

void TUiThreadCall::Post(std::function<void()> call)
{
    {
        std::unique_lock locker(m_lock);
        // Counted before it is queued, so a wait that follows Post cannot miss the call.
        ++m_posted;
    }
    QMetaObject::invokeMethod(
        &m_context,
        [this, call = std::move(call)] {
            // Runs without the lock, so the function may itself call Post or Stop without a
            // deadlock.
            call();
            std::unique_lock locker(m_lock);
            ++m_done;
            m_ran.notify_all();
        },
        Qt::QueuedConnection);
}

bool TUiThreadCall::WaitForPosted()
{
    std::unique_lock locker(m_lock);
    m_ran.wait(locker, [this] { return m_stop || m_done >= m_posted; });
    return !m_stop;
}

bool TUiThreadCall::Run(std::function<void()> call)
{
    Post(std::move(call));
    return WaitForPosted();
}

void TUiThreadCall::Stop()
{
    std::unique_lock locker(m_lock);
    m_stop = true;
    m_ran.notify_all();
}
