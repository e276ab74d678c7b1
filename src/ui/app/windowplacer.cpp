#include "ui/app/windowplacer.h"

#include "ui/app/windowplacement.h"

#include <QScreen>
#include <QWidget>
#include <QWindow>

TWindowPlacer::TWindowPlacer(QWidget &window, QSize minimum, QSize stored)
    : m_window(window), m_minimum(minimum), m_storedSize(stored)
{}

QSize TWindowPlacer::OuterSize() const
{
    return m_window.size() + FrameExtent();
}

// From the window system directly: QWidget keeps the first frame it saw, which may be the window
// manager's frame while still being built.
QMargins TWindowPlacer::FrameMargins() const
{
    const QWindow *handle = m_window.windowHandle();
    const QMargins frame = handle ? handle->frameMargins() : QMargins();
    if (frame.left() < 0 || frame.top() < 0 || frame.right() < 0 || frame.bottom() < 0)
        return {};
    return frame;
}

QSize TWindowPlacer::FrameExtent() const
{
    const QMargins frame = FrameMargins();
    return {frame.left() + frame.right(), frame.top() + frame.bottom()};
}

void TWindowPlacer::Place()
{
    const QScreen *screen = m_window.screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    m_window.setMinimumSize(m_minimum.boundedTo(available.size()) - FrameExtent());
    const QRect placed = PlaceWindow(m_storedSize, m_minimum, available);
    m_window.setGeometry(placed.marginsRemoved(FrameMargins()));
}

// The window manager frames the window after it is shown; the outer size counts from then.
void TWindowPlacer::PlaceFramed()
{
    if (m_placement != Placement::Placed || FrameExtent().isNull())
        return;
    m_placement = Placement::Framed;
    Place();
}

bool TWindowPlacer::Shown()
{
    if (m_placement != Placement::NotShown)
        return false;
    m_placement = Placement::Placed;
    Place();
    return true;
}

void TWindowPlacer::MovedOrResized()
{
    PlaceFramed();
}

void TWindowPlacer::Painted()
{
    if (m_placement == Placement::Placed)
        QMetaObject::invokeMethod(
            &m_window, [this] { PlaceFramed(); }, Qt::QueuedConnection);
}
