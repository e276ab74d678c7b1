#pragma once

#include <QWidget>

class QPainter;

// How the selected account's panel is marked, over the colours of its state: a dark 3 px frame,
// blue while the keyboard works that panel.
enum class TSelectionMark
{
    None,
    Selected,
    Focused
};

inline constexpr int SelectionFrameWidth = 3;
QColor SelectionFrameColour(TSelectionMark mark);
// Along the inside of `rect`; nothing for None.
void DrawSelectionFrame(QPainter &painter, const QRect &rect, TSelectionMark mark);

// The frame laid over a panel whose own painting is not ours (the direct-sale panel): it covers
// the panel, follows its size and lets every press and drop through.
class TSelectionFrame : public QWidget
{
    Q_OBJECT

public:
    explicit TSelectionFrame(QWidget *panel);

    TSelectionMark Mark() const { return m_mark; }
    void setMark(TSelectionMark mark);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    TSelectionMark m_mark = TSelectionMark::None;
};
