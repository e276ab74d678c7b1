// The agent against a real dbus-daemon. The login manager there is a stand-in written for this
// test, not logind: it takes the name org.freedesktop.login1 on a private bus, records the
// LockSession / UnlockSession calls and sets the session's LockedHint as a lock screen would
// (or, told so, does not). The X11 lock window runs for real in an Xvfb of the test's own.
#include "agent/agent.h"
#include "agent/agentstate.h"
#include "agent/lockerfactory.h"
#include "agent/login1locker.h"
#include "agent/stationwindows.h"
#include "agent/x11locker.h"
#include "agent/xprobe.h"
#include "core/stationlink/linereader.h"
#include "link/linkclient.h"
#include "link/linkserver.h"
#include "platform/core/inifile.h"

#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <cstring>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct SessionRef
{
    QString id;
    QDBusObjectPath path;
};

struct UserRef
{
    uint uid = 0;
    QDBusObjectPath path;
};

QDBusArgument &operator<<(QDBusArgument &argument, const UserRef &user)
{
    argument.beginStructure();
    argument << user.uid << user.path;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, UserRef &user)
{
    argument.beginStructure();
    argument >> user.uid >> user.path;
    argument.endStructure();
    return argument;
}

QDBusArgument &operator<<(QDBusArgument &argument, const SessionRef &session)
{
    argument.beginStructure();
    argument << session.id << session.path;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, SessionRef &session)
{
    argument.beginStructure();
    argument >> session.id >> session.path;
    argument.endStructure();
    return argument;
}

} // namespace

Q_DECLARE_METATYPE(SessionRef)
Q_DECLARE_METATYPE(UserRef)

namespace {

// What the stand-in knows: one session "c1" on seat0, or any id asked for by GetSession.
struct FakeLogind
{
    QStringList calls;
    bool lockedHint = false;
    // The lock screen comes and goes as asked, after a moment.
    bool obeys = true;
    // Whose the sessions are.
    uid_t user = ::getuid();
};

FakeLogind Fake;

QString SessionPath(const QString &id)
{
    return QStringLiteral("/org/freedesktop/login1/session/") + id;
}

void SetHintLater(bool locked)
{
    if (Fake.obeys)
        QTimer::singleShot(100, [locked] { Fake.lockedHint = locked; });
}

// A station window as the agent sees one: it connects, reads the views, and may send anything.
struct WindowClient
{
    QLocalSocket socket;
    TLineReader reader{LinkMessage::MaxLine};
    std::optional<StationView::TView> view;
    bool bad = false;

    explicit WindowClient(const QString &path)
    {
        QObject::connect(&socket, &QLocalSocket::readyRead, [this] {
            reader.Append(socket.readAll());
            while (const auto line = reader.Next()) {
                view = StationView::Parse(*line);
                bad = bad || !view;
            }
        });
        socket.connectToServer(path);
    }
};

qint64 ResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

} // namespace

class ManagerAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

public:
    explicit ManagerAdaptor(QObject *parent) : QDBusAbstractAdaptor(parent) {}

public slots:
    void LockSession(const QString &id)
    {
        Fake.calls << QStringLiteral("LockSession ") + id;
        SetHintLater(true);
    }
    void UnlockSession(const QString &id)
    {
        Fake.calls << QStringLiteral("UnlockSession ") + id;
        SetHintLater(false);
    }
    QDBusObjectPath GetSession(const QString &id) { return QDBusObjectPath(SessionPath(id)); }
};

class SeatAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Seat")
    Q_PROPERTY(SessionRef ActiveSession READ ActiveSession)

public:
    explicit SeatAdaptor(QObject *parent) : QDBusAbstractAdaptor(parent) {}
    SessionRef ActiveSession() const
    {
        return {QStringLiteral("c1"), QDBusObjectPath(SessionPath(QStringLiteral("c1")))};
    }
};

class SessionAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Session")
    Q_PROPERTY(bool LockedHint READ LockedHint)
    Q_PROPERTY(UserRef User READ User)

public:
    explicit SessionAdaptor(QObject *parent) : QDBusAbstractAdaptor(parent) {}
    bool LockedHint() const { return Fake.lockedHint; }
    UserRef User() const
    {
        return {uint(Fake.user),
                QDBusObjectPath(QStringLiteral("/org/freedesktop/login1/user/_%1").arg(Fake.user))};
    }
};

class TestAgent : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void locker_data();
    void locker();
    void noLoginManager();
    void agentObeysTheCounter();
    void agentKilledAndRestarted();
    void stationWindowFollowsTheSession();
    void stationWindowsBounded();
    void stationWindowsOfOthers();
    void lockerConfig_data();
    void lockerConfig();
    void x11Locker();
    void x11LockerWaitsForTheGrab();
    void x11LockerWithoutHelper_data();
    void x11LockerWithoutHelper();
    void x11LockPutsItselfBack_data();
    void x11LockPutsItselfBack();
    void x11LockOutGrabbed();
    void x11LockFallenSilent();

private:
    bool RegisterFake();
    // A counter on 127.0.0.1 with station 5 paired, the station's folder `stateDir` as pairing
    // leaves it, and the boot id in boot_id; empty when something failed.
    std::unique_ptr<TLinkServer> PairedCounter(const QString &stateDir,
                                               const QString &configDir = QString());

    // The Xvfb, started at the first test that needs it.
    QString Display();
    TX11Locker::TOptions X11Options(int settleMs = 5000);
    // Which grabs another client holds on the test's display: "keyboard pointer" when locked.
    QString Grabs();
    // What a program run on the test's display printed.
    QString OnDisplay(const QString &program, const QStringList &arguments);
    // The lock's window is shown, the top-most window, covers the screen and holds both grabs.
    bool LockHolds(const QString &window);
    // A locked TX11Locker for station 3, and its window.
    QString LockedWindow(TX11Locker &locker, QSignalSpy &done);

    QProcess FDaemon;
    QProcess FXvfb;
    QString FDisplay;
    std::unique_ptr<XProbe> FProbe;
    QString FAddress;
    QObject FManager, FSeat, FSession, FSession7;
    QTemporaryDir FFolder;
};

void TestAgent::initTestCase()
{
    qDBusRegisterMetaType<SessionRef>();
    qDBusRegisterMetaType<UserRef>();
    FDaemon.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--session"), QStringLiteral("--nofork"),
                   QStringLiteral("--print-address=1")});
    QVERIFY2(FDaemon.waitForStarted(), "dbus-daemon is needed");
    QTRY_VERIFY(FDaemon.canReadLine());
    FAddress = QString::fromLatin1(FDaemon.readLine()).trimmed();
    // The agent talks to "the system bus": here, this private daemon.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", FAddress.toLatin1());
    QVERIFY(QDBusConnection::systemBus().isConnected());

    new ManagerAdaptor(&FManager);
    new SeatAdaptor(&FSeat);
    new SessionAdaptor(&FSession);
    new SessionAdaptor(&FSession7);
    QVERIFY(FFolder.isValid());
}

bool TestAgent::RegisterFake()
{
    QDBusConnection bus = QDBusConnection::connectToBus(FAddress, QStringLiteral("fake-logind"));
    return bus.registerObject(QStringLiteral("/org/freedesktop/login1"), &FManager,
                              QDBusConnection::ExportAdaptors) &&
           bus.registerObject(QStringLiteral("/org/freedesktop/login1/seat/seat0"), &FSeat,
                              QDBusConnection::ExportAdaptors) &&
           bus.registerObject(SessionPath(QStringLiteral("c1")), &FSession,
                              QDBusConnection::ExportAdaptors) &&
           bus.registerObject(SessionPath(QStringLiteral("c7")), &FSession7,
                              QDBusConnection::ExportAdaptors) &&
           // The daemon may not have seen the previous test's connection go yet.
           QTest::qWaitFor(
               [&] { return bus.registerService(QStringLiteral("org.freedesktop.login1")); });
}

void TestAgent::cleanupTestCase()
{
    QDBusConnection::disconnectFromBus(QStringLiteral("fake-logind"));
    FDaemon.kill();
    FDaemon.waitForFinished();
    FProbe.reset();
    FXvfb.terminate();
    FXvfb.waitForFinished();
}

void TestAgent::init()
{
    Fake = FakeLogind();
}

void TestAgent::locker_data()
{
    QTest::addColumn<QString>("session");
    QTest::addColumn<bool>("lock");
    QTest::addColumn<bool>("obeys");
    QTest::addColumn<bool>("hintBefore");
    QTest::addColumn<QString>("call");
    QTest::addColumn<bool>("reported");
    QTest::newRow("lock") << QString() << true << true << false << "LockSession c1" << true;
    QTest::newRow("unlock") << QString() << false << true << true << "UnlockSession c1" << false;
    QTest::newRow("named session") << "c7" << true << true << false << "LockSession c7" << true;
    // A lock screen that does not go away, or does not come: reported as it stands.
    QTest::newRow("unlock not taken")
        << QString() << false << false << true << "UnlockSession c1" << true;
    QTest::newRow("lock not taken")
        << QString() << true << false << false << "LockSession c1" << false;
}

void TestAgent::locker()
{
    QFETCH(QString, session);
    QFETCH(bool, lock);
    QFETCH(bool, obeys);
    QFETCH(bool, hintBefore);
    QFETCH(QString, call);
    QFETCH(bool, reported);
    if (!QDBusConnection(QStringLiteral("fake-logind")).isConnected())
        QVERIFY(RegisterFake());
    Fake.obeys = obeys;
    Fake.lockedHint = hintBefore;
    TLogin1Locker locker(QDBusConnection::systemBus(), session);
    locker.SetSettleTime(500);
    QSignalSpy done(&locker, &TLogin1Locker::Done);
    locker.Apply(lock);
    QTRY_COMPARE(done.size(), 1);
    QCOMPARE(done.at(0).at(0).toBool(), reported);
    QCOMPARE(Fake.calls, QStringList{call});
}

void TestAgent::noLoginManager()
{
    QDBusConnection bus(QStringLiteral("fake-logind"));
    if (bus.isConnected())
        QVERIFY(bus.unregisterService(QStringLiteral("org.freedesktop.login1")));
    TLogin1Locker locker(QDBusConnection::systemBus(), QString());
    QSignalSpy done(&locker, &TLogin1Locker::Done);
    locker.Apply(false);
    QTRY_COMPARE(done.size(), 1);
    QCOMPARE(done.at(0).at(0).toBool(), true);
    locker.Apply(true);
    QTRY_COMPARE(done.size(), 2);
    QCOMPARE(done.at(1).at(0).toBool(), false);
    QVERIFY(Fake.calls.isEmpty());
    QDBusConnection::disconnectFromBus(QStringLiteral("fake-logind"));
}

std::unique_ptr<TLinkServer> TestAgent::PairedCounter(const QString &stateDir,
                                                      const QString &configDir)
{
    QString error;
    const QString counterDir = FFolder.filePath(QStringLiteral("counter"));
    if (!QDir().mkpath(counterDir) || !QDir().mkpath(stateDir))
        return nullptr;
    const auto counter = LinkIdentity::LoadOrCreate(counterDir, QStringLiteral("c"), &error);
    const auto station = LinkIdentity::LoadOrCreate(stateDir, QStringLiteral("s"), &error);
    auto server = counter ? std::make_unique<TLinkServer>(*counter, 8) : nullptr;
    if (!station || !server || !server->Listen(QHostAddress::LocalHost, 0, &error)) {
        qWarning() << error;
        return nullptr;
    }
    server->SetPairings({{5, station->certificate}});
    const QString configFolder = configDir.isEmpty() ? stateDir : configDir;
    if (!QDir().mkpath(configFolder))
        return nullptr;
    IniFile config(QDir(configFolder).filePath(TAgent::ConfigFile));
    config.writeString(QStringLiteral("Agent"), QStringLiteral("Counter"),
                       QStringLiteral("127.0.0.1"));
    config.writeString(QStringLiteral("Agent"), QStringLiteral("Port"),
                       QString::number(server->Port()));
    config.writeString(QStringLiteral("Agent"), QStringLiteral("Station"), QStringLiteral("5"));
    if (!config.save() ||
        !WriteFileAtomically(QDir(stateDir).filePath(TAgent::CounterFile),
                             counter->certificate.toPem(), FileAccess::OwnerOnly) ||
        !WriteFileAtomically(FFolder.filePath(QStringLiteral("boot_id")), "0f1e2d3c\n",
                             FileAccess::OwnerOnly))
        return nullptr;
    return server;
}

void TestAgent::agentObeysTheCounter()
{
    QVERIFY(RegisterFake());
    // The counter in this process; the agent's files as pairing leaves them.
    QString error;
    const QString stateDir = FFolder.filePath(QStringLiteral("agent"));
    const std::unique_ptr<TLinkServer> counter = PairedCounter(stateDir);
    QVERIFY(counter);
    TLinkServer &server = *counter;
    const QString bootFile = FFolder.filePath(QStringLiteral("boot_id"));
    const TAgent::TOptions options{stateDir, bootFile, FFolder.filePath(QStringLiteral("run")),
                                   stateDir};

    auto agent = TAgent::Create(options, &error);
    QVERIFY2(agent, qPrintable(error));
    agent->Client().SetBackOff(50, 200);
    agent->Start();
    // A first start locks.
    QTRY_COMPARE(Fake.calls, QStringList{QStringLiteral("LockSession c1")});
    QTRY_COMPARE(server.LinkMark(5), TStationLinkState::Mark::Connected);

    server.StartSession(5, QStringLiteral("42"));
    QTRY_COMPARE(Fake.calls.size(), 2);
    QCOMPARE(Fake.calls.at(1), QStringLiteral("UnlockSession c1"));
    QTRY_VERIFY(!server.Station(5).StationLocked());
    const QString statePath = QDir(stateDir).filePath(AgentState::File);
    TStationSide::TSaved saved = AgentState::Load(statePath, &error);
    QCOMPARE(saved.account, QStringLiteral("42"));
    QVERIFY(!saved.locked);

    // Restarted on the same boot, the agent leaves the running session alone.
    agent.reset();
    agent = TAgent::Create(options, &error);
    QVERIFY(agent);
    agent->Client().SetBackOff(50, 200);
    agent->Start();
    QTRY_COMPARE(server.LinkMark(5), TStationLinkState::Mark::Connected);
    QTest::qWait(300);
    QCOMPARE(Fake.calls.size(), 2);

    server.EndSession(5);
    QTRY_COMPARE(Fake.calls.size(), 3);
    QCOMPARE(Fake.calls.at(2), QStringLiteral("LockSession c1"));
    QTRY_VERIFY(server.Station(5).StationLocked());
    saved = AgentState::Load(statePath, &error);
    QVERIFY(saved.locked && saved.account.isEmpty());

    // A damaged state file: the station stays locked and says why.
    QVERIFY(WriteFileAtomically(statePath, "{\"locked\":false", FileAccess::OwnerOnly));
    saved = AgentState::Load(statePath, &error);
    QVERIFY(saved.locked);
    QVERIFY(error.contains(statePath));
    QDBusConnection::disconnectFromBus(QStringLiteral("fake-logind"));
}

void TestAgent::agentKilledAndRestarted()
{
    QVERIFY(RegisterFake());
    QString error;
    const QString stateDir = FFolder.filePath(QStringLiteral("agent-process"));
    // The configuration in a folder of its own, as the package keeps it in /etc.
    const QString configDir = FFolder.filePath(QStringLiteral("agent-process-etc"));
    const std::unique_ptr<TLinkServer> counter = PairedCounter(stateDir, configDir);
    QVERIFY(counter);
    TLinkServer &server = *counter;
    const QString bootFile = FFolder.filePath(QStringLiteral("boot_id"));

    // The real program, killed as hard as a process can be.
    const auto start = [&](QProcess &agent) {
        agent.setProcessChannelMode(QProcess::ForwardedChannels);
        agent.start(QStringLiteral(VELMORIN_AGENT),
                    {QStringLiteral("--state-dir"), stateDir, QStringLiteral("--config-dir"),
                     configDir, QStringLiteral("--boot-id-file"), bootFile,
                     QStringLiteral("--runtime-dir"),
                     FFolder.filePath(QStringLiteral("run-process"))});
        return agent.waitForStarted();
    };
    QProcess first;
    QVERIFY(start(first));
    QTRY_COMPARE_WITH_TIMEOUT(server.LinkMark(5), TStationLinkState::Mark::Connected, 10000);
    QTRY_COMPARE(Fake.calls, QStringList{QStringLiteral("LockSession c1")});
    server.StartSession(5, QStringLiteral("77"));
    QTRY_COMPARE(Fake.calls.size(), 2);
    QCOMPARE(Fake.calls.at(1), QStringLiteral("UnlockSession c1"));
    QTRY_VERIFY(!server.Station(5).StationLocked());

    ::kill(pid_t(first.processId()), SIGKILL);
    QVERIFY(first.waitForFinished());
    QTRY_COMPARE(server.LinkMark(5), TStationLinkState::Mark::NotConnected);

    // Started again on the same boot: the running session is left as it is.
    QProcess second;
    QVERIFY(start(second));
    QTRY_COMPARE_WITH_TIMEOUT(server.LinkMark(5), TStationLinkState::Mark::Connected, 10000);
    QTest::qWait(500);
    QCOMPARE(Fake.calls.size(), 2);
    server.EndSession(5);
    QTRY_COMPARE(Fake.calls.size(), 3);
    QCOMPARE(Fake.calls.at(2), QStringLiteral("LockSession c1"));
    second.terminate();
    QVERIFY(second.waitForFinished());
    QDBusConnection::disconnectFromBus(QStringLiteral("fake-logind"));
}

void TestAgent::stationWindowFollowsTheSession()
{
    QVERIFY(RegisterFake());
    QString error;
    const QString stateDir = FFolder.filePath(QStringLiteral("agent-window"));
    const std::unique_ptr<TLinkServer> counter = PairedCounter(stateDir);
    QVERIFY(counter);
    TLinkServer &server = *counter;
    const QString bootFile = FFolder.filePath(QStringLiteral("boot_id"));
    const QString runtimeDir = FFolder.filePath(QStringLiteral("run-window"));
    const QString socketPath = QDir(runtimeDir).filePath(TStationWindows::SocketName);
    const QString statePath = QDir(stateDir).filePath(AgentState::File);

    auto agent = TAgent::Create({stateDir, bootFile, runtimeDir, stateDir}, &error);
    QVERIFY2(agent, qPrintable(error));
    agent->Client().SetBackOff(50, 200);
    agent->Start();
    QTRY_COMPARE(Fake.calls, QStringList{QStringLiteral("LockSession c1")});
    QTRY_COMPARE(server.LinkMark(5), TStationLinkState::Mark::Connected);
    // The desktop user's window may connect to root's socket.
    QVERIFY(QFileInfo(socketPath).permissions().testFlag(QFile::WriteOther));

    using StationView::TView;
    WindowClient first(socketPath);
    QTRY_COMPARE(first.view, TView({5, true, 0, QString(), QString()}));
    server.StartSession(5, QStringLiteral("42"));
    QTRY_COMPARE(first.view, TView({5, false, 0, QString(), QString()}));
    server.Price(5, QStringLiteral("12,50 Kč"), 125);
    server.Text(5, QStringLiteral("Za 10 minut zavíráme."));
    const TView running{5, false, 125, QStringLiteral("12,50 Kč"),
                        QStringLiteral("Za 10 minut zavíráme.")};
    QTRY_COMPARE(first.view, running);

    // A second window gets the view at once. What it sends, link messages and garbage, 16 MiB
    // of it, is thrown away as it comes: no memory kept, nothing done.
    WindowClient second(socketPath);
    QTRY_COMPARE(second.view, running);
    QByteArray chunk;
    for (const char *line : {R"({"type":"lock","station":5,"account":"42","seq":99})",
                             R"({"station":5,"locked":true,"elapsed":0,"amount":"","text":""})",
                             "\x01\xff garbage", "unlock"}) {
        chunk += line;
        chunk += '\n';
    }
    chunk = chunk.repeated(64 * 1024 / chunk.size());
    [[maybe_unused]] const qint64 before = ResidentKiB();
    for (int sent = 0; sent < 16 * 1024 * 1024; sent += int(chunk.size())) {
        second.socket.write(chunk);
        QTRY_COMPARE(second.socket.bytesToWrite(), 0);
    }
    // One endless line too.
    for (int i = 0; i < 64; ++i) {
        second.socket.write(QByteArray(64 * 1024, 'x'));
        QTRY_COMPARE(second.socket.bytesToWrite(), 0);
    }
#ifndef __SANITIZE_ADDRESS__
    // (AddressSanitizer holds freed memory back for a while: there the figure says nothing.)
    QVERIFY2(ResidentKiB() - before < 4 * 1024,
             qPrintable(QStringLiteral("%1 KiB more").arg(ResidentKiB() - before)));
#endif
    QCOMPARE(Fake.calls.size(), 2);
    QCOMPARE(agent->Windows().Count(), 2);
    QVERIFY(!server.Station(5).StationLocked());
    QVERIFY(!AgentState::Load(statePath, &error).locked);

    // One of two windows ending changes nothing; the other one, the real program killed, locks
    // the session, and the counter learns it.
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(VELMORIN_STATION), {QStringLiteral("--socket"), socketPath});
    QVERIFY(program.waitForStarted());
    QTRY_COMPARE(agent->Windows().Count(), 3);
    first.socket.abort();
    second.socket.disconnectFromServer();
    QTRY_COMPARE(agent->Windows().Count(), 1);
    QTest::qWait(200);
    QCOMPARE(Fake.calls.size(), 2);
    ::kill(pid_t(program.processId()), SIGKILL);
    QVERIFY(program.waitForFinished());
    QTRY_COMPARE(Fake.calls.size(), 3);
    QCOMPARE(Fake.calls.at(2), QStringLiteral("LockSession c1"));
    QTRY_VERIFY(server.Station(5).StationLocked());
    QVERIFY(!server.Station(5).LockFailed());
    const TStationSide::TSaved saved = AgentState::Load(statePath, &error);
    QVERIFY(saved.locked);
    QCOMPARE(saved.account, QStringLiteral("42"));

    // A window ending on a locked station changes nothing.
    WindowClient third(socketPath);
    QTRY_COMPARE(third.view, TView({5, true, 125, QStringLiteral("12,50 Kč"),
                                    QStringLiteral("Za 10 minut zavíráme.")}));
    third.socket.abort();
    QTRY_COMPARE(agent->Windows().Count(), 0);
    QTest::qWait(300);
    QCOMPARE(Fake.calls.size(), 3);
    QVERIFY(!first.bad && !second.bad && !third.bad);
    QDBusConnection::disconnectFromBus(QStringLiteral("fake-logind"));
}

void TestAgent::stationWindowsBounded()
{
    const QString path = FFolder.filePath(QStringLiteral("bounded/station.sock"));
    // A socket file a killed agent left behind is replaced.
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QVERIFY(WriteFileAtomically(path, "stale", FileAccess::OwnerOnly));
    // This test's windows are the desktop user's.
    TStationWindows windows(QDBusConnection::systemBus(),
                            QString::fromLocal8Bit(::getpwuid(::getuid())->pw_name));
    QString error;
    QVERIFY2(windows.Listen(path, &error), qPrintable(error));
    QSignalSpy lost(&windows, &TStationWindows::AllLost);

    // Windows past the limit are turned away.
    std::vector<std::unique_ptr<QLocalSocket>> clients;
    for (int i = 0; i <= TStationWindows::MaxWindows; ++i) {
        clients.push_back(std::make_unique<QLocalSocket>());
        // None of them reads: a window that hangs.
        clients.back()->setReadBufferSize(1);
        clients.back()->connectToServer(path);
    }
    QTRY_COMPARE(windows.Count(), TStationWindows::MaxWindows);
    QTRY_COMPARE(clients.back()->state(), QLocalSocket::UnconnectedState);
    QCOMPARE(lost.size(), 0);

    // Windows that read nothing are dropped once too much waits for them, not kept growing.
    StationView::TView view{7, false, 0, QStringLiteral("1,00 Kč"),
                            QString(LinkMessage::MaxText, u'x')};
    for (int i = 0; i < 4000 && windows.Count() > 0; ++i) {
        view.elapsed = i;
        windows.Push(view);
        QCoreApplication::processEvents();
    }
    QCOMPARE(windows.Count(), 0);
    QCOMPARE(lost.size(), 1);
}

namespace {

// A window of user `uid` in a child process: true when the agent sent it a view.
std::optional<bool> ConnectAs(uid_t uid, const QString &path, pid_t *child)
{
    const QByteArray name = QFile::encodeName(path);
    *child = ::fork();
    if (*child != 0)
        return std::nullopt;
    // Only async-signal-safe calls from here on.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (::setresgid(uid, uid, uid) != 0 || ::setresuid(uid, uid, uid) != 0 ||
        ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
        ::_exit(2);
    pollfd wait{fd, POLLIN, 0};
    char byte = 0;
    ::_exit(::poll(&wait, 1, 5000) == 1 && ::read(fd, &byte, 1) == 1 ? 0 : 1);
}

// The child's exit status, the event loop running meanwhile.
int Finished(pid_t child)
{
    int status = -1;
    if (!QTest::qWaitFor([&] { return ::waitpid(child, &status, WNOHANG) == child; }, 10000))
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

void TestAgent::stationWindowsOfOthers()
{
    QVERIFY(RegisterFake());
    // A folder any user may enter, as the service's runtime folder is.
    QTemporaryDir open;
    QVERIFY(QFile::setPermissions(open.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                   QFile::ExeOwner | QFile::ExeOther |
                                                   QFile::ExeGroup));
    const QString path = QDir(open.path()).filePath(TStationWindows::SocketName);
    TStationWindows windows(QDBusConnection::systemBus(), QString());
    QString error;
    QVERIFY2(windows.Listen(path, &error), qPrintable(error));
    windows.Push({4, true, 0, QString(), QString()});

    // The desktop belongs to someone else: this process's window is refused.
    Fake.user = ::getuid() + 1;
    WindowClient mine(path);
    QTRY_COMPARE(mine.socket.state(), QLocalSocket::UnconnectedState);
    QVERIFY(!mine.view);
    QCOMPARE(windows.Count(), 0);
    Fake.user = ::getuid();
    WindowClient again(path);
    QTRY_VERIFY(again.view);
    QCOMPARE(windows.Count(), 1);

    if (::getuid() != 0) {
        QDBusConnection::disconnectFromBus(QStringLiteral("fake-logind"));
        QSKIP("a window of another user needs root to make");
    }
    // A real process of another user, nobody's, while the desktop is root's: refused; once the
    // desktop is nobody's, kept.
    const uid_t nobody = ::getpwnam("nobody")->pw_uid;
    pid_t child = 0;
    ConnectAs(nobody, path, &child);
    QCOMPARE(Finished(child), 1);
    QCOMPARE(windows.Count(), 1);
    Fake.user = nobody;
    ConnectAs(nobody, path, &child);
    QCOMPARE(Finished(child), 0);
    QDBusConnection::disconnectFromBus(QStringLiteral("fake-logind"));
}

void TestAgent::lockerConfig_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<bool>("x11");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("xauthority");
    QTest::newRow("default") << QByteArray("[Agent]\r\nStation=3\r\n") << false << ""
                             << "";
    QTest::newRow("login1") << QByteArray("[Agent]\r\nLocker=login1\r\n") << false << ""
                            << "";
    QTest::newRow("x11 on :0") << QByteArray("[Agent]\r\nLocker=x11\r\n") << true << ":0"
                               << "";
    QTest::newRow("x11 with a cookie")
        << QByteArray("[agent]\r\n Locker = X11 \r\nDisplay=:7\r\nXAuthority=/var/run/lightdm/"
                      "root/:7\r\n")
        << true << ":7"
        << "/var/run/lightdm/root/:7";
    QTest::newRow("unknown") << QByteArray("[Agent]\r\nLocker=xlock\r\n") << false << ""
                             << "";
}

void TestAgent::lockerConfig()
{
    QFETCH(QByteArray, ini);
    QFETCH(bool, x11);
    QFETCH(QString, display);
    QFETCH(QString, xauthority);
    IniFile config;
    config.setText(ini);
    const QString path = QStringLiteral("/var/lib/velmorin-agent/agent.ini");
    QString error;
    const std::unique_ptr<TLocker> locker = CreateLocker(config, path, 3, &error);
    if (ini.contains("xlock")) {
        QVERIFY(!locker);
        QVERIFY2(error.contains(path) && error.contains(QStringLiteral("Locker=xlock")),
                 qPrintable(error));
        return;
    }
    QVERIFY2(locker, qPrintable(error));
    const auto *x11Locker = qobject_cast<const TX11Locker *>(locker.get());
    QCOMPARE(x11Locker != nullptr, x11);
    QCOMPARE(qobject_cast<const TLogin1Locker *>(locker.get()) != nullptr, !x11);
    if (x11Locker) {
        QCOMPARE(x11Locker->Options().display, display);
        QCOMPARE(x11Locker->Options().xauthority, xauthority);
    }
}

QString TestAgent::Display()
{
    if (FDisplay.isEmpty()) {
        FXvfb.start(QStringLiteral("Xvfb"),
                    {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                     QStringLiteral("0"), QStringLiteral("640x480x24"), QStringLiteral("-nolisten"),
                     QStringLiteral("tcp"), QStringLiteral("-noreset")});
        if (!FXvfb.waitForStarted())
            qFatal("Xvfb is needed (scripts/install-deps)");
        QDeadlineTimer deadline(10000);
        while (!FXvfb.canReadLine() && !deadline.hasExpired())
            FXvfb.waitForReadyRead(100);
        FDisplay = QStringLiteral(":") + QString::fromLatin1(FXvfb.readLine()).trimmed();
        FProbe = std::make_unique<XProbe>(FDisplay.toStdString());
        if (!FProbe->Open())
            qFatal("cannot open the test's display");
    }
    return FDisplay;
}

TX11Locker::TOptions TestAgent::X11Options(int settleMs)
{
    TX11Locker::TOptions options;
    options.program = QStringLiteral(VELMORIN_LOCK);
    options.display = Display();
    options.settleMs = settleMs;
    // The lock never runs as root: a test run by root gives it a user of the system's.
    options.user =
        QString::fromLocal8Bit(::getuid() == 0 ? "nobody" : ::getpwuid(::getuid())->pw_name);
    return options;
}

QString TestAgent::OnDisplay(const QString &program, const QStringList &arguments)
{
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), Display());
    run.setProcessEnvironment(environment);
    run.start(program, arguments);
    run.waitForFinished();
    return QString::fromLatin1(run.readAllStandardOutput()).trimmed();
}

QString TestAgent::Grabs()
{
    return QString::fromStdString(FProbe->Grabs());
}

bool TestAgent::LockHolds(const QString &window)
{
    const unsigned long id = window.toULong();
    const std::string screen = FProbe->Geometry(0);
    return FProbe->Viewable(id) && FProbe->Top() == id && FProbe->Geometry(id) == screen &&
           FProbe->Grabs() == "keyboard pointer";
}

QString TestAgent::LockedWindow(TX11Locker &locker, QSignalSpy &done)
{
    locker.Apply(true);
    if (!QTest::qWaitFor([&] { return done.size() == 1; }, 10000) || !done.at(0).at(0).toBool())
        return {};
    return OnDisplay(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--name"),
                                                 QStringLiteral("^PC 03$")});
}

void TestAgent::x11Locker()
{
    TX11Locker locker(3, X11Options(), QDBusConnection::systemBus());
    QSignalSpy done(&locker, &TLocker::Done);
    locker.Apply(true);
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, 10000);
    QCOMPARE(done.at(0).at(0).toBool(), true);
    QCOMPARE(Grabs(), QStringLiteral("keyboard pointer"));
    // The lock runs as the desktop's user, with nothing of the agent's environment.
    const qint64 first = locker.HelperPid();
    QFile status(QStringLiteral("/proc/%1/status").arg(first));
    QVERIFY(status.open(QIODevice::ReadOnly));
    const uid_t user = ::getpwnam(qPrintable(X11Options().user))->pw_uid;
    QVERIFY(status.readAll().contains(QStringLiteral("\nUid:\t%1\t%1\t%1\t").arg(user).toLatin1()));
    QFile environ(QStringLiteral("/proc/%1/environ").arg(first));
    if (environ.open(QIODevice::ReadOnly))
        QVERIFY(!environ.readAll().contains("DBUS_SYSTEM_BUS_ADDRESS"));
    // A repeated lock is answered at once by the window already there.
    locker.Apply(true);
    QTRY_COMPARE(done.size(), 2);
    QCOMPARE(done.at(1).at(0).toBool(), true);
    QCOMPARE(locker.HelperPid(), first);

    // Killed behind the agent's back: the counter hears it open, then locked by a new window.
    ::kill(pid_t(first), SIGKILL);
    QTRY_COMPARE(done.size(), 3);
    QCOMPARE(done.at(2).at(0).toBool(), false);
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 4, 10000);
    QCOMPARE(done.at(3).at(0).toBool(), true);
    QVERIFY(locker.HelperPid() != first);
    QCOMPARE(Grabs(), QStringLiteral("keyboard pointer"));

    // Unlocked only once the window has gone.
    locker.Apply(false);
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 5, 5000);
    QCOMPARE(done.at(4).at(0).toBool(), false);
    QCOMPARE(locker.HelperPid(), 0);
    QCOMPARE(Grabs(), QString());

    // Locked again while the window is still going away: no unlock is reported between.
    locker.Apply(true);
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 6, 10000);
    locker.Apply(false);
    locker.Apply(true);
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 7, 10000);
    QTest::qWait(300);
    QCOMPARE(done.size(), 7);
    QCOMPARE(done.at(6).at(0).toBool(), true);
    QCOMPARE(Grabs(), QStringLiteral("keyboard pointer"));
}

void TestAgent::x11LockerWaitsForTheGrab()
{
    // Another client holds the keyboard and the pointer: here, a lock window of its own.
    QProcess holder;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), Display());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    holder.setProcessEnvironment(environment);
    holder.start(QStringLiteral(VELMORIN_LOCK), {QStringLiteral("--station"), QStringLiteral("9")});
    QTRY_VERIFY_WITH_TIMEOUT(holder.canReadLine(), 10000);
    QCOMPARE(holder.readLine(), QByteArray("locked\n"));

    TX11Locker locker(3, X11Options(1000), QDBusConnection::systemBus());
    QSignalSpy done(&locker, &TLocker::Done);
    locker.Apply(true);
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, 5000);
    QCOMPARE(done.at(0).at(0).toBool(), false);
    // The grab is let go: the window takes it and says so.
    holder.terminate();
    QVERIFY(holder.waitForFinished());
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 2, 5000);
    QCOMPARE(done.at(1).at(0).toBool(), true);
    QCOMPARE(Grabs(), QStringLiteral("keyboard pointer"));
}

void TestAgent::x11LockerWithoutHelper_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("display");
    QTest::newRow("no program") << FFolder.filePath(QStringLiteral("velmorin-lock")) << QString();
    QTest::newRow("no X server") << QStringLiteral(VELMORIN_LOCK) << QStringLiteral(":99999");
}

void TestAgent::x11LockerWithoutHelper()
{
    QFETCH(QString, program);
    QFETCH(QString, display);
    TX11Locker::TOptions options = X11Options(3000);
    options.program = program;
    if (!display.isEmpty())
        options.display = display;
    TX11Locker locker(3, options, QDBusConnection::systemBus());
    QSignalSpy done(&locker, &TLocker::Done);
    locker.Apply(true);
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, 5000);
    QCOMPARE(done.at(0).at(0).toBool(), false);
    // Tried again and again, but told only once.
    QTest::qWait(1000);
    QCOMPARE(done.size(), 1);
    locker.Apply(false);
    QTRY_COMPARE(done.size(), 2);
    QCOMPARE(done.at(1).at(0).toBool(), false);
}

void TestAgent::x11LockPutsItselfBack_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("unmapped") << "xdotool" << QStringList{"windowunmap", "WINDOW"};
    QTest::newRow("minimised") << "xdotool" << QStringList{"windowminimize", "WINDOW"};
    QTest::newRow("iconified") << E2E_WM << QStringList{"iconify", "WINDOW"};
    QTest::newRow("covered") << E2E_WM << QStringList{"cover"};
    // A monitor unplugged, and plugged in again.
    QTest::newRow("screen smaller") << E2E_WM << QStringList{"resize", "400", "300"};
    QTest::newRow("screen larger") << E2E_WM << QStringList{"resize", "640", "480"};
}

void TestAgent::x11LockPutsItselfBack()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    TX11Locker locker(3, X11Options(), QDBusConnection::systemBus());
    QSignalSpy done(&locker, &TLocker::Done);
    const QString window = LockedWindow(locker, done);
    QVERIFY(!window.isEmpty());
    arguments.replaceInStrings(QStringLiteral("WINDOW"), window);
    // Programs that stay (the covering window) run until the test ends.
    QProcess attack;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), Display());
    attack.setProcessEnvironment(environment);
    attack.start(program, arguments);
    // The covering window stays and says when it is up; the others are done when they end.
    if (arguments.first() == u"cover")
        QTRY_VERIFY_WITH_TIMEOUT(attack.canReadLine(), 10000);
    else
        QVERIFY(attack.waitForFinished(10000) && attack.exitCode() == 0);
    // Counted from the attack's end: the lock is back within half a second.
    QTRY_VERIFY_WITH_TIMEOUT(LockHolds(window), 500);
    // Nothing was ever told but locked.
    QTest::qWait(300);
    QCOMPARE(done.size(), 1);
    attack.kill();
    attack.waitForFinished();
}

void TestAgent::x11LockOutGrabbed()
{
    TX11Locker locker(3, X11Options(), QDBusConnection::systemBus());
    QSignalSpy done(&locker, &TLocker::Done);
    const QString window = LockedWindow(locker, done);
    QVERIFY(!window.isEmpty());
    // A program of the session unmaps the lock and takes both grabs before it can take them back.
    QProcess thief;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), Display());
    thief.setProcessEnvironment(environment);
    thief.start(QStringLiteral(E2E_WM), {QStringLiteral("steal"), window});
    QTRY_VERIFY(thief.canReadLine());
    QCOMPARE(thief.readLine().trimmed(), QByteArray("keyboard pointer"));
    // The lock is back on top at once, but while the thief holds the grabs the agent says open.
    QTRY_VERIFY_WITH_TIMEOUT(FProbe->Top() == window.toULong(), 500);
    QTRY_COMPARE(done.size(), 2);
    QCOMPARE(done.at(1).at(0).toBool(), false);
    QTest::qWait(1000);
    QCOMPARE(done.size(), 2);
    // Let go: the lock takes the grabs and says so.
    thief.kill();
    thief.waitForFinished();
    QTRY_VERIFY_WITH_TIMEOUT(LockHolds(window), 500);
    QTRY_COMPARE(done.size(), 3);
    QCOMPARE(done.at(2).at(0).toBool(), true);
}

void TestAgent::x11LockFallenSilent()
{
    TX11Locker locker(3, X11Options(), QDBusConnection::systemBus());
    QSignalSpy done(&locker, &TLocker::Done);
    QVERIFY(!LockedWindow(locker, done).isEmpty());
    // A lock that stops (here: stopped) can no longer put itself back: it counts as open, and a
    // new one takes its place.
    const qint64 stopped = locker.HelperPid();
    ::kill(pid_t(stopped), SIGSTOP);
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 2, 2 * TX11Locker::SilentMs);
    QCOMPARE(done.at(1).at(0).toBool(), false);
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 3, 10000);
    QCOMPARE(done.at(2).at(0).toBool(), true);
    QVERIFY(locker.HelperPid() != stopped);
    QCOMPARE(Grabs(), QStringLiteral("keyboard pointer"));
}

QTEST_GUILESS_MAIN(TestAgent)
#include "tst_agent.moc"
