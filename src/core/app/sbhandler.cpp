#include "core/app/sbhandler.h"

#include "platform/core/threadname.h"
#include "platform/core/threadpriority.h"

TSBHandler::TSBHandler(PanelWriter writePanel)
    : m_writePanel(std::move(writePanel)), m_thread([this] {
          NameThisThread(ThreadName);
          LowerThreadPriority();
          run();
      })
{}

TSBHandler::~TSBHandler()
{
    RequestStop();
    m_thread.join();
}

void TSBHandler::PostStatus(const QString &text)
{
    std::unique_lock locker(m_lock);
    FText = text;
    // Only an idle loop waits for this; a running one picks the text up at its next pass.
    if (m_idle && !FText.isEmpty())
        m_wake.notify_all();
}

void TSBHandler::RequestStop()
{
    {
        std::unique_lock locker(m_lock);
        m_stop = true;
        m_wake.notify_all();
    }
    m_ui.Stop();
}

void TSBHandler::run()
{
    using Clock = std::chrono::steady_clock;
    for (;;) {
        QString toShow;
        bool write = false;
        Clock::time_point passAt = Clock::now();
        {
            std::unique_lock locker(m_lock);
            if (m_stop)
                return;
            // Compare and clear as one unit, so a text posted in between is never lost.
            if (FText != m_shown) {
                toShow = FText;
                write = true;
            } else {
                FText.clear();
                // Nothing shown and nothing pending: every further pass would only compare two
                // empty texts, so sleep until a post, then keep to the passes' 200 ms rhythm
                // (texts posted between two passes are still taken together).
                if (m_shown.isEmpty()) {
                    m_idle = true;
                    m_wake.wait(locker, [this] { return m_stop || !FText.isEmpty(); });
                    m_idle = false;
                    if (m_stop)
                        return;
                    const auto since = Clock::now() - passAt;
                    passAt += (since / Pause) * Pause;
                }
            }
        }
        if (write) {
            if (!writeOnUiThread(toShow) || !sleepFor(Hold))
                return;
            passAt = Clock::now();
        }
        if (!sleepUntil(passAt + Pause))
            return;
    }
}

bool TSBHandler::sleepFor(std::chrono::milliseconds span)
{
    return sleepUntil(std::chrono::steady_clock::now() + span);
}

bool TSBHandler::sleepUntil(std::chrono::steady_clock::time_point when)
{
    std::unique_lock locker(m_lock);
    m_wake.wait_until(locker, when, [this] { return m_stop; });
    return !m_stop;
}

bool TSBHandler::writeOnUiThread(const QString &text)
{
    return m_ui.Run([this, text] {
        m_writePanel(text);
        std::unique_lock locker(m_lock);
        m_shown = text;
    });
}
