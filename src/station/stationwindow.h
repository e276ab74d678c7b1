#pragma once

#include "core/stationlink/linereader.h"
#include "core/stationlink/linkmessage.h"
#include "core/stationlink/stationview.h"

#include <QElapsedTimer>
#include <QLocalSocket>
#include <QTimer>
#include <QWidget>

#include <optional>

class QLabel;

// The small window in a corner of the customer's screen: the station, the session's time and
// amount as the counter pushes them through the agent, and the counter's last message. It never
// takes the keyboard focus and sends the agent nothing. It guards nothing either: when it ends,
// the agent locks the session.
class TStationWindow : public QWidget
{
    Q_OBJECT

public:
    inline static const QString DefaultSocket = QStringLiteral("/run/velmorin-agent/station.sock");
    // The pause before connecting again to an agent that is missing or went away.
    static constexpr int RetryMs = 1000;

    explicit TStationWindow(const QString &socketPath, QWidget *parent = nullptr);

    // "h:mm:ss".
    static QString FormatElapsed(int64_t seconds);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Connect();
    void Read();
    void Lost();
    void Show(const std::optional<StationView::TView> &view);
    void ShowElapsed();
    void PlaceInCorner();

    QString FSocketPath;
    QLocalSocket FSocket;
    TLineReader FReader{LinkMessage::MaxLine};
    QTimer FRetry;
    QTimer FTick;
    std::optional<StationView::TView> FView;
    // Since the last view: the time runs on from its elapsed seconds while unlocked.
    QElapsedTimer FSince;
    QLabel *FStation;
    QLabel *FStatus;
    QLabel *FElapsed;
    QLabel *FAmount;
    QLabel *FText;
};
