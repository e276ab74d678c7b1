/*
 * Holds two pictures of a station, the account and lock the desk wants and those the station last
 * reported, and works out the messages that bring the second to the first. The desk's calls change
 * the wanted side at once, but yield a message only after a hello on the current connection.
 * Receive updates the reported side, and for a hello goes on to Reconcile, which makes up for
 * starts and stops that could not be sent. Connected has to come before Receive, which otherwise
 * answers with drop.
 */
#include "core/stationlink/stationlinkstate.h"

using LinkMessage::Kind;
using LinkMessage::TMessage;

TStationLinkState::TStationLinkState(int station) : FStation(station) {}

void TStationLinkState::SetPaired(bool paired)
{
    FPaired = paired;
    if (!paired) {
        Disconnected();
        // Otherwise a station paired again would show its old lock state until its first hello.
        FHeard = false;
    }
}

TStationLinkState::LockState TStationLinkState::Lock() const
{
    if (!FPaired || !FHeard)
        return LockState::Unknown;
    // The reported lock tells which request failed: still locked means the unlock did not take.
    if (FLockFailed)
        return FStationLocked ? LockState::UnlockFailed : LockState::LockFailed;
    return FStationLocked ? LockState::Locked : LockState::Unlocked;
}

bool TStationLinkState::Linked(int64_t nowMs) const
{
    // Last heard at 20000 ms, the station is linked up to and including 35000 ms.
    return FConnected && FHello && nowMs - FHeardMs <= LostAfterMs;
}

TStationLinkState::Mark TStationLinkState::LinkMark(int64_t nowMs) const
{
    if (!FPaired)
        return Mark::NotPaired;
    return Linked(nowMs) ? Mark::Connected : Mark::NotConnected;
}

TMessage TStationLinkState::Addressed(Kind kind, const QString &account) const
{
    TMessage message;
    message.kind = kind;
    message.station = FStation;
    message.account = account;
    return message;
}

TMessage TStationLinkState::Outgoing(Kind kind, const QString &account)
{
    TMessage message = Addressed(kind, account);
    message.seq = FNextSeq++;
    return message;
}

std::vector<TMessage> TStationLinkState::IfLinked(TMessage message)
{
    // The time since the last heartbeat plays no part here, unlike in Linked. A number is used up
    // only by a message that is handed out.
    if (!FConnected || !FHello)
        return {};
    message.seq = FNextSeq++;
    return {message};
}

std::vector<TMessage> TStationLinkState::StartSession(const QString &account)
{
    FAccount = account;
    FWantUnlocked = true;
    return IfLinked(Addressed(Kind::Start, account));
}

std::vector<TMessage> TStationLinkState::EndSession()
{
    // Copied because the account is cleared even when nothing can be sent; the next hello then
    // finds no account here and Reconcile sends the Stop.
    const QString account = FAccount;
    FAccount.clear();
    FWantUnlocked = false;
    if (account.isEmpty())
        return {};
    return IfLinked(Addressed(Kind::Stop, account));
}

void TStationLinkState::Restored(const QString &account)
{
    FAccount = account;
    FWantUnlocked = true;
}

std::vector<TMessage> TStationLinkState::Price(const QString &amount, int64_t elapsedSeconds)
{
    if (FAccount.isEmpty())
        return {};
    TMessage message = Addressed(Kind::Price, FAccount);
    message.text = amount;
    message.elapsed = elapsedSeconds;
    return IfLinked(message);
}

std::vector<TMessage> TStationLinkState::Text(const QString &text)
{
    TMessage message = Addressed(Kind::Message, FAccount);
    message.text = text;
    return IfLinked(message);
}

std::vector<TMessage> TStationLinkState::Continue(const QString &account, bool yes)
{
    if (account.isEmpty() || account != FAccount)
        return {};
    // A no is remembered, so a later hello from the locked station raises neither the question nor
    // the notice again.
    FWantUnlocked = yes;
    if (!yes)
        return {};
    return IfLinked(Addressed(Kind::Unlock, account));
}

bool TStationLinkState::LockedInSession(int64_t nowMs) const
{
    return Linked(nowMs) && FStationLocked && !FAccount.isEmpty() && FStationAccount == FAccount;
}

void TStationLinkState::Connected()
{
    FConnected = true;
    FHello = false;
}

void TStationLinkState::Disconnected()
{
    FConnected = false;
    FHello = false;
}

TStationLinkState::TReply TStationLinkState::Receive(const TMessage &message, int64_t nowMs)
{
    if (!FConnected || LinkMessage::Sender(message.kind) != LinkMessage::From::Station ||
        message.kind == Kind::Pair || message.kind == Kind::Proof || message.station != FStation)
        return {{}, false, true};
    if (message.kind == Kind::Hello) {
        // A new connection: the station's numbering starts again, ours goes on past what it has.
        FHello = true;
        FHeard = true;
        FHeardMs = nowMs;
        FStationSeq = message.seq;
        // The station ignores numbers up to its ack. After a desk restart FNextSeq is 1; an ack of
        // 41 moves it to 42, while a counter already at 50 stays there.
        FNextSeq = std::max(FNextSeq, message.ack + 1);
        const bool rebooted = FBoot != message.boot;
        FBoot = message.boot;
        FStationAccount = message.account;
        FStationLocked = message.locked;
        FLockFailed = false;
        return Reconcile(rebooted);
    }
    if (!FHello)
        return {{}, false, true};
    // A repeated or late number is ignored without closing the connection and does not count as
    // being heard; gaps are accepted.
    if (message.seq <= FStationSeq)
        return {};
    FStationSeq = message.seq;
    FHeardMs = nowMs;
    TReply reply;
    if (message.kind == Kind::State) {
        // Taken before the overwrite, so that LockedItself is raised on the change from open to
        // locked and not by each further locked report.
        const bool wasLocked = FStationLocked;
        FStationAccount = message.account;
        FStationLocked = message.locked;
        FLockFailed = message.failed;
        if (message.failed)
            reply.notice = message.locked ? Notice::UnlockFailed : Notice::LockFailed;
        else if (message.locked && !wasLocked && FWantUnlocked && message.account == FAccount)
            reply.notice = Notice::LockedItself;
    }
    return reply;
}

TStationLinkState::TReply TStationLinkState::Reconcile(bool rebooted)
{
    TReply reply;
    if (FAccount.isEmpty()) {
        if (!FStationAccount.isEmpty())
            reply.send.push_back(Outgoing(Kind::Stop, FStationAccount));
        else if (!FStationLocked)
            reply.send.push_back(Outgoing(Kind::Lock, QString()));
    } else if (FStationAccount != FAccount) {
        // Start covers both a missing and a different account, since the station replaces its
        // account and unlocks on it.
        reply.send.push_back(Outgoing(Kind::Start, FAccount));
    } else if (FStationLocked && FWantUnlocked) {
        // Locked with our account: a reboot asks the staff; otherwise the station locked
        // itself (its window ended) and stays so until the staff decide.
        reply.askReboot = rebooted;
        if (!rebooted)
            reply.notice = Notice::LockedItself;
    } else if (!FStationLocked && !FWantUnlocked) {
        reply.send.push_back(Outgoing(Kind::Lock, FAccount));
    }
    return reply;
}
