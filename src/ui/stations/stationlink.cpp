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
#include "ui/stations/stationtextform.h"

#include <QAction>
#include <QDir>
#include <QMenu>

#include <cmath>

namespace {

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
    Pairings::TMap stations = FServer->Stations();
    stations.erase(station);
    // Cut off now even when the file cannot be written; the error says it comes back.
    FServer->Unpair(station);
    EventLog.Write(EventKind::StationUnpaired, StationName(station));
    return Pairings::Save(FPairingsPath, stations);
}

TStationLink::~TStationLink()
{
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
    connect(FServer.get(), &TLinkServer::PairingRequested, this, &TStationLink::AskPairing);
    connect(FServer.get(), &TLinkServer::RebootQuestion, this, &TStationLink::AskReboot);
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

void TStationLink::PushPrices()
{
    for (int k = 1; k <= m_accounts.StationCount(); ++k) {
        const TStationAccount &account = m_accounts.Station(k);
        if (!account.Active())
            continue;
        const qint64 seconds = qint64(std::llround(account.Elapsed() * 86400.0));
        FServer->Price(k, FormatMoney(account.InetPrice() + account.GoodsTotal(), m_settings.Mena),
                       seconds);
    }
}

void TStationLink::AskPairing(int request, int station, const QString &code,
                              const QString &fingerprint)
{
    if (!m_administrator()) {
        FServer->AnswerPairing(request, false);
        m_postStatus(QStringLiteral("Stanici %1 může spárovat jen administrátor.")
                         .arg(StationName(station)));
        return;
    }
    const bool yes =
        MessageBox::askYesNo(m_window,
                             QStringLiteral("Spárovat stanici %1?\n\nKód: %2\nOtisk: %3")
                                 .arg(StationName(station), code, fingerprint),
                             QMessageBox::No);
    const QSslCertificate certificate = FServer->PendingCertificate(request);
    if (!yes || certificate.isNull()) {
        FServer->AnswerPairing(request, false);
        return;
    }
    // Stored before the station hears yes: a pairing the desk forgets never happened.
    Pairings::TMap stations = FServer->Stations();
    stations[station] = certificate;
    const FileResult saved = Pairings::Save(FPairingsPath, stations);
    if (!saved) {
        FServer->AnswerPairing(request, false);
        MessageBox::error(m_window, saved.error);
        return;
    }
    FServer->AnswerPairing(request, true);
    EventLog.Write(EventKind::StationPaired, StationName(station), QString(), std::nullopt,
                   LinkIdentity::Fingerprint(certificate));
}

void TStationLink::AskReboot(int station, const QString &account)
{
    const bool yes = MessageBox::askYesNo(
        m_window, QStringLiteral("%1 byl restartován během sezení. Pokračovat v sezení?")
                      .arg(StationName(station)));
    FServer->Continue(station, account, yes);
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
    line = line.simplified().left(LinkMessage::MaxText);
    if (line.size() == LinkMessage::MaxText && line.back().isHighSurrogate())
        line.chop(1);
    FServer->Text(station, line);
}
