/*
 * Paints a left-to-right gradient over the whole widget and the stored text on top, vertically
 * centred. The text area starts 12 pixels in, so a banner 400 pixels wide leaves 388 for the text.
 */
#include "ui/app/banner.h"

#include <QLinearGradient>
#include <QPainter>

TBanner::TBanner(const QString &text, int pointSize, QWidget *parent)
    : QWidget(parent), m_text(text), m_pointSize(pointSize)
{}

void TBanner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QLinearGradient gradient(0, 0, width(), 0);
    gradient.setColorAt(0, QColor(0x10, 0x20, 0x40));
    gradient.setColorAt(1, QColor(0x30, 0x60, 0x90));
    painter.fillRect(rect(), gradient);
    QFont font = painter.font();
    font.setBold(true);
    font.setPointSize(m_pointSize);
    painter.setFont(font);
    painter.setPen(QColor(0xF0, 0xF4, 0xF8));
    painter.drawText(rect().adjusted(12, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, m_text);
}
