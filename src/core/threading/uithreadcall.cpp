/*
 * Hands functions from a worker to the thread this object lives on. Post queues a function and an
 * event, runNext runs it there, and two counters under the same lock tell a waiting worker when
 * everything posted has run.
 */
#include "core/threading/uithreadcall.h"

#include <QMetaObject>

void TUiThreadCall::Post(std::function<void()> call)
{
    {
        std::unique_lock locker(m_lock);
        m_calls.push_back(std::move(call));
        ++m_posted;
    }
    QMetaObject::invokeMethod(this, "runNext", Qt::QueuedConnection);
}

void TUiThreadCall::runNext()
{
    std::function<void()> call;
    {
        std::unique_lock locker(m_lock);
        if (m_calls.empty())
            return;
        call = std::move(m_calls.front());
        m_calls.pop_front();
    }
    // Run without the lock, so the call may itself Post.
    call();
    std::unique_lock locker(m_lock);
    ++m_done;
    m_ran.notify_all();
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
