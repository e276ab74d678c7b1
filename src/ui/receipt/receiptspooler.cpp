/*
 * Runs a queue of receipts on one thread: Print adds a job and wakes run, which prints it and
 * posts the outcome back. m_lock guards the queue and both flags.
 */
#include "ui/receipt/receiptspooler.h"

#include "platform/core/threadname.h"
#include "ui/receipt/receiptprinter.h"

TReceiptSpooler::TReceiptSpooler(Told told, QObject *parent)
    : QObject(parent), m_told(std::move(told)), m_thread([this] { run(); })
{}

// m_stop is set under the lock; otherwise run could test it just before the change, then sleep
// through the wake-up and leave join waiting forever.
TReceiptSpooler::~TReceiptSpooler()
{
    {
        const std::lock_guard locker(m_lock);
        m_stop = true;
    }
    m_wake.notify_all();
    // Outcomes still queued to this object are dropped with it.
    m_thread.join();
}

void TReceiptSpooler::Print(TReceiptJob job)
{
    {
        const std::lock_guard locker(m_lock);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

bool TReceiptSpooler::Idle() const
{
    const std::lock_guard locker(m_lock);
    return m_jobs.empty() && !m_printing;
}

void TReceiptSpooler::run()
{
    NameThisThread("receipts");
    std::unique_lock locker(m_lock);
    for (;;) {
        m_wake.wait(locker, [this] { return m_stop || !m_jobs.empty(); });
        // Tests the queue, not m_stop, so jobs still waiting at the stop are printed first.
        if (m_jobs.empty())
            return;
        const TReceiptJob job = std::move(m_jobs.front());
        m_jobs.pop_front();
        // Set under the same lock as the pop, so Idle cannot see an empty queue while this job is
        // still to be printed.
        m_printing = true;
        // Print and Idle must not wait for a slow printer.
        locker.unlock();
        const TReceiptTarget printed = PrintReceipt(
            job.Lines, QStringLiteral("Účtenka #%1").arg(job.AccountNo), job.Printer, job.Paper);
        const QString status = printed.printer.isEmpty()
                                   ? printed.error
                                   : QStringLiteral("Účtenka #%1 odeslána na tiskárnu %2.")
                                         .arg(job.AccountNo, printed.printer);
        m_ui.Post([this, status] { m_told(status); });
        locker.lock();
        m_printing = false;
    }
}
