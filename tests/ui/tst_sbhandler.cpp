#include "core/app/sbhandler.h"
#include "ui/app/panelwriter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QStatusBar>
#include <QtTest>

#include <memory>

namespace {

// What the status line wrote to its panel, in order, with the time of each write.
struct Recorder
{
    QStringList texts;
    QList<qint64> times;
    QElapsedTimer clock;

    Recorder() { clock.start(); }
    TSBHandler::PanelWriter writer(QLabel *panel)
    {
        return [this, write = LabelPanelWriter(panel)](const QString &text) {
            texts << text;
            times << clock.elapsed();
            write(text);
        };
    }
};

// Owns its status bar and its status line as the main window does: the handler, a member, goes
// before the status bar, a child.
class Owner : public QWidget
{
public:
    explicit Owner(int *writes)
    {
        auto *bar = new QStatusBar(this);
        m_panel = new QLabel(bar);
        bar->addWidget(m_panel, 1);
        m_status = std::make_unique<TSBHandler>(
            [writes, write = LabelPanelWriter(m_panel)](const QString &text) {
                ++*writes;
                write(text);
            });
    }
    TSBHandler &status() { return *m_status; }
    QLabel *panel() const { return m_panel; }

private:
    QLabel *m_panel;
    std::unique_ptr<TSBHandler> m_status;
};

// How often the status line's thread has gone to sleep (-1 when there is no such thread): a pass
// of its loop ends in a timed sleep, so an unchanged count means no pass.
qint64 statusThreadSleeps()
{
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(tid + QStringLiteral("/comm")));
        if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != TSBHandler::ThreadName)
            continue;
        QFile status(tasks.filePath(tid + QStringLiteral("/status")));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("voluntary_ctxt_switches:"))
                return line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
        }
    }
    return -1;
}

} // namespace

class TestSBHandler : public QObject
{
    Q_OBJECT
private slots:
    void nothingPostedWritesNothing();
    void messageShownThenRemoved();
    void idleLoopSleepsUntilPost();
    void textPostedDuringHoldReplacesIt();
    void repostingShownTextDoesNotProlongIt();
    void destroyingOwnerWithPendingMessages();
    void destroyingWhileWriteIsQueued();
};

// The bounds over which these tests watch for something that must not happen. A pass of the
// status thread takes at most a pause, and a shown text goes after the hold and two pauses: a
// write or a pass that were due would have come within them.
constexpr int PassBoundMs = int(3 * TSBHandler::Pause.count());
constexpr int IdleBoundMs = int(TSBHandler::Hold.count() + 2 * TSBHandler::Pause.count());

void TestSBHandler::nothingPostedWritesNothing()
{
    QLabel panel;
    Recorder recorded;
    TSBHandler status(recorded.writer(&panel));
    QTest::qWait(IdleBoundMs);
    QVERIFY(recorded.texts.isEmpty());
    QVERIFY(panel.text().isEmpty());
}

void TestSBHandler::messageShownThenRemoved()
{
    QLabel panel;
    Recorder recorded;
    TSBHandler status(recorded.writer(&panel));
    status.PostStatus(QStringLiteral("Inicializace..."));
    QTRY_COMPARE_WITH_TIMEOUT(panel.text(), QStringLiteral("Inicializace..."), 2000);
    QTRY_COMPARE_WITH_TIMEOUT(recorded.texts.size(), 2, 5000);
    QCOMPARE(recorded.texts, QStringList({QStringLiteral("Inicializace..."), QString()}));
    QVERIFY(panel.text().isEmpty());
    // Held for the hold plus two pauses; load can only make that longer.
    QVERIFY2(recorded.times[1] - recorded.times[0] >= 1000,
             qPrintable(QString::number(recorded.times[1] - recorded.times[0])));
}

void TestSBHandler::idleLoopSleepsUntilPost()
{
    QLabel panel;
    Recorder recorded;
    TSBHandler status(recorded.writer(&panel));
    QTest::qWait(PassBoundMs);
    const qint64 idle = statusThreadSleeps();
    QVERIFY(idle >= 0);
    QTest::qWait(IdleBoundMs);
    QCOMPARE(statusThreadSleeps(), idle);

    // A post wakes it.
    status.PostStatus(QStringLiteral("A"));
    QTRY_COMPARE_WITH_TIMEOUT(recorded.texts.size(), 1, 2000);
    QVERIFY(statusThreadSleeps() > idle);

    // Removed after its time, then asleep again.
    QTRY_COMPARE_WITH_TIMEOUT(recorded.texts.size(), 2, 5000);
    QVERIFY(recorded.times[1] - recorded.times[0] >= 1000);
    QTest::qWait(IdleBoundMs);
    const qint64 idleAgain = statusThreadSleeps();
    QTest::qWait(IdleBoundMs);
    QCOMPARE(statusThreadSleeps(), idleAgain);
    QCOMPARE(recorded.texts, QStringList({QStringLiteral("A"), QString()}));
}

void TestSBHandler::textPostedDuringHoldReplacesIt()
{
    QLabel panel;
    Recorder recorded;
    TSBHandler status(recorded.writer(&panel));
    status.PostStatus(QStringLiteral("A"));
    QTRY_COMPARE_WITH_TIMEOUT(panel.text(), QStringLiteral("A"), 2000);
    // Of the texts posted during one hold only the last is shown, with its own full time.
    status.PostStatus(QStringLiteral("B"));
    status.PostStatus(QStringLiteral("C"));
    QTRY_COMPARE_WITH_TIMEOUT(recorded.texts.size(), 3, 8000);
    QCOMPARE(recorded.texts, QStringList({QStringLiteral("A"), QStringLiteral("C"), QString()}));
    QVERIFY(recorded.times[2] - recorded.times[1] >= 1000);
}

void TestSBHandler::repostingShownTextDoesNotProlongIt()
{
    QLabel panel;
    Recorder recorded;
    TSBHandler status(recorded.writer(&panel));
    status.PostStatus(QStringLiteral("A"));
    QTRY_COMPARE_WITH_TIMEOUT(panel.text(), QStringLiteral("A"), 2000);
    status.PostStatus(QStringLiteral("A"));
    QTRY_COMPARE_WITH_TIMEOUT(recorded.texts.size(), 2, 5000);
    QCOMPARE(recorded.texts, QStringList({QStringLiteral("A"), QString()}));
    // Nothing more follows: an empty panel and an empty pending text are equal.
    QTest::qWait(IdleBoundMs);
    QCOMPARE(recorded.texts.size(), 2);
}

void TestSBHandler::destroyingOwnerWithPendingMessages()
{
    int writes = 0;
    auto owner = std::make_unique<Owner>(&writes);
    owner->status().PostStatus(QStringLiteral("A"));
    QTRY_COMPARE_WITH_TIMEOUT(owner->panel()->text(), QStringLiteral("A"), 2000);
    // In the middle of a hold, with a newer text pending.
    owner->status().PostStatus(QStringLiteral("B"));
    owner.reset();
    const int written = writes;
    QTest::qWait(PassBoundMs);
    QCOMPARE(writes, written);
}

void TestSBHandler::destroyingWhileWriteIsQueued()
{
    int writes = 0;
    auto owner = std::make_unique<Owner>(&writes);
    owner->status().PostStatus(QStringLiteral("A"));
    // The UI thread does not run: the loop has handed over its write and is waiting for it.
    QThread::msleep(400);
    owner.reset();
    QTest::qWait(PassBoundMs);
    QCOMPARE(writes, 0);
}

QTEST_MAIN(TestSBHandler)
#include "tst_sbhandler.moc"
