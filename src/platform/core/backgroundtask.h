#pragma once

#include <functional>
#include <thread>

// Runs one piece of start-up work on another core while this thread goes on. wait(), and the
// destructor, join the thread; signals stay with the threads that handle them.
class BackgroundTask
{
public:
    explicit BackgroundTask(std::function<void()> work);
    ~BackgroundTask();
    BackgroundTask(const BackgroundTask &) = delete;
    BackgroundTask &operator=(const BackgroundTask &) = delete;

    void wait();

private:
    std::thread m_thread;
};
