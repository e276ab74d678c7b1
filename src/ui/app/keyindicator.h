#pragma once

#include "platform/ui/keyboardstate.h"

#include <QWidget>

class QPainter;

// A status bar panel showing "NUM" or "CAPS" in the text colour while the key is toggled on and
// greyed while it is off; the state is asked at every repaint.
class TKeyIndicator : public QWidget
{
    Q_OBJECT

public:
    TKeyIndicator(LockKey key, int width, QWidget *parent = nullptr);

    bool isOn() const { return IsKeyToggled(m_key); }
    QString text() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void StatusBarDrawPanel(QPainter &painter);

    LockKey m_key;
};
