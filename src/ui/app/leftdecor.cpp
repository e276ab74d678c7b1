/*
 * Paints a fixed-width strip, drawing the picture loaded at construction over a fresh gradient.
 */
#include "ui/app/leftdecor.h"

#include <QLinearGradient>
#include <QPainter>

TLeftDecor::TLeftDecor(QWidget *parent)
    : QWidget(parent), Img_LeftDecor(QPixmap(QStringLiteral(":/pictures/leftdecor.png")))
{
    setFixedWidth(22);
    // Qt no longer clears the background first, so paintEvent must cover the whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TLeftDecor::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, QColor(0x30, 0x50, 0x80));
    gradient.setColorAt(1, QColor(0x10, 0x20, 0x40));
    painter.fillRect(rect(), gradient);
    painter.drawPixmap(0, height() - Img_LeftDecor.height(), Img_LeftDecor);
}
