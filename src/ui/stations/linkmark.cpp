/*
 * Draws a station's link state as a dot laid over its panel. SetMark stores the state and sets the
 * texts and visibility, and paintEvent picks the colours from the stored state. The position is
 * worked out once, in the constructor, so the start button must already exist and have its final
 * geometry.
 */
#include "ui/stations/linkmark.h"

#include <QPainter>

TLinkMark::TLinkMark(QWidget *panel) : QWidget(panel)
{
    setObjectName(QStringLiteral("LinkMark"));
    setFixedSize(Size, Size);
    // Clicks go to the panel under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Below the start button's right end, clear of the button and of the panel's texts.
    const auto *button = panel->findChild<QWidget *>(QStringLiteral("B_Start"));
    // QRect::right() is the last pixel inside, hence the + 1: with a right edge of 136 the
    // 10-pixel mark starts at 127 and ends at 136, flush with the button.
    if (button)
        move(button->geometry().right() - Size + 1, button->geometry().bottom() + 3);
    else
        move(panel->width() - Size - 4, 4);
    hide();
}

void TLinkMark::SetMark(TStationLinkState::Mark mark)
{
    m_mark = mark;
    const bool connected = mark == TStationLinkState::Mark::Connected;
    const QString text =
        connected ? QStringLiteral("Stanice připojena") : QStringLiteral("Stanice nepřipojena");
    setToolTip(text);
    setAccessibleName(text);
    setVisible(mark != TStationLinkState::Mark::NotPaired);
    // Going from connected to disconnected leaves the visibility as it was, so the repaint has to
    // be requested.
    update();
}

void TLinkMark::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // One pixel in on each side leaves room for the outline, which is drawn centred on the
    // ellipse's edge.
    const QRectF dot = QRectF(rect()).adjusted(1, 1, -1, -1);
    if (m_mark == TStationLinkState::Mark::Connected) {
        painter.setPen(QColor(0, 100, 0));
        painter.setBrush(QColor(0, 170, 0));
    } else {
        painter.setPen(QPen(QColor(90, 90, 90), 1.5));
        painter.setBrush(Qt::NoBrush);
    }
    painter.drawEllipse(dot);
}
