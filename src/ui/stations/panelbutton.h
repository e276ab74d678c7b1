#pragma once

#include <QPushButton>

class TTextLayouts;

// A station panel's start/stop button. It draws its label from the grid's shared layouts: 64
// buttons reading "Spustit" are laid out once, not at each paint.
class TPanelButton : public QPushButton
{
    Q_OBJECT

public:
    TPanelButton(TTextLayouts &layouts, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TTextLayouts &m_layouts;
};
