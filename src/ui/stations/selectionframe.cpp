/*
 * Marks a panel by filling four strips just inside a rectangle, through a painter or from a widget
 * laid over the panel. That widget follows its parent's size through an event filter, and a
 * changed mark only schedules a repaint, which calls the shared drawing function.
 */
#include "ui/stations/selectionframe.h"

#include <QEvent>
#include <QPainter>

QColor SelectionFrameColour(TSelectionMark mark)
{
    return mark == TSelectionMark::Focused ? QColor(0, 0, 160) : QColor(0x20, 0x20, 0x20);
}

void DrawSelectionFrame(QPainter &painter, const QRect &rect, TSelectionMark mark)
{
    if (mark == TSelectionMark::None)
        return;
    const QColor colour = SelectionFrameColour(mark);
    const int w = SelectionFrameWidth;
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), w), colour);
    // QRect::bottom() is top + height - 1, hence the + 1.
    painter.fillRect(QRect(rect.left(), rect.bottom() - w + 1, rect.width(), w), colour);
    // The sides leave out the corners the other strips have filled: at a height of 100 they cover
    // 100 - 2 * 3 = 94 rows.
    painter.fillRect(QRect(rect.left(), rect.top() + w, w, rect.height() - 2 * w), colour);
    painter.fillRect(QRect(rect.right() - w + 1, rect.top() + w, w, rect.height() - 2 * w), colour);
}

TSelectionFrame::TSelectionFrame(QWidget *panel) : QWidget(panel)
{
    setObjectName(QStringLiteral("SelectionFrame"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(panel->rect());
    panel->installEventFilter(this);
    raise();
}

void TSelectionFrame::setMark(TSelectionMark mark)
{
    if (mark == m_mark)
        return;
    m_mark = mark;
    update();
}

bool TSelectionFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void TSelectionFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    DrawSelectionFrame(painter, rect(), m_mark);
}
