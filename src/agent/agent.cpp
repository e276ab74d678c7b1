/*
 * Builds the station agent from its configuration, certificate and state files, and joins the link
 * client, the locker and the station windows around one TStationSide, the state they share. Create
 * reads and checks the files and connects the signals; Start then saves, restores and shows the
 * state before it starts the client. The client's Act and Save signals lead to the locker, the
 * windows and the state file, and the locker's Done goes back to the client as a report. Losing
 * the windows goes through the same Save and Act.
 */
#include "agent/agent.h"

#include "agent/agentstate.h"
#include "agent/lockerfactory.h"
#include "agent/stationwindows.h"
#include "core/stationlink/linkmessage.h"
#include "link/linkclient.h"
#include "platform/core/inifile.h"

#include <QDir>

#include <cstdio>

// Defined here, where the classes held by unique_ptr are complete; the header only declares them.
TAgent::~TAgent() = default;

std::unique_ptr<TAgent> TAgent::Create(const TOptions &options, QString *error)
{
    const QDir folder(options.stateDir);
    const QString configPath = QDir(options.configDir).filePath(ConfigFile);
    IniFile config(configPath);
    if (const FileResult loaded = config.load(); !loaded) {
        *error = loaded.error;
        return nullptr;
    }
    const QString section = QStringLiteral("Agent");
    const QString host = config.readString(section, QStringLiteral("Counter"), QString());
    bool portOk = false;
    bool stationOk = false;
    // A missing Port falls back to the default, while a Port that is not a number clears `portOk`
    // and is refused below.
    const uint port =
        config
            .readString(section, QStringLiteral("Port"), QString::number(LinkMessage::DefaultPort))
            .toUInt(&portOk);
    const int station =
        config.readString(section, QStringLiteral("Station"), QString()).toInt(&stationOk);
    // A missing certificate means a station not yet paired; a read that failed is told apart
    // further down and reported with its own error.
    const ReadResult counter = ReadWholeFile(folder.filePath(CounterFile), 64 * 1024);
    if (host.isEmpty() || counter.status == ReadStatus::Missing) {
        *error = QStringLiteral("Stanice není spárována: velmorin-agent --pair POKLADNA");
        return nullptr;
    }
    const QSslCertificate counterCertificate(counter.data, QSsl::Pem);
    if (!portOk || port == 0 || port > 65535 || !stationOk || station < 1 ||
        station > LinkMessage::MaxStation || counterCertificate.isNull()) {
        *error =
            counter.status == ReadStatus::Failed
                ? counter.error
                : DescribeFileError(configPath, QStringLiteral("nastavení spárování je poškozeno"));
        return nullptr;
    }
    auto locker = CreateLocker(config, configPath, station, error);
    if (!locker)
        return nullptr;
    const auto identity =
        LinkIdentity::LoadOrCreate(options.stateDir, QStringLiteral("velmorin-station"), error);
    if (!identity)
        return nullptr;

    const ReadResult bootFile = ReadWholeFile(options.bootIdFile, 256);
    const QString boot = QString::fromLatin1(bootFile.data).trimmed();
    std::unique_ptr<TAgent> agent(new TAgent);
    agent->FStatePath = folder.filePath(AgentState::File);
    QString stateError;
    // A damaged state is only reported: the agent goes on with the locked state that Load returns,
    // so that the counter can still reach it.
    const TStationSide::TSaved saved = AgentState::Load(agent->FStatePath, &stateError);
    if (!stateError.isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(stateError));
    // Has to exist before the client, which is handed a reference to it. The order of the members
    // in the class destroys the client first.
    agent->FSide = std::make_unique<TStationSide>(station, saved, boot);
    agent->FClient = std::make_unique<TLinkClient>(*identity, counterCertificate, host,
                                                   quint16(port), *agent->FSide);
    agent->FLocker = std::move(locker);
    connect(agent->FClient.get(), &TLinkClient::Act, agent.get(), &TAgent::Act);
    connect(agent->FClient.get(), &TLinkClient::Save, agent.get(), &TAgent::Save);
    // Qt runs the slots of a signal in the order they were connected, so this line has to stay
    // ahead of the next connection to Done.
    connect(agent->FLocker.get(), &TLocker::Done, agent->FClient.get(), &TLinkClient::Report);
    // After the report: the window shows the session as the locker left it.
    connect(agent->FLocker.get(), &TLocker::Done, agent.get(), &TAgent::Show);
    agent->FWindows = std::make_unique<TStationWindows>(
        QDBusConnection::systemBus(),
        config.readString(section, QStringLiteral("User"), QString()));
    agent->FSocketPath = QDir(options.runtimeDir).filePath(TStationWindows::SocketName);
    connect(agent->FWindows.get(), &TStationWindows::AllLost, agent.get(), &TAgent::WindowsLost);
    return agent;
}

void TAgent::Start()
{
    // A reboot or a first start leaves a new boot id in the state: saved before anything else.
    Save();
    // Act refreshes the windows only for an action other than None, hence the Show that follows.
    Act(FSide->Restore());
    Show();
    // Without the window's socket the station still obeys the counter.
    if (QString error; !FWindows->Listen(FSocketPath, &error))
        std::fprintf(stderr, "%s\n", qPrintable(error));
    FClient->Start();
}

// Lock calls Apply(true) and Unlock calls Apply(false); another action only refreshes the windows,
// and None does nothing.
void TAgent::Act(TStationSide::Action action)
{
    if (action == TStationSide::Action::Lock || action == TStationSide::Action::Unlock)
        FLocker->Apply(action == TStationSide::Action::Lock);
    if (action != TStationSide::Action::None)
        Show();
}

void TAgent::Show()
{
    FWindows->Push(
        {FSide->Station(), FSide->Locked(), FSide->Elapsed(), FSide->Amount(), FSide->Text()});
}

void TAgent::WindowsLost()
{
    // A window ending on a locked station changes nothing.
    const TStationSide::TResult result = FSide->WindowLost();
    if (!result.save)
        return;
    // Saved before the locker is called, so that an agent stopped in between finds the new state
    // at its next start.
    Save();
    Act(result.action);
}

// A failed write is reported and the agent runs on with the state in memory; the next Save writes
// the whole state again.
void TAgent::Save()
{
    if (const FileResult saved = AgentState::Save(FStatePath, FSide->Saved()); !saved)
        std::fprintf(stderr, "%s\n", qPrintable(saved.error));
}
