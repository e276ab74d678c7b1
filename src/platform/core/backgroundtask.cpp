#include "platform/core/backgroundtask.h"

#include <csignal>
#include <pthread.h>

// Runs a callable on its own thread until it returns.
BackgroundTask::BackgroundTask(std::function<void()> work)
    : m_thread([work = std::move(work)] {
          // Blocked before work() starts, so that threads it creates inherit the mask.
          sigset_t all;
          sigfillset(&all);
          pthread_sigmask(SIG_BLOCK, &all, nullptr);
          work();
      })
{}

BackgroundTask::~BackgroundTask()
{
    wait();
}

void BackgroundTask::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}
