#pragma once

#include "core/stationlink/linkmessage.h"

#include <QString>

#include <vector>

// The desk's half of one station's link, without the network: what the station should
// be (from the desk's sessions), what it reports, and the messages that bring the two together.
// Sessions start and end here whether or not the station is connected; a station that connects
// (hello) is sent the state it should have.
class TStationLinkState
{
public:
    enum class Mark
    {
        NotPaired,
        Connected,
        NotConnected,
    };

    // Heartbeats come every 5 s; three missed ones and the link counts as lost.
    static constexpr int64_t HeartbeatMs = 5000;
    static constexpr int64_t LostAfterMs = 3 * HeartbeatMs;

    // What the staff should hear about a station's report.
    enum class Notice
    {
        None,
        // Locked on its own while its session runs (its window ended): it stays locked until
        // the staff unlock it.
        LockedItself,
        // The login manager did not lock, or did not unlock, as asked.
        LockFailed,
        UnlockFailed,
    };

    // What the station last said of its lock, shown on its panel until it says otherwise (also
    // while the link is down: the mark tells that the news is old).
    enum class LockState
    {
        // Not heard from since the desk started.
        Unknown,
        Locked,
        Unlocked,
        // Open though asked to lock.
        LockFailed,
        // Still locked though asked to unlock.
        UnlockFailed,
    };

    struct TReply
    {
        std::vector<LinkMessage::TMessage> send;
        // The station came up locked from a reboot during the open account: ask the staff.
        bool askReboot = false;
        // Not a message this station may send now: close the connection.
        bool drop = false;
        Notice notice = Notice::None;
    };

    explicit TStationLinkState(int station);

    int Station() const { return FStation; }
    void SetPaired(bool paired);
    bool Paired() const { return FPaired; }
    Mark LinkMark(int64_t nowMs) const;
    // Hello received and heard from within LostAfterMs.
    bool Linked(int64_t nowMs) const;
    bool StationLocked() const { return FStationLocked; }
    bool LockFailed() const { return FLockFailed; }
    LockState Lock() const;
    const QString &Account() const { return FAccount; }

    // The desk's side; each gives what to send now (nothing while no station is linked).
    std::vector<LinkMessage::TMessage> StartSession(const QString &account);
    std::vector<LinkMessage::TMessage> EndSession();
    // The open account after a restart of the desk: no message, the station's hello decides.
    void Restored(const QString &account);
    std::vector<LinkMessage::TMessage> Price(const QString &amount, int64_t elapsedSeconds);
    std::vector<LinkMessage::TMessage> Text(const QString &text);
    // The staff's answer whether the session of `account` goes on on a station that locked on
    // its own (a reboot, its window ended); a session ended meanwhile makes it moot.
    std::vector<LinkMessage::TMessage> Continue(const QString &account, bool yes);
    // Linked, locked and its session running: the staff may unlock it.
    bool LockedInSession(int64_t nowMs) const;

    // The link's side.
    void Connected();
    void Disconnected();
    TReply Receive(const LinkMessage::TMessage &message, int64_t nowMs);

private:
    // A message to this station about `account`, without its sequence number yet.
    LinkMessage::TMessage Addressed(LinkMessage::Kind kind, const QString &account) const;
    LinkMessage::TMessage Outgoing(LinkMessage::Kind kind, const QString &account);
    // The message numbered and in a list when the station is linked; none otherwise.
    std::vector<LinkMessage::TMessage> IfLinked(LinkMessage::TMessage message);
    TReply Reconcile(bool rebooted);

    int FStation;
    bool FPaired = false;
    QString FAccount;
    bool FWantUnlocked = false;
    bool FConnected = false;
    bool FHello = false;
    int64_t FHeardMs = 0;
    int64_t FNextSeq = 1;
    int64_t FStationSeq = 0;
    QString FBoot;
    QString FStationAccount;
    bool FStationLocked = true;
    bool FLockFailed = false;
    bool FHeard = false;
};
