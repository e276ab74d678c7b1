#pragma once

#include <QPushButton>

// A station panel's start/stop button. It draws its label from a layout shared by every button
// with the same text: 64 buttons reading "Spustit" are laid out once, not at each paint.
class TPanelButton : public QPushButton
{
    Q_OBJECT

public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent *event) override;
};
