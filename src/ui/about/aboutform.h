#pragma once

#include <QDialog>

class QLabel;
class QStatusBar;
class QTimer;
class TURLLabel;

// The about window: version in the caption, two pictures, the maker's mail link and the
// physical memory, refreshed every 3.5 s.
class TAboutForm : public QDialog
{
    Q_OBJECT
public:
    static constexpr int MemoryInterval = 3500;

    explicit TAboutForm(QWidget *owner);

    // A new dialog, shown modally over the owner.
    static void Execute(QWidget *owner);

    void UpdateMemoryStatus();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FormCreate();
    void URLL_AutorClick();
    void IMG_LeftMouseDown(QMouseEvent *event);
    bool MyBgFormKeyPress(QKeyEvent *event);

    QTimer *FMemoryTimer = nullptr;
    QLabel *IMG_Left;
    TURLLabel *URLL_Autor;
    QStatusBar *SB_Memory;
    QLabel *m_memoryPanel;
};
