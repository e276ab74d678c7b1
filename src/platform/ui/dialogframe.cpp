/*
 * Places windows by the screen's available geometry and measures titles for their width.
 * CentreOnScreen only moves a window, by the frame size known at the call, while PlaceOverOwner
 * first resizes it and allows for an assumed frame. Both leave the window as it is when there is
 * no screen.
 */
#include "platform/ui/dialogframe.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

void CentreOnScreen(QWidget *window)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize size = window->frameGeometry().size();
    window->move(area.x() + (area.width() - size.width()) / 2,
                 area.y() + (area.height() - size.height()) / 2);
}

int TitleWidth(const QString &title)
{
    QFont font = QApplication::font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(title) + 6 * metrics.height();
}

void PlaceOverOwner(QWidget *window, QSize wanted)
{
    const QWidget *owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    const QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // The frame is not known before the window is shown: room for a usual one.
    const QSize frame(16, 40);
    // The minimum size wins over the screen's room: in an 800 by 600 area, a wanted 1000 by 700
    // becomes 784 by 560 unless the minimum is larger.
    const QSize size = wanted.boundedTo(area.size() - frame).expandedTo(window->minimumSize());
    window->resize(size);
    QRect outer(QPoint(), size + frame);
    outer.moveCenter(owner ? owner->frameGeometry().center() : area.center());
    // A window wider than the area keeps its left edge inside; without the max, clamp's upper
    // bound would fall below its lower one.
    outer.moveLeft(std::clamp(outer.left(), area.left(),
                              std::max(area.left(), area.right() - outer.width() + 1)));
    outer.moveTop(std::clamp(outer.top(), area.top(),
                             std::max(area.top(), area.bottom() - outer.height() + 1)));
    window->move(outer.topLeft());
}
