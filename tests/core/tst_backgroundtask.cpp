#include "platform/core/backgroundtask.h"

#include <QtTest>

#include <atomic>
#include <csignal>
#include <pthread.h>

// Start-up work on another thread: joined by wait() or at the latest by the destructor, and deaf
// to the signals that the program's own handlers are meant to get.
class TestBackgroundTask : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void joinedWithItsWorkDone()
    {
        std::atomic<bool> done = false;
        std::atomic<bool> termBlocked = false;
        {
            BackgroundTask task([&] {
                sigset_t blocked;
                pthread_sigmask(SIG_BLOCK, nullptr, &blocked);
                termBlocked = sigismember(&blocked, SIGTERM) == 1;
                done = true;
            });
            task.wait();
            QVERIFY(done);
            task.wait(); // nothing left to join
        }
        QVERIFY(termBlocked);

        done = false;
        {
            BackgroundTask task([&] { done = true; });
        }
        QVERIFY(done);
    }
};

QTEST_APPLESS_MAIN(TestBackgroundTask)
#include "tst_backgroundtask.moc"
