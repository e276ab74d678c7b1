#pragma once

#include "core/stationlink/stationside.h"
#include "link/linkidentity.h"

#include <QObject>

#include <memory>

class TLinkClient;
class TLocker;
class TStationWindows;

// The station agent: the station's saved state, the link to the counter it is paired with,
// and the locker (the login manager, or the X11 lock window) that locks and unlocks the session
// as the counter says.
class TAgent : public QObject
{
    Q_OBJECT

public:
    struct TOptions
    {
        QString stateDir = QStringLiteral("/var/lib/velmorin-agent");
        QString bootIdFile = QStringLiteral("/proc/sys/kernel/random/boot_id");
        // Where the station window's socket is made (the service's runtime folder).
        QString runtimeDir = QStringLiteral("/run/velmorin-agent");
        // agent.ini's folder; the service only reads it.
        QString configDir = QStringLiteral("/etc/velmorin-agent");
    };

    // The agent's settings in agent.ini of the configuration folder, section [Agent].
    inline static const QString ConfigFile = QStringLiteral("agent.ini");
    inline static const QString CounterFile = QStringLiteral("counter.pem");

    ~TAgent() override;
    // Everything read and checked; nothing connected yet. Empty with `error` when the station is
    // not paired or a file is unreadable.
    static std::unique_ptr<TAgent> Create(const TOptions &options, QString *error);
    void Start();
    const TStationSide &Side() const { return *FSide; }
    TLinkClient &Client() { return *FClient; }
    const TStationWindows &Windows() const { return *FWindows; }

private:
    TAgent() = default;
    void Act(TStationSide::Action action);
    void Save();
    // What the station's window shows now.
    void Show();
    void WindowsLost();

    QString FStatePath;
    std::unique_ptr<TStationSide> FSide;
    std::unique_ptr<TLinkClient> FClient;
    std::unique_ptr<TLocker> FLocker;
    std::unique_ptr<TStationWindows> FWindows;
    QString FSocketPath;
};
