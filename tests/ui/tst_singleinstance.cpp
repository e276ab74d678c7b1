/*
 * Checks that SingleInstance lets one program per name run and turns later starts into
 * activationRequested in the first. The test binary plays both parts: started with --instance it
 * becomes a helper in runInstance, which reports on its standard output, and otherwise it runs the
 * tests. Instance starts such helpers and reads their lines, which also tell the test how far the
 * helper has come. The tests tell three outcomes of tryRun apart: true for the first, false for a
 * later start, and true with a refusal text when the guard could not be used but the program
 * starts.
 */
#include "platform/ui/singleinstance.h"

#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <pwd.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The test binary started with "--instance <name> [--hold]" is another instance of the program:
// it prints "first" or "second", and while it holds "activated" for every later start.
int runInstance(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    SingleInstance instance(QString::fromLocal8Bit(argv[2]));
    const bool first = instance.tryRun();
    std::printf("%s\n", first ? "first" : "second");
    // Standard output is a pipe here and would be buffered until exit, while the test waits for
    // the line from a running process.
    std::fflush(stdout);
    if (!first || argc < 4)
        return first ? 0 : 3;
    QObject::connect(&instance, &SingleInstance::activationRequested, [] {
        std::printf("activated\n");
        std::fflush(stdout);
    });
    // Standard input becomes readable at its end too, so a holding instance quits once the process
    // that started it is gone.
    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    return app.exec();
}

// Process number and serial keep the names apart, both between runs side by side and between
// tests, so none meets another's lock or socket.
QString uniqueName()
{
    static int serial = 0;
    return u"VelmorinTest_%1_%2"_s.arg(QCoreApplication::applicationPid()).arg(++serial);
}

struct Instance
{
    QProcess process;

    void start(const QString &name, bool hold)
    {
        QStringList args{u"--instance"_s, name};
        if (hold)
            args << u"--hold"_s;
        process.start(QCoreApplication::applicationFilePath(), args);
        QVERIFY(process.waitForStarted());
    }
    QByteArray readLine(int timeout = 10000)
    {
        // Some bytes may arrive without a whole line, hence the loop. After the timeout an empty
        // array comes back and the caller's comparison fails.
        QDeadlineTimer deadline(timeout);
        while (!process.canReadLine() && !deadline.hasExpired())
            process.waitForReadyRead(int(deadline.remainingTime()));
        return process.readLine().trimmed();
    }
    // A helper started with --hold keeps running, so it is killed here, also when a failed check
    // has left the test early.
    ~Instance()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
};

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT
private slots:
    void laterStartAsksFirstToComeForward();
    void firstInAnotherProcess();
    void crashedFirstInstanceLeavesNoGuard();
    void sharedFolderKeepsOthersOut();
    void anotherUsersLockIsRefused_data();
    void anotherUsersLockIsRefused();
    void anotherUsersSocketIsNeverContacted();
};

void TestSingleInstance::laterStartAsksFirstToComeForward()
{
    const QString name = uniqueName();
    auto first = std::make_unique<SingleInstance>(name);
    QSignalSpy activated(first.get(), &SingleInstance::activationRequested);
    QVERIFY(first->tryRun());
    // Only the user may connect.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    QCOMPARE(QFileInfo(first->socketPath()).permissions() & others, QFile::Permissions());

    Instance second;
    second.start(name, false);
    QCOMPARE(second.readLine(), "second");
    QVERIFY(second.process.waitForFinished());
    QCOMPARE(second.process.exitCode(), 3);
    QTRY_COMPARE_WITH_TIMEOUT(activated.count(), 1, 5000);

    // Also within one process.
    SingleInstance again(name);
    // A lock that belonged to the process as a whole would let this second object through.
    QVERIFY(!again.tryRun());
    QTRY_COMPARE_WITH_TIMEOUT(activated.count(), 2, 5000);

    // Once the first has ended normally, the next start is the first.
    first.reset();
    QVERIFY(!QFile::exists(again.socketPath()));
    SingleInstance next(name);
    QVERIFY(next.tryRun());
}

void TestSingleInstance::firstInAnotherProcess()
{
    const QString name = uniqueName();
    Instance first;
    first.start(name, true);
    QCOMPARE(first.readLine(), "first");

    SingleInstance second(name);
    // The line read above was printed after the helper's tryRun, so the name is taken by now.
    QVERIFY(!second.tryRun());
    QCOMPARE(first.readLine(), "activated");
}

void TestSingleInstance::crashedFirstInstanceLeavesNoGuard()
{
    const QString name = uniqueName();
    {
        Instance crashed;
        crashed.start(name, true);
        QCOMPARE(crashed.readLine(), "first");
        // SIGKILL leaves no chance to clean up, so the lock and the socket stay behind as after a
        // crash.
        crashed.process.kill();
        QVERIFY(crashed.process.waitForFinished());
    }
    SingleInstance probe(name);
    QVERIFY(QFile::exists(probe.lockPath()));
    QVERIFY(QFile::exists(probe.socketPath()));

    SingleInstance first(name);
    QSignalSpy activated(&first, &SingleInstance::activationRequested);
    // The files are still there, so their mere existence must not count as a running instance. The
    // socket's place has to be usable again too, as the second start below shows.
    QVERIFY(first.tryRun());

    Instance second;
    second.start(name, false);
    QCOMPARE(second.readLine(), "second");
    QTRY_COMPARE_WITH_TIMEOUT(activated.count(), 1, 5000);
}

// Another local user squats the lock's name (the shared fallback folder): we are told, and start.
void TestSingleInstance::anotherUsersLockIsRefused_data()
{
    QTest::addColumn<bool>("link");
    QTest::newRow("a file") << false;
    QTest::newRow("a link") << true;
}

void TestSingleInstance::anotherUsersLockIsRefused()
{
    QFETCH(bool, link);
    if (::geteuid() != 0)
        QSKIP("needs root to give a file to another user");
    const uid_t nobody = ::getpwnam("nobody")->pw_uid;
    const QString name = uniqueName();
    SingleInstance guard(name);
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(u"lock"_s);
    QVERIFY(QFile(target).open(QIODevice::WriteOnly));
    if (link)
        QVERIFY(QFile::link(target, guard.lockPath()));
    else
        QVERIFY(QFile::copy(target, guard.lockPath()));
    const QByteArray lock = QFile::encodeName(guard.lockPath());
    // lchown changes a link itself rather than its target, so in the second row the link belongs
    // to nobody while the target stays ours.
    QCOMPARE(::lchown(lock.constData(), nobody, nobody), 0);

    // true together with a refusal: the program may start, but without the guard, so no socket
    // appears either.
    QVERIFY(guard.tryRun());
    QVERIFY2(guard.refusal().contains(guard.lockPath()), qPrintable(guard.refusal()));
    QVERIFY2(guard.refusal().contains(u"jinému uživateli (%1)"_s.arg(UserName(nobody))),
             qPrintable(guard.refusal()));
    QVERIFY(!QFile::exists(guard.socketPath()));
    QFile::remove(guard.lockPath());
}

// The first instance runs, but the socket in its place is someone else's: no connection is made.
void TestSingleInstance::anotherUsersSocketIsNeverContacted()
{
    if (::geteuid() != 0)
        QSKIP("needs root to give a file to another user");
    const uid_t nobody = ::getpwnam("nobody")->pw_uid;
    const QString name = uniqueName();
    SingleInstance first(name);
    QSignalSpy activated(&first, &SingleInstance::activationRequested);
    QVERIFY(first.tryRun());
    QVERIFY(first.refusal().isEmpty());
    const QByteArray socket = QFile::encodeName(first.socketPath());
    QCOMPARE(::lchown(socket.constData(), nobody, nobody), 0);

    SingleInstance refused(name);
    // first holds the lock, yet this is not reported as a later start: the socket's owner is
    // wrong, so there is no one to ask and the program starts with a refusal.
    QVERIFY(refused.tryRun());
    QVERIFY2(refused.refusal().contains(first.socketPath()), qPrintable(refused.refusal()));

    // Both would be accepted at once had the refused one connected.
    QCOMPARE(::lchown(socket.constData(), ::geteuid(), ::getegid()), 0);
    SingleInstance later(name);
    QVERIFY(!later.tryRun());
    QTRY_COMPARE_WITH_TIMEOUT(activated.count(), 1, 5000);
    QCoreApplication::processEvents();
    QCOMPARE(activated.count(), 1);
}

int main(int argc, char **argv)
{
    // Has to come before qExec, which does not know the option. An argc of at least 3 makes sure
    // that runInstance finds the name in argv[2].
    if (argc >= 3 && qstrcmp(argv[1], "--instance") == 0)
        return runInstance(argc, argv);
    QCoreApplication app(argc, argv);
    TestSingleInstance test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_singleinstance.moc"

// Without a runtime folder the socket lies in the shared temporary folder: it is made in a private
// folder of its own and moved into place, so that nobody else can ever connect to it.
void TestSingleInstance::sharedFolderKeepsOthersOut()
{
    QTemporaryDir shared;
    QVERIFY(QFile::setPermissions(
        shared.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                           QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup));
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray temp = qgetenv("TMPDIR");
    // No runtime folder: none named, and the stand-in's name taken by a file.
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(shared.path()));
    // This is the name Qt gives its replacement for a missing runtime folder; a plain file there
    // keeps the folder from being made.
    QFile blocker(shared.filePath(QStringLiteral("runtime-") +
                                  QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name)));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    {
        SingleInstance first(uniqueName());
        QVERIFY(first.tryRun());
        QCOMPARE(QFileInfo(first.socketPath()).absolutePath(), shared.path());
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                          QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        QCOMPARE(QFileInfo(first.socketPath()).permissions() & others, QFile::Permissions());
        // The blocker, lock and socket: no private folder left behind.
        QCOMPARE(QDir(shared.path())
                     .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                     .size(),
                 3);
    }
    // A null array means that the variable was not set at all, which differs from set to nothing,
    // so it is removed again rather than left empty.
    runtime.isNull() ? qunsetenv("XDG_RUNTIME_DIR") : qputenv("XDG_RUNTIME_DIR", runtime);
    temp.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", temp);
}
