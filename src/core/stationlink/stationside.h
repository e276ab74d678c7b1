#pragma once

#include "core/stationlink/linkmessage.h"

#include <QString>

// The station agent's half of the link, without the network or the login manager: what the
// counter's messages make of the station, and the messages the station sends. The counter
// decides; a message the station has already applied (a sequence number not above the last one
// applied) does nothing, so repeated and late messages change nothing.
class TStationSide
{
public:
    // What the agent keeps on disk across restarts and reboots.
    struct TSaved
    {
        QString boot;
        QString account;
        bool locked = true;
        // The last counter sequence number applied.
        int64_t applied = 0;

        bool operator==(const TSaved &) const = default;
    };

    enum class Action
    {
        None,
        Lock,
        Unlock,
        // The amount, the elapsed time or a message changed: the station's window shows it.
        Show,
    };

    struct TResult
    {
        Action action = Action::None;
        // The saved part changed: save it before acting.
        bool save = false;
    };

    // A boot id other than the saved one is a reboot: the station comes up locked, its account
    // kept so that the counter can ask whether it goes on.
    TStationSide(int station, const TSaved &saved, const QString &boot);

    int Station() const { return FStation; }
    const TSaved &Saved() const { return FSaved; }
    bool WantLocked() const { return FSaved.locked; }
    // What the login manager last reported.
    bool Locked() const { return FLocked; }
    const QString &Amount() const { return FAmount; }
    int64_t Elapsed() const { return FElapsed; }
    const QString &Text() const { return FText; }

    // What to do at the agent's start to make the session what it was.
    Action Restore() const { return FSaved.locked ? Action::Lock : Action::None; }

    TResult Receive(const LinkMessage::TMessage &message);
    // The station's window ended: the session locks.
    TResult WindowLost();
    // The login manager's answer after a lock or unlock; the state message to report it.
    LinkMessage::TMessage Done(bool locked);

    // A new connection starts from hello; the counter takes the sequence numbers on from it.
    LinkMessage::TMessage Hello();
    LinkMessage::TMessage Heartbeat();

private:
    LinkMessage::TMessage Outgoing(LinkMessage::Kind kind);
    TResult SetLocked(bool locked);

    int FStation;
    TSaved FSaved;
    bool FLocked = true;
    bool FFailed = false;
    int64_t FSeq = 0;
    QString FAmount;
    int64_t FElapsed = 0;
    QString FText;
};
