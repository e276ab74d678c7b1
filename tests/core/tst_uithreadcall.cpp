#include "core/threading/uithreadcall.h"

#include <QtTest>

#include <memory>
#include <string>
#include <thread>
#include <vector>

class TestUiThreadCall : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // What a worker's call carries is handed over whole: each call owns a heap string that the
    // interface thread reads, one call at a time as a clock posts them.
    void callsRunOnTheCreatingThreadInOrder()
    {
        constexpr int Calls = 100;
        TUiThreadCall ui;
        std::vector<std::string> received;
        bool elsewhere = false;
        const QThread *const creator = QThread::currentThread();
        std::thread worker([&] {
            for (int i = 0; i < Calls; ++i) {
                auto text = std::make_unique<std::string>(64, char('a' + i % 26));
                ui.Run([&, i, text = std::shared_ptr<std::string>(std::move(text))] {
                    elsewhere = elsewhere || QThread::currentThread() != creator;
                    received.push_back(std::to_string(i) + *text);
                });
            }
        });
        // Busy, the interface thread takes the posted calls as they come, without sleeping in
        // the event loop: nothing but the hand-over orders a call before it runs.
        QDeadlineTimer deadline(10000);
        while (received.size() < size_t(Calls) && !deadline.hasExpired())
            QCoreApplication::sendPostedEvents();
        worker.join();
        QCOMPARE(int(received.size()), Calls);
        QVERIFY(!elsewhere);
        for (int i = 0; i < Calls; ++i)
            QCOMPARE(received[size_t(i)], std::to_string(i) + std::string(64, char('a' + i % 26)));
    }

    // A worker waiting for a call that the busy interface thread has not run is let go by Stop;
    // the call, still queued, goes with the object and never runs.
    void stopEndsTheWaitAndDropsTheCall()
    {
        auto ui = std::make_unique<TUiThreadCall>();
        bool ran = false;
        bool result = true;
        std::thread worker([&] { result = ui->Run([&ran] { ran = true; }); });
        ui->Stop();
        worker.join();
        QVERIFY(!result);
        ui.reset();
        QCoreApplication::processEvents();
        QVERIFY(!ran);
    }
};

QTEST_GUILESS_MAIN(TestUiThreadCall)
#include "tst_uithreadcall.moc"
