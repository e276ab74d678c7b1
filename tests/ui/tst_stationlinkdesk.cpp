// The desk's side of the stations' link: sessions of the accounts drive a station agent's
// client over TLS on 127.0.0.1, stations are paired through the page, and the staff's questions
// are answered in advance.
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
#include "ui/stations/linkmark.h"
#include "ui/stations/lockmark.h"
#include "ui/stations/pairingpage.h"
#include "ui/stations/stationlink.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QWidget>
#include <QtTest>

#include <memory>

namespace {

// The two values only have to differ. rebootAsks saves a station's state under Boot1 and starts
// the side with Boot2, which makes the station look restarted since that state was saved.
const QString Boot1 = QStringLiteral("0f1e2d3c");
const QString Boot2 = QStringLiteral("a1b2c3d4");
// The expected texts spell this number out as "PC 03", so a change here means changing them too.
// It must also stay clear of 1 and 2, which the tests use as stations that are not paired or not
// connected.
constexpr int Station = 3;

} // namespace

// Desks are locals of the test functions, while the accounts, the temporary folder and the
// station's identity belong to this object. A desk therefore goes away before cleanup() drops the
// accounts it works on. The desk's folder and the event log live on from one function to the next,
// so a test sets up or removes stations.pem itself and compares event counts as differences.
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
    void pairingPage();
    void rebootAsks_data();
    void rebootAsks();
    void lockedItselfUnlockedFromTheMenu();
    void settingsPage();

private:
    std::unique_ptr<TStationLink> Desk(bool administrator);
    // Opens the page's pairing of `station`: the code it shows.
    QString OpenCode(TStationLink &desk, int station);
    // The station's side given `code`: Finished's arguments.
    QVariantList TypeCode(TStationLink &desk, const QString &code);
    // The QVERIFYs inside return from Pair, not from the test that called it; the caller runs on
    // with the failure already recorded.
    void Pair(TStationLink &desk);

    // One folder serves the whole run and is not emptied between tests. It holds the station's
    // identity, the desk's data and the event log.
    QTemporaryDir FFolder;
    GoodsCatalogue FGoods;
    TSettings FSettings;
    std::unique_ptr<TAccounts> FAccounts;
    QWidget FWindow;
    TLinkIdentity FStation;
    // The desk's certificate as of the last successful start in Desk(). Clients are built with it,
    // so a desk has to be started before a client is made.
    QSslCertificate FCounter;
    // FQuestions and FDefaults grow together: the same index in both belongs to the same box.
    QStringList FQuestions;
    QList<QMessageBox::StandardButton> FDefaults;
    QStringList FStatus;
    // Read when a box is answered, after FWhileAsked has run: true gives Yes, false No. A test
    // sets it before the step that asks.
    bool FAnswer = true;
    // Run inside the answered box, as its own event loop would run.
    std::function<void()> FWhileAsked;
};

// Runs once for all tests, so the responder installed here stays in force throughout; what it
// records is cleared by init().
void TestStationLinkDesk::initTestCase()
{
    QString error;
    // The station's identity gets a folder of its own, apart from the "desk" folder that Desk()
    // hands to Start, so the two ends do not share files.
    const QString stationDir = FFolder.filePath(QStringLiteral("station"));
    QVERIFY(QDir().mkpath(stationDir));
    const auto station = LinkIdentity::LoadOrCreate(stationDir, QStringLiteral("s"), &error);
    QVERIFY2(station, qPrintable(error));
    FStation = *station;
    FGoods.AddItem(QStringLiteral("Káva"), 25.0);
    // The log goes to the temporary folder, and the tests read it back through EventLog.Path().
    EventLog.SetFolder(FFolder.path());
    // Boxes are answered in the call that asks, with nothing on screen, so a test may check
    // FQuestions straight after a click. The question is recorded before FWhileAsked runs, and is
    // thus already counted while that hook spins the event loop.
    MessageBox::setResponder([this](const MessageBox::Request &request) {
        FQuestions << request.text;
        FDefaults << request.defaultButton;
        if (FWhileAsked)
            FWhileAsked();
        return FAnswer ? QMessageBox::Yes : QMessageBox::No;
    });
}

// QtTest runs this before each data row as well, so a row starts with eight closed stations and no
// questions recorded. The folder, the goods and FWhileAsked are left as they are.
void TestStationLinkDesk::init()
{
    FAccounts = std::make_unique<TAccounts>(8, FGoods, FSettings);
    FQuestions.clear();
    FDefaults.clear();
    FStatus.clear();
    FAnswer = true;
}

void TestStationLinkDesk::cleanup()
{
    FAccounts.reset();
}

// The value must fit a port, whose highest number is 65535. 70000 has to give 0; merely cut to 16
// bits it would come out as 4464, a port nobody set.
void TestStationLinkDesk::port_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<int>("port");
    QTest::newRow("no section: as it always was") << QByteArray("[General]\r\nMena=Kč\r\n") << 0;
    QTest::newRow("port") << QByteArray("[Stanice]\r\nPort=47990\r\n") << 47990;
    QTest::newRow("not a port") << QByteArray("[Stanice]\r\nPort=70000\r\n") << 0;
    QTest::newRow("text") << QByteArray("[Stanice]\r\nPort=abc\r\n") << 0;
}

// Rows overwrite the same settings.ini, so the file holds just the row's own text. The result is
// cast to int because QCOMPARE wants both sides of one type.
void TestStationLinkDesk::port()
{
    QFETCH(QByteArray, ini);
    QFETCH(int, port);
    const QString path = FFolder.filePath(QStringLiteral("settings.ini"));
    QVERIFY(WriteFileAtomically(path, ini));
    QCOMPARE(int(TStationLink::LoadPort(path)), port);
}

// A failed start is only warned about, and the desk is returned all the same; the test then fails
// at its first check that needs the link. FCounter keeps its former value in that case.
std::unique_ptr<TStationLink> TestStationLinkDesk::Desk(bool administrator)
{
    // The administrator flag is captured by value because the desk keeps asking after this
    // function has returned. Status texts go to FStatus through this object, which outlives the
    // desks.
    auto desk = std::make_unique<TStationLink>(
        *FAccounts, FSettings, &FWindow, [administrator] { return administrator; },
        [this](const QString &text) { FStatus << text; });
    QString error;
    // The same folder for each desk: a stations.pem saved there before this call is what the new
    // desk starts with. rebootAsks, lockedItselfUnlockedFromTheMenu and settingsPage rely on that
    // order.
    const QString data = FFolder.filePath(QStringLiteral("desk"));
    QDir().mkpath(data);
    // Port 0: the system picks a free one.
    if (!desk->Start(data, 0, &error))
        qWarning() << error;
    else
        FCounter = desk->Server().Identity().certificate;
    return desk;
}

// Works the real widgets, as staff would. It gives an empty string when the page is refused or no
// code appears within ten seconds. For a station already paired the click asks a question first,
// so FAnswer must be true to get a code.
QString TestStationLinkDesk::OpenCode(TStationLink &desk, int station)
{
    TPairingPage *page = desk.OpenPairingPage();
    if (!page)
        return QString();
    // Looked up by the item's data, the station number, because the text changes once the station
    // is paired: "PC 03" becomes "PC 03 (spárován)".
    auto *stations = page->findChild<QComboBox *>(QStringLiteral("CB_Stanice"));
    stations->setCurrentIndex(stations->findData(station));
    page->findChild<QPushButton *>(QStringLiteral("B_Parovat"))->click();
    auto *code = page->findChild<QLineEdit *>(QStringLiteral("E_Kod"));
    // The key is stretched on a worker thread first.
    (void)QTest::qWaitFor([code] { return !code->text().isEmpty(); }, 10000);
    return code->text();
}

// One attempt with a client of its own. Finished carries success, the desk's certificate, the
// station number and an error text, in that order. The spy is set up before Pair() so that an
// early signal is not missed.
QVariantList TestStationLinkDesk::TypeCode(TStationLink &desk, const QString &code)
{
    TPairingClient pairing(FStation);
    QSignalSpy finished(&pairing, &TPairingClient::Finished);
    pairing.Pair(QStringLiteral("127.0.0.1"), desk.Server().Port(), code);
    (void)QTest::qWaitFor([&finished] { return !finished.isEmpty(); }, 20000);
    // A timeout counts as a failure. The list then has one element, so at(0) is valid for callers,
    // but later arguments have to be read with value().
    return finished.isEmpty() ? QVariantList{false} : finished.at(0);
}

void TestStationLinkDesk::Pair(TStationLink &desk)
{
    const QString code = OpenCode(desk, Station);
    QVERIFY(!code.isEmpty());
    const QVariantList result = TypeCode(desk, code);
    // value(3) gives an empty text where the list is shorter, as after a timeout; at(3) would
    // assert.
    QVERIFY2(result.at(0).toBool(), qPrintable(result.value(3).toString()));
    QCOMPARE(result.at(1).value<QSslCertificate>(), FCounter);
    QCOMPARE(result.at(2).toInt(), Station);
}

// Follows one station from pairing through two sessions to a lost link. The spy's count is
// cumulative: start 1, freeze 2, resume 3, freeze 4, second start 5, second freeze 6. Neither
// EndSession adds an act, because the freeze before it has already locked the station.
void TestStationLinkDesk::pairedStationFollowsSessions()
{
    // A pairing left by an earlier desk would make the page ask whether to pair again, and no
    // question is expected here.
    QFile::remove(FFolder.filePath(QStringLiteral("desk/stations.pem")));
    auto desk = Desk(true);
    Pair(*desk);
    // The network asks nothing: the page shows how it went.
    QVERIFY(FQuestions.isEmpty());
    QString error;
    QCOMPARE(Pairings::Load(FFolder.filePath(QStringLiteral("desk/stations.pem")), &error),
             (Pairings::TMap{{Station, FStation.certificate}}));

    // Declared before the client that works on it: locals are destroyed in reverse order, so the
    // side outlives the client.
    TStationSide side(Station, {}, Boot1);
    auto client = std::make_unique<TLinkClient>(FStation, FCounter, QStringLiteral("127.0.0.1"),
                                                desk->Server().Port(), side);
    // Set up before Start() so that no act is lost. Connecting with no session open brings none:
    // the first act counted is the unlock of StartSession.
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
    // The QTRY above returns as soon as six acts are there. The wait gives a wrong seventh one,
    // from EndSession, time to arrive before the count is checked again.
    QTest::qWait(100);
    QCOMPARE(acts.size(), 6);

    // A station that is not connected does not hold up a session.
    client.reset();
    QTRY_COMPARE(desk->LinkMark(Station), TStationLinkState::Mark::NotConnected);
    const ReadResult events = ReadWholeFile(EventLog.Path());
    const QString text = QString::fromUtf8(events.data);
    // The kind is looked for both in UTF-8 and in cp1250, so the check holds whichever of the two
    // the log is written in.
    for (const QString &kind :
         {EventKind::StationPaired, EventKind::StationLinkRegained, EventKind::StationLinkLost})
        QVERIFY2(text.contains(kind) || events.data.contains(ToCp1250(kind)), qPrintable(kind));
    account.StartSession();
    QVERIFY(account.Active());
    account.FreezeClock();
    account.EndSession();
}

// Goes through the page's life in one run: refused to a cashier, opened from the menu, ended by
// log-off, paired, paired again with a wrong code, and closed. The steps build on each other, and
// the event counts at the end cover all of them.
void TestStationLinkDesk::pairingPage()
{
    const QString pairings = FFolder.filePath(QStringLiteral("desk/stations.pem"));
    QFile::remove(pairings);
    // Counts a kind in both encodings and adds the two. That works for kinds with an accented
    // letter, whose bytes differ; a plain ASCII kind would be counted twice.
    const auto count = [](const QString &kind) {
        const QByteArray events = ReadWholeFile(EventLog.Path()).data;
        return events.count(ToCp1250(kind)) + events.count(kind.toUtf8());
    };
    const int refusedBefore = count(EventKind::StationPairingRefused);
    const int failedBefore = count(EventKind::StationPairingFailed);
    const int pairedBefore = count(EventKind::StationPaired);
    {
        // Only an administrator opens the page or a pairing.
        auto cashier = Desk(false);
        // Both ways in are refused, yet they leave a single status text between them.
        QVERIFY(!cashier->OpenPairingPage());
        QVERIFY(!cashier->OpenPairing(Station));
        QCOMPARE(FStatus, QStringList{QStringLiteral("Stanici může přidat jen administrátor.")});
    }
    auto desk = Desk(true);
    QMenuBar bar;
    QAction *help = bar.addMenu(QStringLiteral("Nápověda"))->menuAction();
    desk->AttachMenu(&bar, help);
    auto *menu = bar.findChild<QMenu *>(QStringLiteral("M_Stanice"));
    QVERIFY(menu);
    // Help was the bar's one menu, at index 0. Finding the stations' menu there shows that it was
    // put in front of the action passed to AttachMenu.
    QCOMPARE(bar.actions().indexOf(menu->menuAction()), 0);
    auto *add = menu->findChild<QAction *>(QStringLiteral("MI_PridatStanici"));
    QVERIFY(add && add->text() == QStringLiteral("Přidat stanici…"));
    add->trigger();
    // A QPointer turns null when the page is deleted, which is what the later waits on !page look
    // for. The plain pointers to its button and label dangle from then on, and are fetched again
    // once a new page is open.
    QPointer<TPairingPage> page = FWindow.findChild<TPairingPage *>();
    QVERIFY(page && page->isVisible());
    auto *button = page->findChild<QPushButton *>(QStringLiteral("B_Parovat"));
    auto *status = page->findChild<QLabel *>(QStringLiteral("L_Stav"));
    QCOMPARE(page->findChild<QComboBox *>(QStringLiteral("CB_Stanice"))->currentText(),
             QStringLiteral("PC 01"));
    QCOMPARE(button->text(), QStringLiteral("Spárovat"));

    // Log-off closes the page and ends its pairing: the code shown pairs nothing afterwards.
    const QString shown = OpenCode(*desk, Station);
    // Three groups of four characters and two dashes: 3 * 4 + 2 = 14, the shape of the wrong codes
    // typed further down.
    QCOMPARE(shown.size(), 14);
    QVERIFY(status->text().startsWith(QStringLiteral("Čeká se na PC 03. Kód platí do ")));
    desk->LoggedOff();
    QTRY_VERIFY(!page);
    QVERIFY(!TypeCode(*desk, shown).at(0).toBool());
    QVERIFY(desk->Server().Stations().empty());

    // Paired through the page, with no question asked.
    Pair(*desk);
    QVERIFY(FQuestions.isEmpty());
    page = FWindow.findChild<TPairingPage *>();
    status = page->findChild<QLabel *>(QStringLiteral("L_Stav"));
    button = page->findChild<QPushButton *>(QStringLiteral("B_Parovat"));
    QCOMPARE(status->text(), QStringLiteral("PC 03 je spárován."));
    QCOMPARE(page->findChild<QComboBox *>(QStringLiteral("CB_Stanice"))->currentText(),
             QStringLiteral("PC 03 (spárován)"));
    QCOMPARE(button->text(), QStringLiteral("Znovu spárovat"));
    QString error;
    QCOMPARE(Pairings::Load(pairings, &error), (Pairings::TMap{{Station, FStation.certificate}}));

    // Paired anew only when asked, "Ne" the default; the old pin holds meanwhile.
    FAnswer = false;
    button->click();
    QCOMPARE(FQuestions.size(), 1);
    QVERIFY(FQuestions.at(0).startsWith(QStringLiteral("PC 03 je již spárován. Znovu spárovat?")));
    QCOMPARE(FDefaults.at(0), QMessageBox::No);
    QVERIFY(page->findChild<QLineEdit *>(QStringLiteral("E_Kod"))->text().isEmpty());
    FAnswer = true;
    // Opened again with FAnswer back at true, which brings the second question. The code is kept
    // to make sure that the wrong one typed next differs from it, and to be tried itself after the
    // page has closed.
    const QString again = OpenCode(*desk, Station);
    QCOMPARE(FQuestions.size(), 2);
    // A wrong code ends it, and says so.
    QVERIFY(!TypeCode(*desk, again == QStringLiteral("0000-0000-0000")
                                 ? QStringLiteral("1111-1111-1111")
                                 : QStringLiteral("0000-0000-0000"))
                 .at(0)
                 .toBool());
    QTRY_VERIFY(status->text().startsWith(QStringLiteral("Nesprávný kód.")));
    QVERIFY(button->isEnabled());
    // The failed attempt leaves the earlier certificate in place, so a station being paired anew
    // does not lose its link to a mistyped code.
    QCOMPARE(desk->Server().Stations(), (Pairings::TMap{{Station, FStation.certificate}}));

    // Requests nobody opened change nothing and make one event, not one each.
    page->close();
    QTRY_VERIFY(!page);
    for (int i = 0; i < 3; ++i)
        QVERIFY(!TypeCode(*desk, again).at(0).toBool());
    QCOMPARE(desk->Server().Stations(), (Pairings::TMap{{Station, FStation.certificate}}));
    // Five attempts failed in this test: one after log-off, one with a wrong code and three after
    // the page closed. Together they add just one refused and one failed event, and the one
    // successful pairing adds one event of its own.
    QCOMPARE(count(EventKind::StationPairingRefused), refusedBefore + 1);
    QCOMPARE(count(EventKind::StationPairingFailed), failedBefore + 1);
    QCOMPARE(count(EventKind::StationPaired), pairedBefore + 1);
}

void TestStationLinkDesk::rebootAsks_data()
{
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<bool>("loggedOff");
    QTest::newRow("Ano") << true << false << false;
    QTest::newRow("Ne") << false << false << false;
    // The box's own event loop runs while the station's connection goes away.
    QTest::newRow("link cut while asked") << false << true << false;
    // Nobody logged on: the question waits for the next user.
    QTest::newRow("while logged off") << true << false << true;
}

// The side says that it ran this very account, unlocked, under Boot1, and now runs under Boot2.
// The desk must then ask before it unlocks the station again; until a Yes, the station stays
// locked.
void TestStationLinkDesk::rebootAsks()
{
    QFETCH(bool, answer);
    QFETCH(bool, cut);
    QFETCH(bool, loggedOff);
    QVERIFY(Pairings::Save(FFolder.filePath(QStringLiteral("desk/stations.pem")),
                           {{Station, FStation.certificate}}));
    // An account restored from restore.dat, which the station ran before it rebooted.
    TStationAccount &account = FAccounts->Station(Station);
    // The session has to be open before the desk and the client start, since its number goes into
    // the saved state and must match the account the desk finds.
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
    // The hook runs inside the answered box: it cuts the link and lets events run for 300 ms, so
    // the answer reaches a desk whose station has already gone.
    if (cut)
        FWhileAsked = [&client] {
            client->Cut();
            QTest::qWait(300);
        };
    if (loggedOff)
        desk->LoggedOff();
    client->Start();
    if (loggedOff) {
        QTRY_COMPARE(desk->LinkMark(Station), TStationLinkState::Mark::Connected);
        // Nothing signals a question that was not asked, so the test allows time for one before
        // checking that there is none.
        QTest::qWait(300);
        QVERIFY(FQuestions.isEmpty());
        QVERIFY(side.WantLocked());
        desk->LoggedOn();
    }
    QTRY_COMPARE(FQuestions.size(), 1);
    // The wait above goes on only after the responder has returned, so the hook is not destroyed
    // while it runs. It has to be emptied here because init() leaves it alone and it refers to
    // this test's client.
    FWhileAsked = {};
    QCOMPARE(FQuestions.at(0),
             QStringLiteral("PC 03 byl restartován během sezení. Pokračovat v sezení?"));
    if (answer) {
        QTRY_COMPARE(acts.size(), 1);
        QCOMPARE(acts.at(0).at(0).value<TStationSide::Action>(), TStationSide::Action::Unlock);
    } else {
        // A No sends the station nothing. The wait leaves room for a wrong unlock to arrive before
        // the count is checked.
        QTest::qWait(300);
        QCOMPARE(acts.size(), 0);
        QVERIFY(side.WantLocked());
    }
}

// The mark on the panel follows what the agent reports, through Report(true) for locked and
// Report(false) for unlocked. The test plays the agent and checks the panel, the status texts and
// the menu against those reports.
void TestStationLinkDesk::lockedItselfUnlockedFromTheMenu()
{
    // Save comes before Desk(), which would otherwise make this folder.
    QVERIFY(QDir().mkpath(FFolder.filePath(QStringLiteral("desk"))));
    QVERIFY(Pairings::Save(FFolder.filePath(QStringLiteral("desk/stations.pem")),
                           {{Station, FStation.certificate}}));
    auto desk = Desk(true);
    QMenu menu;
    int selected = Station;
    // The station is asked for through the function, with selected captured by reference; the test
    // moves to another panel by assigning to it.
    desk->AttachPanelMenu(&menu, [&selected] { return selected; });
    auto *unlock = desk->findChild<QAction *>(QStringLiteral("MI_StationUnlock"));
    auto *text = desk->findChild<QAction *>(QStringLiteral("MI_StationText"));
    QVERIFY(unlock && text);
    QVERIFY(menu.actions().contains(unlock));
    // Not connected: the menu is as it always was.
    emit menu.aboutToShow();
    // The menu is not popped up: the test emits aboutToShow itself and then reads the actions' own
    // visible flags.
    QVERIFY(!unlock->isVisible() && !text->isVisible());

    // The station's panel, as the main window keeps it up to date.
    QWidget panel;
    panel.resize(160, 80);
    desk->ShowMarks(&panel, Station);
    connect(desk.get(), &TStationLink::MarkChanged, &panel,
            [&](int station) { desk->ShowMarks(&panel, station); });
    auto *lock = panel.findChild<TLockMark *>();
    QVERIFY(lock && panel.findChild<TLinkMark *>());
    // What the panel says, as staff (or a screen reader) would read it.
    const auto shown = [lock] {
        // The panel is not shown, so isVisible() would be false whatever the mark's state.
        // isVisibleTo(parent) tells whether the mark would show along with its panel.
        return lock->isVisibleTo(lock->parentWidget())
                   ? lock->accessibleName() + u'|' + lock->toolTip()
                   : QString();
    };
    QCOMPARE(shown(), QString());

    TStationSide side(Station, {}, Boot1);
    TLinkClient client(FStation, FCounter, QStringLiteral("127.0.0.1"), desk->Server().Port(),
                       side);
    QSignalSpy acts(&client, &TLinkClient::Act);
    client.Start();
    QTRY_COMPARE(desk->LinkMark(Station), TStationLinkState::Mark::Connected);
    const QString locked = QStringLiteral("zamčeno|Stanice je zamčena.");
    // Connecting with no session open is enough for the locked mark; the agent has not reported
    // anything yet.
    QTRY_COMPARE(shown(), locked);
    TStationAccount &account = FAccounts->Station(Station);
    account.StartSession();
    QTRY_COMPARE(acts.size(), 1);
    client.Report(false);
    QTRY_COMPARE(shown(), QString());
    emit menu.aboutToShow();
    QVERIFY(text->isVisible());
    QVERIFY(!unlock->isVisible());

    // The station's window ended: the agent locked the session and says so.
    QVERIFY(side.WindowLost().save);
    client.Report(true);
    QTRY_COMPARE(FStatus.size(), 1);
    QCOMPARE(FStatus.at(0), QStringLiteral("PC 03 se zamkl, protože skončilo okno stanice. "
                                           "Odemknout jej lze v nabídce panelu."));
    // Lastingly on the panel, long after the status line has cleared.
    QCOMPARE(shown(), locked);
    emit menu.aboutToShow();
    QVERIFY(unlock->isVisible());
    // PC 02 is not connected, so the item goes away with the selection and comes back for PC 03.
    // It is put back before the trigger, which acts on the selected station.
    selected = 2;
    emit menu.aboutToShow();
    QVERIFY(!unlock->isVisible());
    selected = Station;
    unlock->trigger();
    QTRY_COMPARE(acts.size(), 2);
    QCOMPARE(acts.at(1).at(0).value<TStationSide::Action>(), TStationSide::Action::Unlock);

    // A lock screen that stays is told, never taken for unlocked.
    client.Report(true);
    // Two more texts have come since the one about the station's window. The one at index 1 is not
    // checked; index 2 tells that the unlock did not take.
    QTRY_COMPARE(FStatus.size(), 3);
    QCOMPARE(FStatus.at(2), QStringLiteral("PC 03 se nepodařilo odemknout."));
    QCOMPARE(shown(), QStringLiteral("zamčeno|Stanici se nepodařilo odemknout."));

    // The staff's text reaches the window as one line.
    desk->SendText(Station, QStringLiteral("Za 5 minut\r\nzavíráme\t!"));
    // The line break's two characters become one space and the tab another, which is why a space
    // stands before the exclamation mark.
    QTRY_COMPARE(side.Text(), QStringLiteral("Za 5 minut zavíráme !"));
    desk->SendText(Station, QString(800, u'x'));
    // 800 characters are cut to the limit rather than refused, and the check below shows that the
    // link survives them. The test needs MaxText to stay below 800.
    QTRY_COMPARE(side.Text().size(), LinkMessage::MaxText);
    QCOMPARE(desk->LinkMark(Station), TStationLinkState::Mark::Connected);

    // "Ukončit" with a lock that does not take: the panel says so until a lock takes.
    client.Report(false);
    QTRY_COMPARE(shown(), QString());
    // The last lock or unlock the station was told.
    const auto lastAct = [&acts] {
        // Searched from the end, passing over acts of other kinds, so the checks need not count
        // them. The index is signed so that it can reach -1 and end the loop; with no lock or
        // unlock at all the result is None.
        for (qsizetype i = acts.size() - 1; i >= 0; --i)
            if (const auto act = acts.at(i).at(0).value<TStationSide::Action>();
                act == TStationSide::Action::Lock || act == TStationSide::Action::Unlock)
                return act;
        return TStationSide::Action::None;
    };
    QTRY_COMPARE(lastAct(), TStationSide::Action::Unlock);
    account.FreezeClock();
    QTRY_COMPARE(lastAct(), TStationSide::Action::Lock);
    client.Report(false);
    const QString open = QStringLiteral("nezamčeno!|Stanici se nepodařilo zamknout.");
    QTRY_COMPARE(shown(), open);
    account.EndSession();
    // Ending the session must not clear the warning, as the station is still reported unlocked.
    // The wait gives a wrong change time to show.
    QTest::qWait(200);
    QCOMPARE(shown(), open);
    client.Report(true);
    QTRY_COMPARE(shown(), locked);
}

// The page is given file paths, not the desk, yet what it does must reach the running desk, the
// connected client and the event log.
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
    // The button removes the current item, so the row is selected again before the second click.
    list->setCurrentItem(list->topLevelItem(0));
    page.findChild<QPushButton *>(QStringLiteral("B_Odebrat"))->click();
    QCOMPARE(list->topLevelItemCount(), 0);
    // Checked without waiting: the desk's mark has changed by the time click() returns.
    QCOMPARE(desk->LinkMark(Station), TStationLinkState::Mark::NotPaired);
    QString error;
    QVERIFY(Pairings::Load(pairings, &error).empty());
    // Time for the client to try again. Its certificate is no longer among the pairings, so it
    // must still be off.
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
    // A second save with nothing changed must not log the change again. The count is made on the
    // file's cp1250 bytes, with the old port taken from the edit before it was changed.
    page.Save();
    QCOMPARE(ReadWholeFile(EventLog.Path()).data.count(logged), 1);
}

QTEST_MAIN(TestStationLinkDesk)
#include "tst_stationlinkdesk.moc"
