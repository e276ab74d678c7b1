#include "ui/stations/stationlink.h"

#include "core/eventlog/eventlog.h"
#include "core/settings/settings.h"
#include "core/stations/accounts.h"
#include "core/stations/stationname.h"
#include "link/linkidentity.h"
#include "link/linkserver.h"
#include "link/pairings.h"
#include "platform/core/inifile.h"
#include "platform/core/regionalsettings.h"
#include "platform/ui/messagebox.h"
#include "ui/stations/linkmark.h"
#include "ui/stations/lockmark.h"
#include "ui/stations/pairingpage.h"
#include "ui/stations/stationtextform.h"

#include <QAction>
#include <QDir>
#include <QHostInfo>
#include <QMenu>
#include <QMenuBar>

#include <cmath>

namespace {

// Set by a Start that succeeded and cleared by the destructor of the same object.
TStationLink *Running = nullptr;

} // namespace

quint16 TStationLink::LoadPort(const QString &settingsPath)
{
    IniFile ini(settingsPath);
    if (!ini.load())
        return 0;
    bool ok = false;
    const uint port =
        ini.readString(QStringLiteral("Stanice"), QStringLiteral("Port"), QString()).toUInt(&ok);
    // toUInt fails on empty, negative and non-numeric text. The range check stops what the cast
    // would wrap: 70000 would become port 4464.
    return ok && port <= 65535 ? quint16(port) : 0;
}

TStationLink::TStationLink(TAccounts &accounts, const TSettings &settings, QWidget *window,
                           std::function<bool()> administrator, PostStatusFn postStatus,
                           QObject *parent)
    : QObject(parent), m_accounts(accounts), m_settings(settings), m_window(window),
      m_administrator(std::move(administrator)), m_postStatus(std::move(postStatus))
{}

TStationLink *TStationLink::Current()
{
    return Running;
}

FileResult TStationLink::Unpair(int station)
{
    // The map to save is copied and reduced here, so what is written does not depend on what the
    // server does to its own.
    Pairings::TMap stations = FServer->Stations();
    stations.erase(station);
    // Cut off now even when the file cannot be written; the error says it comes back.
    FServer->Unpair(station);
    EventLog.Write(EventKind::StationUnpaired, StationName(station));
    return Pairings::Save(FPairingsPath, stations);
}

TStationLink::~TStationLink()
{
    // The page works on this link: it goes first.
    delete FPage;
    if (Running == this)
        Running = nullptr;
    for (int k = 1; k <= m_accounts.StationCount(); ++k)
        m_accounts.Station(k).setSessionHook({});
}

bool TStationLink::Start(const QString &dataFolder, quint16 port, QString *error)
{
    const auto identity =
        LinkIdentity::LoadOrCreate(dataFolder, QStringLiteral("velmorin-counter"), error);
    if (!identity)
        return false;
    FPairingsPath = QDir(dataFolder).filePath(Pairings::DefaultFile);
    const Pairings::TMap stations = Pairings::Load(FPairingsPath, error);
    if (!error->isEmpty())
        return false;
    FServer = std::make_unique<TLinkServer>(*identity, m_accounts.StationCount());
    FServer->SetPairings(stations);
    for (int k = 1; k <= m_accounts.StationCount(); ++k) {
        TStationAccount &account = m_accounts.Station(k);
        if (account.Active())
            FServer->Restored(k, account.AccountNo());
        // "Ukončit" locks the station at once, before the settlement dialog opens.
        account.setSessionHook([this, k, &account](TStationAccount::SessionStep step) {
            // The way back from "Ukončit" unlocks the station again.
            if (step == TStationAccount::SessionStep::Started ||
                step == TStationAccount::SessionStep::Resumed)
                FServer->StartSession(k, account.AccountNo());
            else
                FServer->EndSession(k);
        });
    }
    // Stored before the station hears it is paired: a pairing the desk forgets never happened.
    FServer->SetPairingStore(
        [this](const Pairings::TMap &paired) { return Pairings::Save(FPairingsPath, paired); });
    connect(FServer.get(), &TLinkServer::Paired, this, [this](int station) {
        EventLog.Write(EventKind::StationPaired, StationName(station), QString(), std::nullopt,
                       LinkIdentity::Fingerprint(FServer->Stations().at(station)));
    });
    connect(FServer.get(), &TLinkServer::PairingRefused, this, &TStationLink::PairingRefused);
    // Queued, and the box opens without an event loop of its own: nothing may run inside the
    // connection's own read handler, which may end (and its socket go) while the box waits.
    connect(FServer.get(), &TLinkServer::RebootQuestion, this, &TStationLink::AskReboot,
            Qt::QueuedConnection);
    connect(FServer.get(), &TLinkServer::MarkChanged, this, &TStationLink::MarkChanged);
    connect(FServer.get(), &TLinkServer::Notice, this, &TStationLink::Tell);
    connect(FServer.get(), &TLinkServer::LinkLost, this, [this](int station) {
        if (!FServer->Stations().count(station))
            return;
        m_postStatus(QStringLiteral("Spojení s %1 ztraceno.").arg(StationName(station)));
        EventLog.Write(EventKind::StationLinkLost, StationName(station));
    });
    connect(FServer.get(), &TLinkServer::LinkRegained, this, [](int station) {
        EventLog.Write(EventKind::StationLinkRegained, StationName(station));
    });
    connect(&FPrices, &QTimer::timeout, this, &TStationLink::PushPrices);
    FPrices.start(int(TStationLinkState::HeartbeatMs));
    if (!FServer->Listen(QHostAddress::Any, port, error))
        return false;
    Running = this;
    return true;
}

TStationLinkState::Mark TStationLink::LinkMark(int station) const
{
    return FServer ? FServer->LinkMark(station) : TStationLinkState::Mark::NotPaired;
}

TStationLinkState::LockState TStationLink::Lock(int station) const
{
    return FServer ? FServer->Station(station).Lock() : TStationLinkState::LockState::Unknown;
}

void TStationLink::ShowMarks(QWidget *panel, int station) const
{
    auto *mark = panel->findChild<TLinkMark *>();
    if (!mark)
        mark = new TLinkMark(panel);
    mark->SetMark(LinkMark(station));
    auto *lock = panel->findChild<TLockMark *>();
    if (!lock) {
        lock = new TLockMark(panel);
        lock->stackUnder(mark);
    }
    lock->SetLock(Lock(station));
}

void TStationLink::PushPrices()
{
    for (int k = 1; k <= m_accounts.StationCount(); ++k) {
        const TStationAccount &account = m_accounts.Station(k);
        if (!account.Active())
            continue;
        // Elapsed() counts in days: half an hour is about 0.0208333, and times 86400 that is 1800
        // seconds. Rounding keeps a product like 1799.9999 from being sent as 1799.
        const qint64 seconds = qint64(std::llround(account.Elapsed() * 86400.0));
        FServer->Price(k, FormatMoney(account.InetPrice() + account.GoodsTotal(), m_settings.Mena),
                       seconds);
    }
}

int TStationLink::StationCount() const
{
    return m_accounts.StationCount();
}

void TStationLink::AttachMenu(QMenuBar *bar, QAction *before)
{
    auto *menu = new QMenu(QStringLiteral("Stanice"), bar);
    menu->setObjectName(QStringLiteral("M_Stanice"));
    QAction *add =
        menu->addAction(QStringLiteral("Přidat stanici…"), this, [this] { OpenPairingPage(); });
    add->setObjectName(QStringLiteral("MI_PridatStanici"));
    bar->insertMenu(before, menu);
    connect(menu, &QMenu::aboutToShow, this, [this, add] { add->setEnabled(m_administrator()); });
    // The link goes before the bar: so does its menu.
    connect(this, &QObject::destroyed, menu, &QObject::deleteLater);
}

TPairingPage *TStationLink::OpenPairingPage()
{
    if (!m_administrator()) {
        m_postStatus(QStringLiteral("Stanici může přidat jen administrátor."));
        return nullptr;
    }
    if (!FPage)
        FPage = new TPairingPage(
            *this, QStringLiteral("%1:%2").arg(QHostInfo::localHostName()).arg(FServer->Port()),
            m_window);
    FPage->show();
    FPage->raise();
    FPage->activateWindow();
    return FPage;
}

TPairingSession *TStationLink::OpenPairing(int station)
{
    if (!m_administrator() || station < 1 || station > m_accounts.StationCount())
        return nullptr;
    TPairingSession *session = FServer->OpenPairing(station);
    connect(session, &TPairingSession::Changed, this, [session] {
        if (session->Status() == TPairingSession::State::WrongCode)
            EventLog.Write(EventKind::StationPairingFailed, StationName(session->Station()),
                           QString(), std::nullopt, QStringLiteral("nesprávný kód"));
    });
    return session;
}

void TStationLink::LoggedOn()
{
    FLoggedOff = false;
    for (const auto &[station, account] : std::exchange(FWaitingQuestions, {}))
        AskReboot(station, account);
}

void TStationLink::LoggedOff()
{
    FLoggedOff = true;
    if (FPage)
        FPage->close();
    if (FServer)
        FServer->ClosePairing();
}

void TStationLink::PairingRefused(const QHostAddress &peer)
{
    ++FRefused;
    if (FRefusedLogged.isValid() && FRefusedLogged.elapsed() < 60 * 1000)
        return;
    FRefusedLogged.start();
    EventLog.Write(EventKind::StationPairingRefused, QString(), QString(), std::nullopt,
                   QStringLiteral("bez otevřeného párování; žádostí: %1, poslední z %2")
                       .arg(FRefused)
                       .arg(peer.toString()));
    FRefused = 0;
}

void TStationLink::AskReboot(int station, const QString &account)
{
    if (FLoggedOff) {
        FWaitingQuestions.emplace_back(station, account);
        return;
    }
    // One open question a station: a second report of the same reboot waits for its answer.
    if (!FAsking.insert(station).second)
        return;
    MessageBox::askYesNoLater(
        m_window,
        QStringLiteral("%1 byl restartován během sezení. Pokračovat v sezení?")
            .arg(StationName(station)),
        this, [this, station, account](bool yes) {
            FAsking.erase(station);
            FServer->Continue(station, account, yes);
        });
}

void TStationLink::Tell(int station, TStationLinkState::Notice notice)
{
    if (notice == TStationLinkState::Notice::LockedItself)
        m_postStatus(QStringLiteral("%1 se zamkl, protože skončilo okno stanice. Odemknout jej "
                                    "lze v nabídce panelu.")
                         .arg(StationName(station)));
    else if (notice == TStationLinkState::Notice::LockFailed)
        m_postStatus(QStringLiteral("%1 se nepodařilo zamknout.").arg(StationName(station)));
    else if (notice == TStationLinkState::Notice::UnlockFailed)
        m_postStatus(QStringLiteral("%1 se nepodařilo odemknout.").arg(StationName(station)));
}

void TStationLink::AttachPanelMenu(QMenu *menu, std::function<int()> selected)
{
    // Children of the link: they leave the menu with it.
    auto *separator = new QAction(this);
    separator->setSeparator(true);
    auto *unlock = new QAction(QStringLiteral("Odemknout stanici"), this);
    unlock->setObjectName(QStringLiteral("MI_StationUnlock"));
    auto *text = new QAction(QStringLiteral("Zpráva na stanici…"), this);
    text->setObjectName(QStringLiteral("MI_StationText"));
    menu->addActions({separator, unlock, text});
    // The selected station's number; 0 for the direct-sale account.
    const auto station = [this, selected] {
        const int k = selected();
        return k >= 1 && k <= m_accounts.StationCount() ? k : 0;
    };
    connect(menu, &QMenu::aboutToShow, this, [this, station, separator, unlock, text] {
        const int k = station();
        const bool linked = k && FServer->LinkMark(k) == TStationLinkState::Mark::Connected;
        separator->setVisible(linked);
        text->setVisible(linked);
        unlock->setVisible(linked && FServer->LockedInSession(k));
    });
    connect(unlock, &QAction::triggered, this, [this, station] {
        if (const int k = station()) {
            FServer->Continue(k, m_accounts.Station(k).AccountNo(), true);
            m_postStatus(QStringLiteral("%1 se odemyká.").arg(StationName(k)));
        }
    });
    connect(text, &QAction::triggered, this, [this, station] {
        if (const int k = station())
            AskText(k);
    });
}

void TStationLink::AskText(int station)
{
    TStationTextForm form(m_window, StationName(station), LinkMessage::MaxText);
    if (form.exec() == QDialog::Accepted)
        SendText(station, form.Text());
}

void TStationLink::SendText(int station, const QString &text)
{
    // One line of shown text: line breaks and other control characters become spaces, and the
    // link carries at most MaxText characters.
    QString line;
    for (const QChar c : text)
        line += c.category() == QChar::Other_Control ? QChar(u' ') : c;
    // simplified() trims the ends and merges runs of spaces, so "a", CR, LF, "b" arrives as "a b".
    // It runs before the cut, so the limit counts only characters that stay.
    line = line.simplified().left(LinkMessage::MaxText);
    // A character outside the basic plane takes two QChars, and the cut can fall between them; the
    // lone first half is dropped. The size test also keeps back() away from an empty line.
    if (line.size() == LinkMessage::MaxText && line.back().isHighSurrogate())
        line.chop(1);
    FServer->Text(station, line);
}
