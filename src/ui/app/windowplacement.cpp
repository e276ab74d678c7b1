/*
 * Growing to the minimum comes before cutting to the screen, so the screen wins where the two
 * conflict.
 */
#include "ui/app/windowplacement.h"

QRect PlaceWindow(const QSize &outer, const QSize &minimum, const QRect &available)
{
    const QSize size = outer.expandedTo(minimum).boundedTo(available.size());
    const QPoint topLeft(available.x() + (available.width() - size.width()) / 2,
                         available.y() + (available.height() - size.height()) / 2);
    return QRect(topLeft, size);
}
