#include "core/stationlink/stationside.h"

using LinkMessage::Kind;
using LinkMessage::TMessage;

TStationSide::TStationSide(int station, const TSaved &saved, const QString &boot)
    : FStation(station), FSaved(saved)
{
    if (FSaved.boot != boot) {
        FSaved.boot = boot;
        FSaved.locked = true;
    }
    FLocked = FSaved.locked;
}

TStationSide::TResult TStationSide::SetLocked(bool locked)
{
    const bool changed = FSaved.locked != locked;
    FSaved.locked = locked;
    // A lock is always carried out again: the desktop may have been unlocked behind our back.
    return {locked ? Action::Lock : Action::Unlock, changed};
}

TStationSide::TResult TStationSide::Receive(const TMessage &message)
{
    if (LinkMessage::Sender(message.kind) != LinkMessage::From::Counter ||
        message.kind == Kind::Paired || message.kind == Kind::Challenge ||
        message.station != FStation || message.seq <= FSaved.applied)
        return {};
    FSaved.applied = message.seq;
    TResult result;
    switch (message.kind) {
    case Kind::Start:
        FAmount.clear();
        FElapsed = 0;
        FText.clear();
        FSaved.account = message.account;
        result = SetLocked(false);
        break;
    case Kind::Unlock:
        FSaved.account = message.account;
        result = SetLocked(false);
        break;
    case Kind::Stop:
        FSaved.account.clear();
        FAmount.clear();
        FElapsed = 0;
        result = SetLocked(true);
        break;
    case Kind::Lock:
        result = SetLocked(true);
        break;
    case Kind::Message:
        FText = message.text;
        result.action = Action::Show;
        break;
    case Kind::Price:
        // A price for an account the station no longer runs is left unshown.
        if (message.account == FSaved.account) {
            FAmount = message.text;
            FElapsed = message.elapsed;
            result.action = Action::Show;
        }
        break;
    default:
        break;
    }
    // The sequence number applied is saved with the next real change: after a restart the
    // counter may learn a lower one, which only makes it number on from its own.
    return result;
}

TStationSide::TResult TStationSide::WindowLost()
{
    return SetLocked(true);
}

TMessage TStationSide::Done(bool locked)
{
    FLocked = locked;
    FFailed = locked != FSaved.locked;
    TMessage message = Outgoing(Kind::State);
    message.failed = FFailed;
    return message;
}

TMessage TStationSide::Hello()
{
    TMessage message = Outgoing(Kind::Hello);
    message.boot = FSaved.boot;
    message.ack = FSaved.applied;
    return message;
}

TMessage TStationSide::Heartbeat()
{
    return Outgoing(Kind::Heartbeat);
}

TMessage TStationSide::Outgoing(Kind kind)
{
    TMessage message;
    message.kind = kind;
    message.station = FStation;
    message.account = FSaved.account;
    message.seq = ++FSeq;
    message.locked = FLocked;
    return message;
}
