#include "station/stationwindow.h"

#include "core/stations/stationname.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// The label is created without a parent; the layout, already set on the window, gives it one. A
// size step of 0 leaves the font alone, any other also makes it bold.
QLabel *AddLabel(QVBoxLayout *layout, const QString &objectName, const QString &accessibleName,
                 int pointSizeDelta)
{
    auto *label = new QLabel;
    label->setObjectName(objectName);
    label->setAccessibleName(accessibleName);
    label->setFocusPolicy(Qt::NoFocus);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    // The counter's words are shown as written, never as markup.
    label->setTextFormat(Qt::PlainText);
    if (pointSizeDelta != 0) {
        QFont font = label->font();
        font.setPointSize(font.pointSize() + pointSizeDelta);
        font.setBold(true);
        label->setFont(font);
    }
    layout->addWidget(label);
    return label;
}

} // namespace

TStationWindow::TStationWindow(const QString &socketPath, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus),
      FSocketPath(socketPath)
{
    setObjectName(QStringLiteral("stationWindow"));
    setWindowTitle(QStringLiteral("Velmorin – stanice"));
    // Together with the flag that refuses focus, this leaves the customer's program active when
    // the window appears.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(2);
    FStation = AddLabel(layout, QStringLiteral("station"), QStringLiteral("Stanice"), 2);
    FStatus = AddLabel(layout, QStringLiteral("status"), QStringLiteral("Stav stanice"), 0);
    FElapsed = AddLabel(layout, QStringLiteral("elapsed"), QStringLiteral("Doba sezení"), 6);
    FAmount = AddLabel(layout, QStringLiteral("amount"), QStringLiteral("Částka"), 4);
    FText = AddLabel(layout, QStringLiteral("text"), QStringLiteral("Zpráva z pokladny"), 0);
    FText->setWordWrap(true);
    FText->setMaximumWidth(320);

    FRetry.setSingleShot(true);
    connect(&FRetry, &QTimer::timeout, this, &TStationWindow::Connect);
    // Never early: a coarse timer firing short of the second would show one twice.
    FTick.setTimerType(Qt::PreciseTimer);
    FTick.setInterval(1000);
    connect(&FTick, &QTimer::timeout, this, &TStationWindow::ShowElapsed);
    connect(&FSocket, &QLocalSocket::readyRead, this, &TStationWindow::Read);
    connect(&FSocket, &QLocalSocket::disconnected, this, &TStationWindow::Lost);
    connect(&FSocket, &QLocalSocket::errorOccurred, this, &TStationWindow::Lost);
    // The labels and connections must exist by now: Show() writes to the labels, and a connection
    // that fails at once has to reach Lost().
    Show(std::nullopt);
    Connect();
}

// Hours are not wrapped into days. 3725 seconds give 3725 / 3600 = 1, 62 % 60 = 2 and 3725 % 60 =
// 5, so "1:02:05"; 90000 give "25:00:00".
QString TStationWindow::FormatElapsed(int64_t seconds)
{
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

void TStationWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    PlaceInCorner();
}

void TStationWindow::Connect()
{
    {
        // Quietly: the loss of a connection left over is no new loss.
        const QSignalBlocker quiet(FSocket);
        // The signals are blocked for this call only; errors of the connection attempt below must
        // be heard, or no retry would follow.
        FSocket.abort();
    }
    // A fresh reader, so that half a line from the old connection is not joined to the first one
    // of the new.
    FReader = TLineReader(LinkMessage::MaxLine);
    // Nothing is ever written: the agent reads nothing from a window.
    FSocket.connectToServer(FSocketPath, QIODevice::ReadOnly);
}

void TStationWindow::Read()
{
    while (FSocket.bytesAvailable() > 0) {
        // Takes no more than the reader has room for; the rest waits in the socket for the next
        // round, after the complete lines have been taken out.
        FReader.Append(FSocket.read(FReader.Room()));
        while (const std::optional<QByteArray> line = FReader.Next()) {
            const std::optional<StationView::TView> view = StationView::Parse(*line);
            if (!view) {
                // The abort may already have called Lost() through the disconnected signal; the
                // direct call covers the case where it did not, and a second one does nothing.
                // Return at once: what is left belongs to the dropped connection.
                FSocket.abort();
                Lost();
                return;
            }
            Show(view);
        }
        // Tested after the complete lines, so good ones that came before the fault have still been
        // shown.
        if (FReader.Bad()) {
            FSocket.abort();
            Lost();
            return;
        }
    }
}

void TStationWindow::Lost()
{
    // An error and the disconnection may both report the same loss.
    if (FRetry.isActive())
        return;
    Show(std::nullopt);
    FRetry.start(RetryMs);
}

void TStationWindow::Show(const std::optional<StationView::TView> &view)
{
    FView = view;
    FSince.start();
    if (!view) {
        FStation->setText(QStringLiteral("PC --"));
        FStatus->setText(QStringLiteral("Čeká se na agenta stanice…"));
        FAmount->clear();
        FText->clear();
    } else {
        FStation->setText(StationName(view->station));
        FStatus->setText(view->locked ? QStringLiteral("Stanice je zamčena.") : QString());
        FAmount->setText(view->amount);
        FText->setText(view->text);
    }
    FStatus->setVisible(!FStatus->text().isEmpty());
    FAmount->setVisible(!FAmount->text().isEmpty());
    FText->setVisible(!FText->text().isEmpty());
    if (view && !view->locked)
        FTick.start();
    else
        FTick.stop();
    ShowElapsed();
    adjustSize();
    PlaceInCorner();
}

void TStationWindow::ShowElapsed()
{
    // A locked station's time stands still; before any session there is none to show.
    if (!FView || (FView->locked && FView->elapsed == 0)) {
        FElapsed->clear();
        FElapsed->hide();
        return;
    }
    // Whole seconds only: a view of 600 seconds shows 602 after 2999 ms.
    const int64_t running = FView->locked ? 0 : FSince.elapsed() / 1000;
    FElapsed->setText(FormatElapsed(FView->elapsed + running));
    FElapsed->show();
}

void TStationWindow::PlaceInCorner()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The available area leaves out the desktop's panels. The position is reckoned from the right
    // edge, so a wider window grows to the left.
    const QRect area = screen->availableGeometry();
    move(area.right() - width() - 8, area.top() + 8);
}
