#pragma once

#include <QWidget>

// One screen of a locked station: covers it whole, above every other window and out of any
// window manager's reach, and lets no key or click through.
class TLockWindow : public QWidget
{
    Q_OBJECT

public:
    TLockWindow(int station, QScreen *screen);

    // Takes the keyboard and the pointer for this window; false while another client holds
    // either (try again later).
    bool Grab();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
};
