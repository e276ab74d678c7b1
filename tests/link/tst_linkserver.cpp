// The counter's and the station's ends of the link against each other over TLS on 127.0.0.1.
#include "link/linkclient.h"
#include "link/linkidentity.h"
#include "link/linkserver.h"
#include "link/pairingcrypto.h"
#include "link/pairings.h"

#include <QFileInfo>
#include <QNetworkProxy>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using LinkMessage::Kind;
using LinkMessage::TMessage;

namespace {

const QString Boot1 = QStringLiteral("0f1e2d3c");
const QString Boot2 = QStringLiteral("a1b2c3d4");
const QString AccountA = QStringLiteral("2612140042");
constexpr int Station = 3;
const QFile::Permissions UserOnly =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;

// A raw TLS client that says whatever a test wants, as any program on the network could.
struct RawClient
{
    QSslSocket socket;

    RawClient(const TLinkIdentity *identity, quint16 port)
    {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setProtocol(QSsl::TlsV1_3OrLater);
        configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
        if (identity) {
            configuration.setLocalCertificate(identity->certificate);
            configuration.setPrivateKey(identity->key);
        }
        socket.setSslConfiguration(configuration);
        socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
    }

    // Sends once the connection is encrypted; the counter is in this thread, so no waiting here.
    void Send(const QByteArray &bytes)
    {
        QObject::connect(&socket, &QSslSocket::encrypted, &socket,
                         [this, bytes] { socket.write(bytes); });
    }
};

// A paired station links this soon after a burst or during a flood.
constexpr int LinkWithinMs = 2000;

// The first TLS record a real client sends (its ClientHello), caught on a plain TCP server.
QByteArray ClientHello()
{
    QTcpServer catcher;
    if (!catcher.listen(QHostAddress::LocalHost))
        return {};
    QSslSocket client;
    client.connectToHostEncrypted(QStringLiteral("127.0.0.1"), catcher.serverPort());
    if (!catcher.waitForNewConnection(5000))
        return {};
    QTcpSocket *server = catcher.nextPendingConnection();
    QByteArray record;
    QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents();
        server->waitForReadyRead(50);
        record += server->readAll();
        if (record.size() >= 5 && record.size() >= 5 + (quint8(record[3]) << 8 | quint8(record[4])))
            return record.left(5 + (quint8(record[3]) << 8 | quint8(record[4])));
    }
    return {};
}

QByteArray Line(const TMessage &message)
{
    return LinkMessage::Build(message);
}

TMessage Hello(int station)
{
    TMessage hello;
    hello.kind = Kind::Hello;
    hello.station = station;
    hello.seq = 1;
    hello.boot = Boot1;
    return hello;
}

} // namespace

class TestLinkServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void identityKept();
    void pairings();
    void pairing_data();
    void pairing();
    void manInTheMiddle();
    void sessionOverTheLink();
    void refused_data();
    void refused();
    void wrongCounterRefused();
    void counterRestartedAndLinkCut();
    void stationRebooted();
    void portHoldsUnderLoad_data();
    void portHoldsUnderLoad();

private:
    std::unique_ptr<TLinkServer> Server(quint16 port = 0);
    std::unique_ptr<TLinkClient> Client(TStationSide &side, quint16 port,
                                        const QSslCertificate &counter);

    QTemporaryDir FFolder;
    TLinkIdentity FCounter;
    TLinkIdentity FStation;
    TLinkIdentity FStranger;
    TLinkIdentity FMiddle;
};

void TestLinkServer::initTestCase()
{
    QVERIFY(FFolder.isValid());
    for (const auto &[name, identity] :
         {std::pair{"counter", &FCounter}, std::pair{"station", &FStation},
          std::pair{"stranger", &FStranger}, std::pair{"middle", &FMiddle}}) {
        const QString folder = FFolder.filePath(QLatin1String(name));
        QVERIFY(QDir().mkpath(folder));
        QString error;
        const auto made = LinkIdentity::LoadOrCreate(folder, QLatin1String(name), &error);
        QVERIFY2(made, qPrintable(error));
        *identity = *made;
    }
}

void TestLinkServer::identityKept()
{
    const QString folder = FFolder.filePath(QStringLiteral("station"));
    const QFileInfo key(QDir(folder).filePath(LinkIdentity::KeyFile));
    QCOMPARE(key.permissions(), UserOnly);
    QString error;
    const auto again = LinkIdentity::LoadOrCreate(folder, QStringLiteral("x"), &error);
    QVERIFY(again);
    QCOMPARE(again->certificate, FStation.certificate);
    QCOMPARE(LinkIdentity::Fingerprint(FStation.certificate).size(), 32 * 3 - 1);

    // A damaged key is reported and no new identity is made over it.
    QFile damaged(key.filePath());
    QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n");
    damaged.close();
    QVERIFY(!LinkIdentity::LoadOrCreate(folder, QStringLiteral("x"), &error));
    QVERIFY(error.contains(key.filePath()));
    QVERIFY(WriteFileAtomically(key.filePath(), FStation.key.toPem(), FileAccess::OwnerOnly));

    // Made in this process: no `openssl` command on the path is needed.
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", "/nonexistent");
    const QString fresh = FFolder.filePath(QStringLiteral("fresh"));
    QVERIFY(QDir().mkpath(fresh));
    const auto made = LinkIdentity::LoadOrCreate(fresh, QStringLiteral("velmorin-station"), &error);
    qputenv("PATH", path);
    QVERIFY2(made, qPrintable(error));
    QCOMPARE(made->certificate.subjectInfo(QSslCertificate::CommonName),
             QStringList{QStringLiteral("velmorin-station")});
    QVERIFY(made->certificate.isSelfSigned());
    QCOMPARE(made->key.algorithm(), QSsl::Ec);
    QCOMPARE(made->key.length(), 256);
    QVERIFY(made->certificate.expiryDate() > QDateTime::currentDateTime().addYears(50));
    QCOMPARE(QFileInfo(QDir(fresh).filePath(LinkIdentity::KeyFile)).permissions(), UserOnly);
}

void TestLinkServer::pairings()
{
    const QString path = FFolder.filePath(QStringLiteral("stations.pem"));
    QString error;
    QVERIFY(Pairings::Load(path, &error).empty());
    QVERIFY(error.isEmpty());
    const Pairings::TMap stations{{3, FStation.certificate}, {64, FStranger.certificate}};
    QVERIFY(Pairings::Save(path, stations));
    QCOMPARE(QFileInfo(path).permissions(), UserOnly);
    QCOMPARE(Pairings::Load(path, &error), stations);

    QVERIFY(
        WriteFileAtomically(path, "PC 65\n" + FStation.certificate.toPem(), FileAccess::OwnerOnly));
    QVERIFY(Pairings::Load(path, &error).empty());
    QVERIFY(error.contains(path));
}

std::unique_ptr<TLinkServer> TestLinkServer::Server(quint16 port)
{
    auto server = std::make_unique<TLinkServer>(FCounter, 8);
    QString error;
    if (!server->Listen(QHostAddress::LocalHost, port, &error))
        qWarning() << error;
    return server;
}

std::unique_ptr<TLinkClient> TestLinkServer::Client(TStationSide &side, quint16 port,
                                                    const QSslCertificate &counter)
{
    auto client =
        std::make_unique<TLinkClient>(FStation, counter, QStringLiteral("127.0.0.1"), port, side);
    client->SetBackOff(50, 400);
    return client;
}

void TestLinkServer::pairing_data()
{
    QTest::addColumn<QString>("attempt");
    QTest::newRow("the code shown") << QStringLiteral("right");
    QTest::newRow("a wrong code ends the pairing") << QStringLiteral("wrong");
    QTest::newRow("no pairing open") << QStringLiteral("none");
    QTest::newRow("the pairing expired") << QStringLiteral("expired");
    QTest::newRow("a request closed at once, then the code") << QStringLiteral("closed");
}

void TestLinkServer::pairing()
{
    QFETCH(QString, attempt);
    auto server = Server();
    // Other stations are paired already, this PC among them under another number; nothing but a
    // finished pairing touches them.
    const Pairings::TMap before{{5, FStranger.certificate}, {6, FStation.certificate}};
    server->SetPairings(before);
    QSignalSpy refused(server.get(), &TLinkServer::PairingRefused);
    QSignalSpy paired(server.get(), &TLinkServer::Paired);
    TPairingSession *session = nullptr;
    if (attempt != QStringLiteral("none")) {
        session = server->OpenPairing(
            Station, attempt == QStringLiteral("expired") ? 300 : TPairingSession::ValidMs);
        QCOMPARE(session->Status(), TPairingSession::State::Preparing);
        QVERIFY(PairingCrypto::ReadCode(session->Code()) == session->Code());
    }
    if (attempt == QStringLiteral("expired"))
        QTRY_COMPARE_WITH_TIMEOUT(session->Status(), TPairingSession::State::Expired, 10000);
    else if (session)
        QTRY_VERIFY_WITH_TIMEOUT(session->Accepting(), 10000);
    if (attempt == QStringLiteral("closed")) {
        // Gone before the desk answers: the pairing stays open for the real station.
        RawClient raw(&FStation, server->Port());
        TMessage pair;
        pair.kind = Kind::Pair;
        pair.seq = 1;
        QObject::connect(&raw.socket, &QSslSocket::encrypted, &raw.socket, [&raw, pair] {
            raw.socket.write(Line(pair));
            raw.socket.flush();
            raw.socket.abort();
        });
        QTRY_COMPARE(raw.socket.state(), QAbstractSocket::UnconnectedState);
        QTRY_COMPARE(server->Strangers(), 0);
        QVERIFY(session->Accepting());
    }
    const QString code =
        session && attempt != QStringLiteral("wrong") ? session->Code() : PairingCrypto::NewCode();
    const auto tryCode = [&](const QString &typed) {
        TPairingClient client(FStation);
        QSignalSpy finished(&client, &TPairingClient::Finished);
        client.Pair(QStringLiteral("127.0.0.1"), server->Port(), typed);
        [&] { QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 20000); }();
        return finished.isEmpty() ? QVariantList() : finished.at(0);
    };
    const QVariantList result = tryCode(code);
    QVERIFY(!result.isEmpty());

    if (attempt == QStringLiteral("right") || attempt == QStringLiteral("closed")) {
        QVERIFY2(result.at(0).toBool(), qPrintable(result.at(3).toString()));
        QCOMPARE(result.at(1).value<QSslCertificate>(), FCounter.certificate);
        QCOMPARE(result.at(2).toInt(), Station);
        QCOMPARE(session->Status(), TPairingSession::State::Paired);
        QCOMPARE(paired.size(), 1);
        // One number per PC: its old one is gone.
        QCOMPARE(server->Stations(),
                 (Pairings::TMap{{5, FStranger.certificate}, {Station, FStation.certificate}}));
        // Paired, the station links as itself.
        TStationSide side(Station, {}, Boot1);
        auto client = Client(side, server->Port(), result.at(1).value<QSslCertificate>());
        client->Start();
        QTRY_COMPARE(server->LinkMark(Station), TStationLinkState::Mark::Connected);
        return;
    }
    QVERIFY(!result.at(0).toBool());
    QVERIFY(result.at(1).value<QSslCertificate>().isNull());
    QCOMPARE(paired.size(), 0);
    QCOMPARE(server->Stations(), before);
    if (attempt == QStringLiteral("wrong")) {
        QCOMPARE(session->Status(), TPairingSession::State::WrongCode);
        QCOMPARE(refused.size(), 0);
        // One attempt: the code shown is no good after a wrong one.
        QVERIFY(!tryCode(session->Code()).at(0).toBool());
        QCOMPARE(server->Stations(), before);
    }
    QCOMPARE(refused.size(), 1);
}

// A machine in between at pairing time: terminates the station's TLS with one certificate of
// its own and opens its own TLS to the desk with another, and relays every byte both ways.
class TMiddle : public QObject
{
public:
    TMiddle(const TLinkIdentity &towardsStation, const TLinkIdentity &towardsDesk, quint16 desk)
        : FTowardsDesk(towardsDesk), FDesk(desk)
    {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setProtocol(QSsl::TlsV1_3OrLater);
        configuration.setLocalCertificate(towardsStation.certificate);
        configuration.setPrivateKey(towardsStation.key);
        configuration.setPeerVerifyMode(QSslSocket::QueryPeer);
        FServer.setSslConfiguration(configuration);
        FServer.listen(QHostAddress::LocalHost);
        connect(&FServer, &QSslServer::pendingConnectionAvailable, this, [this] {
            if (auto *station = qobject_cast<QSslSocket *>(FServer.nextPendingConnection()))
                Relay(station);
        });
    }
    quint16 Port() const { return FServer.serverPort(); }
    QByteArray fromStation;
    QByteArray fromDesk;

private:
    void Relay(QSslSocket *station)
    {
        auto *desk = new QSslSocket(station);
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setProtocol(QSsl::TlsV1_3OrLater);
        configuration.setLocalCertificate(FTowardsDesk.certificate);
        configuration.setPrivateKey(FTowardsDesk.key);
        configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
        desk->setSslConfiguration(configuration);
        const auto pass = [this, station, desk] {
            if (!desk->isEncrypted())
                return;
            const QByteArray up = station->readAll();
            fromStation += up;
            desk->write(up);
            const QByteArray down = desk->readAll();
            fromDesk += down;
            station->write(down);
        };
        connect(station, &QSslSocket::readyRead, this, pass);
        connect(desk, &QSslSocket::readyRead, this, pass);
        connect(desk, &QSslSocket::encrypted, this, pass);
        connect(desk, &QSslSocket::disconnected, station,
                [station] { station->disconnectFromHost(); });
        connect(station, &QSslSocket::disconnected, desk, [desk] { desk->disconnectFromHost(); });
        desk->connectToHostEncrypted(QStringLiteral("127.0.0.1"), FDesk);
    }

    QSslServer FServer;
    TLinkIdentity FTowardsDesk;
    quint16 FDesk;
};

void TestLinkServer::manInTheMiddle()
{
    auto server = Server();
    TPairingSession *session = server->OpenPairing(Station);
    QTRY_VERIFY(session->Accepting());
    TMiddle middle(FStranger, FMiddle, server->Port());

    // The right code typed at the station, which has connected to the middle.
    TPairingClient client(FStation);
    QSignalSpy finished(&client, &TPairingClient::Finished);
    client.Pair(QStringLiteral("127.0.0.1"), middle.Port(), session->Code());
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 20000);
    // The whole exchange went through the middle: the desk's salt and the station's proof.
    QVERIFY(middle.fromDesk.contains("\"challenge\""));
    QVERIFY(middle.fromStation.contains("\"proof\""));
    QVERIFY(!middle.fromDesk.contains("\"paired\""));
    QVERIFY(!finished.at(0).at(0).toBool());
    QVERIFY(finished.at(0).at(1).value<QSslCertificate>().isNull());
    QCOMPARE(session->Status(), TPairingSession::State::WrongCode);
    QVERIFY(server->Stations().empty());
}

void TestLinkServer::sessionOverTheLink()
{
    auto server = Server();
    server->SetPairings({{Station, FStation.certificate}});
    QCOMPARE(server->LinkMark(Station), TStationLinkState::Mark::NotConnected);
    QCOMPARE(server->LinkMark(1), TStationLinkState::Mark::NotPaired);
    TStationSide side(Station, {}, Boot1);
    auto client = Client(side, server->Port(), FCounter.certificate);
    QSignalSpy acts(client.get(), &TLinkClient::Act);
    connect(client.get(), &TLinkClient::Act, client.get(), [&](TStationSide::Action action) {
        if (action != TStationSide::Action::Show)
            client->Report(action == TStationSide::Action::Lock);
    });
    client->Start();
    QTRY_COMPARE(server->LinkMark(Station), TStationLinkState::Mark::Connected);

    server->StartSession(Station, AccountA);
    QTRY_COMPARE(acts.size(), 1);
    QCOMPARE(acts.at(0).at(0).value<TStationSide::Action>(), TStationSide::Action::Unlock);
    QTRY_VERIFY(!server->Station(Station).StationLocked());

    server->Price(Station, QStringLiteral("5,00 Kč"), 120);
    server->Text(Station, QStringLiteral("Dobrý den"));
    QTRY_COMPARE(side.Text(), QStringLiteral("Dobrý den"));
    QCOMPARE(side.Amount(), QStringLiteral("5,00 Kč"));

    server->EndSession(Station);
    QTRY_COMPARE(acts.size(), 4);
    QCOMPARE(acts.at(3).at(0).value<TStationSide::Action>(), TStationSide::Action::Lock);
    QTRY_VERIFY(server->Station(Station).StationLocked());
}

void TestLinkServer::refused_data()
{
    QTest::addColumn<QString>("who");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("no certificate") << QStringLiteral("none") << Line(Hello(Station));
    QTest::newRow("silent after the handshake") << QStringLiteral("station") << QByteArray();
    QTest::newRow("certificate not paired") << QStringLiteral("stranger") << Line(Hello(Station));
    QTest::newRow("another station's number") << QStringLiteral("station") << Line(Hello(4));
    QTest::newRow("garbage") << QStringLiteral("station") << QByteArray("\x16\x03\x01garbage\n");
    QTest::newRow("counter's message") << QStringLiteral("station") << [] {
        TMessage lock;
        lock.kind = Kind::Lock;
        lock.station = Station;
        lock.seq = 1;
        return Line(lock);
    }();
    QTest::newRow("heartbeat before hello") << QStringLiteral("station") << [] {
        TMessage beat = Hello(Station);
        beat.kind = Kind::Heartbeat;
        return Line(beat);
    }();
    QTest::newRow("over 4 KiB without end")
        << QStringLiteral("station") << QByteArray(LinkMessage::MaxLine + 1, '{');
    QTest::newRow("over 4 KiB after hello")
        << QStringLiteral("station")
        << Line(Hello(Station)) + QByteArray(1 << 20, ' ') + Line(Hello(Station));
}

void TestLinkServer::refused()
{
    QFETCH(QString, who);
    QFETCH(QByteArray, bytes);
    auto server = Server();
    server->SetPairings({{Station, FStation.certificate}});
    const TLinkIdentity *identity = who == QStringLiteral("none")       ? nullptr
                                    : who == QStringLiteral("stranger") ? &FStranger
                                                                        : &FStation;
    RawClient raw(identity, server->Port());
    raw.Send(bytes);
    QTRY_COMPARE_WITH_TIMEOUT(raw.socket.state(), QAbstractSocket::UnconnectedState, 5000);
    QVERIFY(server->LinkMark(Station) != TStationLinkState::Mark::Connected);

    // The counter goes on serving the real station.
    TStationSide side(Station, {}, Boot1);
    auto client = Client(side, server->Port(), FCounter.certificate);
    client->Start();
    QTRY_COMPARE(server->LinkMark(Station), TStationLinkState::Mark::Connected);
}

void TestLinkServer::wrongCounterRefused()
{
    // The station pins another counter: it never says hello to this one.
    auto server = Server();
    server->SetPairings({{Station, FStation.certificate}});
    TStationSide side(Station, {}, Boot1);
    auto client = Client(side, server->Port(), FStranger.certificate);
    client->Start();
    QTest::qWait(1000);
    QVERIFY(!client->Connected());
    QCOMPARE(server->LinkMark(Station), TStationLinkState::Mark::NotConnected);
}

void TestLinkServer::counterRestartedAndLinkCut()
{
    auto server = Server();
    const quint16 port = server->Port();
    server->SetPairings({{Station, FStation.certificate}});
    TStationSide side(Station, {}, Boot1);
    auto client = Client(side, port, FCounter.certificate);
    QSignalSpy acts(client.get(), &TLinkClient::Act);
    client->Start();
    QTRY_COMPARE(server->LinkMark(Station), TStationLinkState::Mark::Connected);
    server->StartSession(Station, AccountA);
    QTRY_COMPARE(acts.size(), 1);

    // The counter goes away and comes back with the account restored: the station runs on,
    // connects again by itself and is not touched.
    server.reset();
    QTRY_VERIFY(!client->Connected());
    QTest::qWait(300);
    server = Server(port);
    server->SetPairings({{Station, FStation.certificate}});
    server->Restored(Station, AccountA);
    QSignalSpy lost(server.get(), &TLinkServer::LinkLost);
    QSignalSpy regained(server.get(), &TLinkServer::LinkRegained);
    QTRY_COMPARE(server->LinkMark(Station), TStationLinkState::Mark::Connected);
    QTest::qWait(200);
    QCOMPARE(acts.size(), 1);
    QVERIFY(!side.WantLocked());

    // The link is cut; the session ends meanwhile; the station is locked when it is back.
    client->Cut();
    QTRY_COMPARE(lost.size(), 1);
    server->EndSession(Station);
    QTRY_COMPARE(regained.size(), 2);
    QTRY_COMPARE(acts.size(), 2);
    QCOMPARE(acts.at(1).at(0).value<TStationSide::Action>(), TStationSide::Action::Lock);
}

void TestLinkServer::stationRebooted()
{
    auto server = Server();
    server->SetPairings({{Station, FStation.certificate}});
    QSignalSpy question(server.get(), &TLinkServer::RebootQuestion);
    TStationSide side(Station, {}, Boot1);
    {
        auto client = Client(side, server->Port(), FCounter.certificate);
        client->Start();
        QTRY_COMPARE(server->LinkMark(Station), TStationLinkState::Mark::Connected);
        server->StartSession(Station, AccountA);
        QTRY_VERIFY(!side.WantLocked());
    }
    TStationSide rebooted(Station, side.Saved(), Boot2);
    auto client = Client(rebooted, server->Port(), FCounter.certificate);
    QSignalSpy acts(client.get(), &TLinkClient::Act);
    client->Start();
    QTRY_COMPARE(question.size(), 1);
    QCOMPARE(question.at(0).at(0).toInt(), Station);
    QCOMPARE(question.at(0).at(1).toString(), AccountA);
    QVERIFY(rebooted.WantLocked());
    server->Continue(Station, AccountA, true);
    QTRY_COMPARE(acts.size(), 1);
    QCOMPARE(acts.at(0).at(0).value<TStationSide::Action>(), TStationSide::Action::Unlock);
}

void TestLinkServer::portHoldsUnderLoad_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("from");
    QTest::addColumn<bool>("stall");
    // Closed from the station's own address: each must be freed, or the port would fill for good.
    QTest::newRow("16 closed mid-handshake") << 16 << QStringLiteral("127.0.0.1") << false;
    QTest::newRow("2000 closed mid-handshake") << 2000 << QStringLiteral("127.0.0.1") << false;
    // Held open by another host while the station links.
    QTest::newRow("16 stalled mid-handshake") << 16 << QStringLiteral("127.0.0.2") << true;
    QTest::newRow("2000 stalled mid-handshake") << 2000 << QStringLiteral("127.0.0.2") << true;
}

void TestLinkServer::portHoldsUnderLoad()
{
    QFETCH(int, count);
    QFETCH(QString, from);
    QFETCH(bool, stall);
    const QByteArray hello = ClientHello();
    QVERIFY(!hello.isEmpty());
    auto server = std::make_unique<TLinkServer>(FCounter, 8);
    QString error;
    QVERIFY2(server->Listen(QHostAddress::Any, 0, &error), qPrintable(error));
    server->SetPairings({{Station, FStation.certificate}});

    // Each sends a real ClientHello; a closing one goes as soon as the desk's answer starts.
    std::vector<std::unique_ptr<QTcpSocket>> flood;
    int answered = 0;
    for (int i = 0; i < count; ++i) {
        auto socket = std::make_unique<QTcpSocket>();
        QTcpSocket *raw = socket.get();
        // Straight to the port: a proxy lookup would only slow the flood down.
        raw->setProxy(QNetworkProxy::NoProxy);
        QVERIFY(raw->bind(QHostAddress(from)));
        connect(raw, &QTcpSocket::connected, raw, [raw, hello] { raw->write(hello); });
        connect(raw, &QTcpSocket::readyRead, raw, [raw, stall, &answered] {
            raw->readAll();
            ++answered;
            if (!stall)
                raw->abort();
        });
        raw->connectToHost(QHostAddress::LocalHost, server->Port());
        flood.push_back(std::move(socket));
    }
    const auto allClosed = [&flood] {
        return std::all_of(flood.begin(), flood.end(), [](const auto &socket) {
            return socket->state() == QAbstractSocket::UnconnectedState;
        });
    };
    if (!stall) {
        QTRY_VERIFY_WITH_TIMEOUT(allClosed(), 30000);
        QVERIFY(answered > 0);
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(answered > 0, 5000);
    }

    TStationSide side(Station, {}, Boot1);
    auto client = Client(side, server->Port(), FCounter.certificate);
    client->Start();
    QTRY_VERIFY_WITH_TIMEOUT(client->Connected(), LinkWithinMs);
    QCOMPARE(server->LinkMark(Station), TStationLinkState::Mark::Connected);
    // The stalled ones are let go by the desk itself.
    QTRY_VERIFY_WITH_TIMEOUT(allClosed(), TLinkListener::HandshakeLimitMs + 1000);
    QTRY_COMPARE(server->Strangers(), 0);
}

QTEST_GUILESS_MAIN(TestLinkServer)
#include "tst_linkserver.moc"
