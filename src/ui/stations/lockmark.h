#pragma once

#include "core/stationlink/stationlinkstate.h"

#include <QLabel>

// The word on a paired station's panel under its button that tells what the station last said
// of its lock: "zamčeno" while it is locked, "nezamčeno!" in red when it stayed open though asked
// to lock (and "zamčeno" in red when it stayed locked though asked to unlock). Nothing while
// the station is open as asked or has not been heard from.
class TLockMark : public QLabel
{
    Q_OBJECT

public:
    explicit TLockMark(QWidget *panel);
    void SetLock(TStationLinkState::LockState lock);
    TStationLinkState::LockState Lock() const { return m_lock; }

private:
    TStationLinkState::LockState m_lock = TStationLinkState::LockState::Unknown;
};
