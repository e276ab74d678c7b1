/*
 * Covers one screen with a dark, frameless window that shows the station's name and a message, and
 * swallows the input it receives. Showing it holds nothing yet: Grab() works only once the window
 * is exposed, so the caller shows it first and repeats Grab() until it returns true.
 */
#include "station/lockwindow.h"

#include "core/stations/stationname.h"

#include <QCloseEvent>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

namespace {

const QString Message = QStringLiteral("Stanice je zamčena. Obraťte se prosím na obsluhu.");

QLabel *Text(const QString &text, int pointSize, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPointSize(pointSize);
    label->setFont(font);
    return label;
}

} // namespace

TLockWindow::TLockWindow(int station, QScreen *screen)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::X11BypassWindowManagerHint)
{
    const QString name = StationName(station);
    setWindowTitle(name);
    setAccessibleName(name);
    setAccessibleDescription(Message);
    // Makes the window paint its whole area with the palette's Window colour; the labels inherit
    // the white WindowText.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);
    auto *layout = new QVBoxLayout(this);
    // Two parts of the spare height go above and three below, so the text sits a little over the
    // middle: 500 spare pixels split into 200 and 300.
    layout->addStretch(2);
    layout->addWidget(Text(name, 48, this));
    layout->addSpacing(24);
    layout->addWidget(Text(Message, 20, this));
    layout->addStretch(3);

    setScreen(screen);
    // No window manager places or resizes this window, so it takes the screen's area itself and
    // follows each change of resolution.
    setGeometry(screen->geometry());
    connect(screen, &QScreen::geometryChanged, this,
            [this](const QRect &area) { setGeometry(area); });
}

bool TLockWindow::Grab()
{
    QWindow *window = windowHandle();
    if (!window || !window->isExposed())
        return false;
    raise();
    // Either grab may fail while another client holds it; the one taken stays held.
    const bool keyboard = window->setKeyboardGrabEnabled(true);
    // Tried even when the keyboard was refused, so each call gets hold of whatever is free.
    const bool pointer = window->setMouseGrabEnabled(true);
    return keyboard && pointer;
}

// The window ends only with the program: with SIGTERM from the agent.
void TLockWindow::closeEvent(QCloseEvent *event)
{
    // An ignored close event leaves the window open.
    event->ignore();
}

// The base handlers would mark these events as ignored; the empty ones leave them accepted, so
// they end here.
void TLockWindow::keyPressEvent(QKeyEvent *) {}
void TLockWindow::keyReleaseEvent(QKeyEvent *) {}
void TLockWindow::mousePressEvent(QMouseEvent *) {}
void TLockWindow::mouseReleaseEvent(QMouseEvent *) {}
void TLockWindow::mouseDoubleClickEvent(QMouseEvent *) {}
void TLockWindow::wheelEvent(QWheelEvent *) {}
