#pragma once

#include "core/settings/settings.h"
#include "core/threading/uithreadcall.h"

#include <QObject>
#include <QStringList>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// A receipt as it goes to the printer: the settings it needs are taken when it is handed over,
// so that the printing thread never reads the settings the interface may be changing.
struct TReceiptJob
{
    QStringList Lines;
    QString AccountNo;
    QString Printer; // as chosen in the settings; empty for the system's default
    TReceiptPaper Paper = TReceiptPaper::Roll80;
};

// Paints and sends receipts on a thread of its own, one after another, so that a slow or remote
// printing system never holds up the window or a settlement. Each outcome (sent, or why not) is
// told on the thread that owns the spooler.
class TReceiptSpooler : public QObject
{
    Q_OBJECT

public:
    using Told = std::function<void(const QString &status)>;
    explicit TReceiptSpooler(Told told, QObject *parent = nullptr);
    // Prints what was handed over (a paid receipt is not dropped), then ends the thread.
    ~TReceiptSpooler() override;
    TReceiptSpooler(const TReceiptSpooler &) = delete;
    TReceiptSpooler &operator=(const TReceiptSpooler &) = delete;

    // Returns at once.
    void Print(TReceiptJob job);
    // Nothing waiting and nothing being printed.
    bool Idle() const;

private:
    void run();

    const Told m_told;
    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<TReceiptJob> m_jobs;
    bool m_printing = false;
    bool m_stop = false;
    TUiThreadCall m_ui;   // the outcomes go to the owner's thread through it
    std::thread m_thread; // last: it starts after everything it uses
};
