// The counter's and the station's ends of the link against each other over TLS on 127.0.0.1.
#include "link/linkclient.h"
#include "link/linkidentity.h"
#include "link/linkserver.h"
#include "link/pairings.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QSslSocket>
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
    void sessionOverTheLink();
    void refused_data();
    void refused();
    void wrongCounterRefused();
    void counterRestartedAndLinkCut();
    void stationRebooted();

private:
    std::unique_ptr<TLinkServer> Server(quint16 port = 0);
    std::unique_ptr<TLinkClient> Client(TStationSide &side, quint16 port,
                                        const QSslCertificate &counter);

    QTemporaryDir FFolder;
    TLinkIdentity FCounter;
    TLinkIdentity FStation;
    TLinkIdentity FStranger;
};

void TestLinkServer::initTestCase()
{
    QVERIFY(FFolder.isValid());
    for (const auto &[name, identity] :
         {std::pair{"counter", &FCounter}, std::pair{"station", &FStation},
          std::pair{"stranger", &FStranger}}) {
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
    QTest::addColumn<QString>("answer");
    QTest::newRow("confirmed") << QStringLiteral("yes");
    QTest::newRow("refused at the counter") << QStringLiteral("no");
    QTest::newRow("wrong code") << QStringLiteral("code");
}

void TestLinkServer::pairing()
{
    QFETCH(QString, answer);
    auto server = Server();
    QSignalSpy asked(server.get(), &TLinkServer::PairingRequested);
    QSignalSpy paired(server.get(), &TLinkServer::Paired);

    if (answer == QStringLiteral("code")) {
        // A code made against another certificate, as a machine in between would send it.
        RawClient raw(&FStation, server->Port());
        TMessage pair;
        pair.kind = Kind::Pair;
        pair.station = Station;
        pair.seq = 1;
        pair.code = LinkIdentity::PairingCode(FStranger.certificate, FStation.certificate);
        raw.Send(Line(pair));
        // Well before the counter would give up waiting for a first line.
        QTRY_COMPARE_WITH_TIMEOUT(raw.socket.state(), QAbstractSocket::UnconnectedState, 5000);
        QCOMPARE(asked.size(), 0);
        QVERIFY(server->Stations().empty());
        return;
    }

    TPairingClient client(FStation, Station);
    QSignalSpy code(&client, &TPairingClient::CodeReady);
    QSignalSpy finished(&client, &TPairingClient::Finished);
    client.Pair(QStringLiteral("127.0.0.1"), server->Port());
    QTRY_COMPARE(asked.size(), 1);
    QCOMPARE(code.size(), 1);
    // Both ends show the same digits and the station's fingerprint.
    QCOMPARE(asked.at(0).at(1).toInt(), Station);
    QCOMPARE(asked.at(0).at(2).toString(), code.at(0).at(0).toString());
    QCOMPARE(asked.at(0).at(3).toString(), LinkIdentity::Fingerprint(FStation.certificate));
    QCOMPARE(code.at(0).at(1).toString(), LinkIdentity::Fingerprint(FStation.certificate));
    QVERIFY(server->Stations().empty());

    const bool yes = answer == QStringLiteral("yes");
    server->AnswerPairing(asked.at(0).at(0).toInt(), yes);
    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0).at(0).toBool(), yes);
    QCOMPARE(paired.size(), yes ? 1 : 0);
    if (yes) {
        QCOMPARE(finished.at(0).at(1).value<QSslCertificate>(), FCounter.certificate);
        QCOMPARE(server->Stations(), (Pairings::TMap{{Station, FStation.certificate}}));
    } else {
        QVERIFY(server->Stations().empty());
    }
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

QTEST_GUILESS_MAIN(TestLinkServer)
#include "tst_linkserver.moc"
