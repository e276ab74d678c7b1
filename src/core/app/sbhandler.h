#pragma once

#include "core/threading/uithreadcall.h"

#include <QString>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// The transient message line of a status bar: shows each posted text for about a second, then
// clears it. The panel is written on the thread that created the handler (the UI thread).
class TSBHandler
{
public:
    // Sets the panel's text; called on the creating thread only.
    using PanelWriter = std::function<void(const QString &)>;

    static constexpr std::chrono::milliseconds Hold{800};
    static constexpr std::chrono::milliseconds Pause{200};
    // The loop thread's name in /proc/PID/task/TID/comm.
    static constexpr const char *ThreadName = "TSBHandler";

    // Starts the thread at once, below normal priority.
    explicit TSBHandler(PanelWriter writePanel);
    // Stops the thread and waits for it; every wait of the thread breaks on the stop, so this
    // returns promptly, and the panel is never written after it.
    ~TSBHandler();
    TSBHandler(const TSBHandler &) = delete;
    TSBHandler &operator=(const TSBHandler &) = delete;

    // Replaces the pending text; returns at once and never touches the panel.
    void PostStatus(const QString &text);
    // Asks the loop to end without waiting for it.
    void RequestStop();

private:
    void run();
    bool sleepFor(std::chrono::milliseconds span);               // false when stopped
    bool sleepUntil(std::chrono::steady_clock::time_point when); // false when stopped
    bool writeOnUiThread(const QString &text);                   // false when stopped

    PanelWriter m_writePanel;
    TUiThreadCall m_ui;

    std::mutex m_lock;
    std::condition_variable m_wake;
    QString FText;   // pending text
    QString m_shown; // what the loop last had written: the panel's current text
    bool m_stop = false;
    bool m_idle = false;  // the loop waits for a post
    std::thread m_thread; // last: it starts after everything it uses
};
