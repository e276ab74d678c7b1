#include "core/app/sbhandler.h"

#include <QDeadlineTimer>
#include <QMetaObject>

TSBHandler::TSBHandler(PanelWriter writePanel) : m_writePanel(std::move(writePanel))
{
    start(QThread::LowPriority);
}

TSBHandler::~TSBHandler()
{
    RequestStop();
    wait();
}

void TSBHandler::PostStatus(const QString &text)
{
    QMutexLocker locker(&m_lock);
    FText = text;
}

void TSBHandler::RequestStop()
{
    QMutexLocker locker(&m_lock);
    m_stop = true;
    m_wake.wakeAll();
}

void TSBHandler::run()
{
    for (;;) {
        QString toShow;
        bool write = false;
        {
            QMutexLocker locker(&m_lock);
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
    QDeadlineTimer deadline(span);
    QMutexLocker locker(&m_lock);
    while (!m_stop && !deadline.hasExpired())
        m_wake.wait(&m_lock, deadline);
    return !m_stop;
}

bool TSBHandler::writeOnUiThread(const QString &text)
{
    quint64 ticket;
    {
        QMutexLocker locker(&m_lock);
        ticket = m_writesDone + 1;
    }
    // The call is dropped if m_uiContext is gone; the stop then breaks the wait below.
    QMetaObject::invokeMethod(
        &m_uiContext,
        [this, text] {
            m_writePanel(text);
            QMutexLocker locker(&m_lock);
            m_shown = text;
            ++m_writesDone;
            m_wake.wakeAll();
        },
        Qt::QueuedConnection);

    QMutexLocker locker(&m_lock);
    while (!m_stop && m_writesDone < ticket)
        m_wake.wait(&m_lock);
    return !m_stop;
}
