// The desk's side of the stations' link: sessions of the accounts drive a station agent's
// client over TLS on 127.0.0.1, and the staff's questions are answered in advance.
#include "core/eventlog/eventlog.h"
#include "core/settings/settings.h"
#include "core/stations/accounts.h"
#include "link/linkclient.h"
#include "link/linkserver.h"
#include "link/pairings.h"
#include "platform/core/cp1250.h"
#include "platform/core/inifile.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/validateedit.h"
#include "ui/settings/stationspage.h"
#include "ui/stations/stationlink.h"

#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QWidget>
#include <QtTest>

#include <memory>

namespace {

const QString Boot1 = QStringLiteral("0f1e2d3c");
const QString Boot2 = QStringLiteral("a1b2c3d4");
constexpr int Station = 3;

} // namespace

class TestStationLinkDesk : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void port_data();
    void port();
    void pairedStationFollowsSessions();
    void pairingOnlyByAdministrator();
    void rebootAsks_data();
    void rebootAsks();
    void lockedItselfUnlockedFromTheMenu();
    void settingsPage();

private:
    std::unique_ptr<TStationLink> Desk(bool administrator);
    void Pair(TStationLink &desk);

    QTemporaryDir FFolder;
    GoodsCatalogue FGoods;
    TSettings FSettings;
    std::unique_ptr<TAccounts> FAccounts;
    QWidget FWindow;
    TLinkIdentity FStation;
    QSslCertificate FCounter;
    QStringList FQuestions;
    QStringList FStatus;
    bool FAnswer = true;
};

void TestStationLinkDesk::initTestCase()
{
    QString error;
    const QString stationDir = FFolder.filePath(QStringLiteral("station"));
    QVERIFY(QDir().mkpath(stationDir));
    const auto station = LinkIdentity::LoadOrCreate(stationDir, QStringLiteral("s"), &error);
    QVERIFY2(station, qPrintable(error));
    FStation = *station;
    FGoods.AddItem(QStringLiteral("Káva"), 25.0);
    EventLog.SetFolder(FFolder.path());
    MessageBox::setResponder([this](const MessageBox::Request &request) {
        FQuestions << request.text;
        return FAnswer ? QMessageBox::Yes : QMessageBox::No;
    });
}

void TestStationLinkDesk::init()
{
    FAccounts = std::make_unique<TAccounts>(8, FGoods, FSettings);
    FQuestions.clear();
    FStatus.clear();
    FAnswer = true;
}

void TestStationLinkDesk::cleanup()
{
    FAccounts.reset();
}

void TestStationLinkDesk::port_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<int>("port");
    QTest::newRow("no section: as it always was") << QByteArray("[General]\r\nMena=Kč\r\n") << 0;
    QTest::newRow("port") << QByteArray("[Stanice]\r\nPort=47990\r\n") << 47990;
    QTest::newRow("not a port") << QByteArray("[Stanice]\r\nPort=70000\r\n") << 0;
    QTest::newRow("text") << QByteArray("[Stanice]\r\nPort=abc\r\n") << 0;
}

void TestStationLinkDesk::port()
{
    QFETCH(QByteArray, ini);
    QFETCH(int, port);
    const QString path = FFolder.filePath(QStringLiteral("settings.ini"));
    QVERIFY(WriteFileAtomically(path, ini));
    QCOMPARE(int(TStationLink::LoadPort(path)), port);
}

std::unique_ptr<TStationLink> TestStationLinkDesk::Desk(bool administrator)
{
    auto desk = std::make_unique<TStationLink>(
        *FAccounts, FSettings, &FWindow, [administrator] { return administrator; },
        [this](const QString &text) { FStatus << text; });
    QString error;
    const QString data = FFolder.filePath(QStringLiteral("desk"));
    QDir().mkpath(data);
    // Port 0: the system picks a free one.
    if (!desk->Start(data, 0, &error))
        qWarning() << error;
    else
        FCounter = desk->Server().Identity().certificate;
    return desk;
}

void TestStationLinkDesk::Pair(TStationLink &desk)
{
    TPairingClient pairing(FStation, Station);
    QSignalSpy finished(&pairing, &TPairingClient::Finished);
    QSignalSpy code(&pairing, &TPairingClient::CodeReady);
    pairing.Pair(QStringLiteral("127.0.0.1"), desk.Server().Port());
    QTRY_COMPARE(finished.size(), 1);
    if (finished.at(0).at(0).toBool())
        QCOMPARE(finished.at(0).at(1).value<QSslCertificate>(), FCounter);
    if (!code.isEmpty() && !FQuestions.isEmpty())
        QVERIFY(FQuestions.last().contains(code.at(0).at(0).toString()));
}

void TestStationLinkDesk::pairedStationFollowsSessions()
{
    QFile::remove(FFolder.filePath(QStringLiteral("desk/stations.pem")));
    auto desk = Desk(true);
    Pair(*desk);
    QCOMPARE(FQuestions.size(), 1);
    QVERIFY(FQuestions.at(0).startsWith(QStringLiteral("Spárovat stanici PC 03?")));
    QString error;
    QCOMPARE(Pairings::Load(FFolder.filePath(QStringLiteral("desk/stations.pem")), &error),
             (Pairings::TMap{{Station, FStation.certificate}}));

    TStationSide side(Station, {}, Boot1);
    auto client = std::make_unique<TLinkClient>(FStation, FCounter, QStringLiteral("127.0.0.1"),
                                                desk->Server().Port(), side);
    QSignalSpy acts(client.get(), &TLinkClient::Act);
    client->Start();
    QTRY_COMPARE(desk->LinkMark(Station), TStationLinkState::Mark::Connected);
    QCOMPARE(desk->LinkMark(1), TStationLinkState::Mark::NotPaired);

    // "Spustit" unlocks; "Ukončit" locks at once, while the settlement is still to come.
    TStationAccount &account = FAccounts->Station(Station);
    account.StartSession();
    QTRY_COMPARE(acts.size(), 1);
    QCOMPARE(acts.at(0).at(0).value<TStationSide::Action>(), TStationSide::Action::Unlock);
    QCOMPARE(side.Saved().account, account.AccountNo());
    account.FreezeClock();
    QTRY_COMPARE(acts.size(), 2);
    QCOMPARE(acts.at(1).at(0).value<TStationSide::Action>(), TStationSide::Action::Lock);
    // The way back from the settlement unlocks it again; the next "Ukončit" locks it.
    account.ResumeClock();
    QTRY_COMPARE(acts.size(), 3);
    QCOMPARE(acts.at(2).at(0).value<TStationSide::Action>(), TStationSide::Action::Unlock);
    account.FreezeClock();
    QTRY_COMPARE(acts.size(), 4);
    account.EndSession();

    // "Stornovat sezení" locks too.
    account.StartSession();
    QTRY_COMPARE(acts.size(), 5);
    account.FreezeClock();
    account.EndSession();
    QTRY_COMPARE(acts.size(), 6);
    QCOMPARE(acts.at(5).at(0).value<TStationSide::Action>(), TStationSide::Action::Lock);
    QTest::qWait(100);
    QCOMPARE(acts.size(), 6);

    // A station that is not connected does not hold up a session.
    client.reset();
    QTRY_COMPARE(desk->LinkMark(Station), TStationLinkState::Mark::NotConnected);
    const ReadResult events = ReadWholeFile(EventLog.Path());
    const QString text = QString::fromUtf8(events.data);
    for (const QString &kind :
         {EventKind::StationPaired, EventKind::StationLinkRegained, EventKind::StationLinkLost})
        QVERIFY2(text.contains(kind) || events.data.contains(ToCp1250(kind)), qPrintable(kind));
    account.StartSession();
    QVERIFY(account.Active());
    account.FreezeClock();
    account.EndSession();
}

void TestStationLinkDesk::pairingOnlyByAdministrator()
{
    QFile::remove(FFolder.filePath(QStringLiteral("desk/stations.pem")));
    auto desk = Desk(false);
    Pair(*desk);
    QVERIFY(FQuestions.isEmpty());
    QVERIFY(desk->Server().Stations().empty());
    QVERIFY(!QFile::exists(FFolder.filePath(QStringLiteral("desk/stations.pem"))));
}

void TestStationLinkDesk::rebootAsks_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("Ano") << true;
    QTest::newRow("Ne") << false;
}

void TestStationLinkDesk::rebootAsks()
{
    QFETCH(bool, answer);
    QVERIFY(Pairings::Save(FFolder.filePath(QStringLiteral("desk/stations.pem")),
                           {{Station, FStation.certificate}}));
    // An account restored from restore.dat, which the station ran before it rebooted.
    TStationAccount &account = FAccounts->Station(Station);
    account.StartSession();
    auto desk = Desk(true);
    TStationSide::TSaved saved;
    saved.boot = Boot1;
    saved.account = account.AccountNo();
    saved.locked = false;
    TStationSide side(Station, saved, Boot2);
    auto client = std::make_unique<TLinkClient>(FStation, FCounter, QStringLiteral("127.0.0.1"),
                                                desk->Server().Port(), side);
    QSignalSpy acts(client.get(), &TLinkClient::Act);
    FAnswer = answer;
    client->Start();
    QTRY_COMPARE(FQuestions.size(), 1);
    QCOMPARE(FQuestions.at(0),
             QStringLiteral("PC 03 byl restartován během sezení. Pokračovat v sezení?"));
    if (answer) {
        QTRY_COMPARE(acts.size(), 1);
        QCOMPARE(acts.at(0).at(0).value<TStationSide::Action>(), TStationSide::Action::Unlock);
    } else {
        QTest::qWait(300);
        QCOMPARE(acts.size(), 0);
        QVERIFY(side.WantLocked());
    }
}

void TestStationLinkDesk::lockedItselfUnlockedFromTheMenu()
{
    QVERIFY(QDir().mkpath(FFolder.filePath(QStringLiteral("desk"))));
    QVERIFY(Pairings::Save(FFolder.filePath(QStringLiteral("desk/stations.pem")),
                           {{Station, FStation.certificate}}));
    auto desk = Desk(true);
    QMenu menu;
    int selected = Station;
    desk->AttachPanelMenu(&menu, [&selected] { return selected; });
    auto *unlock = desk->findChild<QAction *>(QStringLiteral("MI_StationUnlock"));
    auto *text = desk->findChild<QAction *>(QStringLiteral("MI_StationText"));
    QVERIFY(unlock && text);
    QVERIFY(menu.actions().contains(unlock));
    // Not connected: the menu is as it always was.
    emit menu.aboutToShow();
    QVERIFY(!unlock->isVisible() && !text->isVisible());

    TStationSide side(Station, {}, Boot1);
    TLinkClient client(FStation, FCounter, QStringLiteral("127.0.0.1"), desk->Server().Port(),
                       side);
    QSignalSpy acts(&client, &TLinkClient::Act);
    client.Start();
    QTRY_COMPARE(desk->LinkMark(Station), TStationLinkState::Mark::Connected);
    TStationAccount &account = FAccounts->Station(Station);
    account.StartSession();
    QTRY_COMPARE(acts.size(), 1);
    client.Report(false);
    emit menu.aboutToShow();
    QVERIFY(text->isVisible());
    QVERIFY(!unlock->isVisible());

    // The station's window ended: the agent locked the session and says so.
    QVERIFY(side.WindowLost().save);
    client.Report(true);
    QTRY_COMPARE(FStatus.size(), 1);
    QCOMPARE(FStatus.at(0), QStringLiteral("PC 03 se zamkl, protože skončilo okno stanice. "
                                           "Odemknout jej lze v nabídce panelu."));
    emit menu.aboutToShow();
    QVERIFY(unlock->isVisible());
    selected = 2;
    emit menu.aboutToShow();
    QVERIFY(!unlock->isVisible());
    selected = Station;
    unlock->trigger();
    QTRY_COMPARE(acts.size(), 2);
    QCOMPARE(acts.at(1).at(0).value<TStationSide::Action>(), TStationSide::Action::Unlock);

    // A lock screen that stays is told, never taken for unlocked.
    client.Report(true);
    QTRY_COMPARE(FStatus.size(), 3);
    QCOMPARE(FStatus.at(2), QStringLiteral("PC 03 se nepodařilo odemknout."));

    // The staff's text reaches the window as one line.
    desk->SendText(Station, QStringLiteral("Za 5 minut\r\nzavíráme\t!"));
    QTRY_COMPARE(side.Text(), QStringLiteral("Za 5 minut zavíráme !"));
    desk->SendText(Station, QString(800, u'x'));
    QTRY_COMPARE(side.Text().size(), LinkMessage::MaxText);
    QCOMPARE(desk->LinkMark(Station), TStationLinkState::Mark::Connected);
    account.FreezeClock();
    account.EndSession();
}

void TestStationLinkDesk::settingsPage()
{
    const QString pairings = FFolder.filePath(QStringLiteral("desk/stations.pem"));
    QVERIFY(Pairings::Save(pairings, {{Station, FStation.certificate}}));
    auto desk = Desk(true);
    TStationSide side(Station, {}, Boot1);
    auto client = std::make_unique<TLinkClient>(FStation, FCounter, QStringLiteral("127.0.0.1"),
                                                desk->Server().Port(), side);
    client->Start();
    QTRY_COMPARE(desk->LinkMark(Station), TStationLinkState::Mark::Connected);

    const QString ini = FFolder.filePath(QStringLiteral("page.ini"));
    QFile::remove(ini);
    {
        // Untouched, the page writes nothing: settings.ini stays as it was.
        TStationsPage page(ini, pairings, nullptr);
        page.Save();
        QVERIFY(!QFile::exists(ini));
    }
    TStationsPage page(ini, pairings, nullptr);
    auto *list = page.findChild<QTreeWidget *>(QStringLiteral("TV_Stanice"));
    QCOMPARE(list->topLevelItemCount(), 1);
    QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("PC 03"));
    QCOMPARE(list->topLevelItem(0)->text(1), LinkIdentity::Fingerprint(FStation.certificate));

    // "Odebrat" asks first; "Ne" keeps the station.
    list->setCurrentItem(list->topLevelItem(0));
    FAnswer = false;
    page.findChild<QPushButton *>(QStringLiteral("B_Odebrat"))->click();
    QCOMPARE(FQuestions.size(), 1);
    QVERIFY(FQuestions.at(0).startsWith(QStringLiteral("Odebrat stanici PC 03?")));
    QCOMPARE(list->topLevelItemCount(), 1);
    QCOMPARE(desk->LinkMark(Station), TStationLinkState::Mark::Connected);
    // "Ano" cuts the station off at once and for good.
    FAnswer = true;
    list->setCurrentItem(list->topLevelItem(0));
    page.findChild<QPushButton *>(QStringLiteral("B_Odebrat"))->click();
    QCOMPARE(list->topLevelItemCount(), 0);
    QCOMPARE(desk->LinkMark(Station), TStationLinkState::Mark::NotPaired);
    QString error;
    QVERIFY(Pairings::Load(pairings, &error).empty());
    QTest::qWait(300);
    QVERIFY(!client->Connected());

    auto *port = page.findChild<TValidateEdit *>(QStringLiteral("JVVE_StationPort"));
    const QString before = port->text();
    port->setText(QStringLiteral("47990"));
    page.Save();
    QCOMPARE(int(TStationLink::LoadPort(ini)), 47990);
    // The change is in the event log, once.
    const QByteArray logged =
        ToCp1250(QStringLiteral(";Změna nastavení;;;;Stanice/Port: %1 -> 47990;").arg(before));
    page.Save();
    QCOMPARE(ReadWholeFile(EventLog.Path()).data.count(logged), 1);
}

QTEST_MAIN(TestStationLinkDesk)
#include "tst_stationlinkdesk.moc"
