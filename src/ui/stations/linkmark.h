#pragma once

#include "core/stationlink/stationlinkstate.h"

#include <QWidget>

// The small mark in a paired station's panel: a green dot while the station is connected, a
// hollow grey one while it is not. A station that is not paired has none, as before.
class TLinkMark : public QWidget
{
    Q_OBJECT

public:
    static constexpr int Size = 10;

    explicit TLinkMark(QWidget *panel);
    void SetMark(TStationLinkState::Mark mark);
    TStationLinkState::Mark Mark() const { return m_mark; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TStationLinkState::Mark m_mark = TStationLinkState::Mark::NotPaired;
};
