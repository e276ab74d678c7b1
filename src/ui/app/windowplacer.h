#pragma once

#include <QMargins>
#include <QSize>

class QWidget;

// Sizes and places a top-level window inside its screen's free area when it is first shown, and
// once more when the window manager has framed it: the stored size is the outer one, frame
// included, and the frame is known only after the window is shown. The window calls it from its
// show, move, resize and paint events.
class TWindowPlacer
{
public:
    // `minimum` is an outer size, kept except on a screen smaller than it.
    TWindowPlacer(QWidget &window, QSize minimum, QSize stored);

    void SetStoredSize(QSize outer) { m_storedSize = outer; }
    QSize StoredSize() const { return m_storedSize; }
    // What the window takes of the screen, frame included.
    QSize OuterSize() const;

    // True on the first show, once the window is placed.
    bool Shown();
    void MovedOrResized();
    // Painted means mapped: the frame may be known by now without a move having told us.
    void Painted();

private:
    void Place();
    void PlaceFramed();
    QMargins FrameMargins() const;
    QSize FrameExtent() const;

    QWidget &m_window;
    QSize m_minimum;
    QSize m_storedSize;
    enum class Placement
    {
        NotShown,
        Placed,
        Framed
    } m_placement = Placement::NotShown;
};
