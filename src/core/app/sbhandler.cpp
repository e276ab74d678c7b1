#include "core/app/sbhandler.h"

#include "platform/core/threadpriority.h"

#include <QMetaObject>

TSBHandler::TSBHandler(PanelWriter writePanel)
    : m_writePanel(std::move(writePanel)), m_thread([this] {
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
}

void TSBHandler::RequestStop()
{
    std::unique_lock locker(m_lock);
    m_stop = true;
    m_wake.notify_all();
}

void TSBHandler::run()
{
    for (;;) {
        QString toShow;
        bool write = false;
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
            }
        }
        if (write) {
            if (!writeOnUiThread(toShow) || !sleepFor(Hold))
                return;
        }
        if (!sleepFor(Pause))
            return;
    }
}

bool TSBHandler::sleepFor(std::chrono::milliseconds span)
{
    std::unique_lock locker(m_lock);
    m_wake.wait_for(locker, span, [this] { return m_stop; });
    return !m_stop;
}

bool TSBHandler::writeOnUiThread(const QString &text)
{
    quint64 ticket;
    {
        std::unique_lock locker(m_lock);
        ticket = m_writesDone + 1;
    }
    // The call is dropped if m_uiContext is gone; the stop then breaks the wait below.
    QMetaObject::invokeMethod(
        &m_uiContext,
        [this, text] {
            m_writePanel(text);
            std::unique_lock locker(m_lock);
            m_shown = text;
            ++m_writesDone;
            m_wake.notify_all();
        },
        Qt::QueuedConnection);

    std::unique_lock locker(m_lock);
    m_wake.wait(locker, [&] { return m_stop || m_writesDone >= ticket; });
    return !m_stop;
}
