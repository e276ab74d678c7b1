/*
 * Paints one lock key's name, taking the active or the disabled text colour by the key's state at
 * that moment. Nothing here watches the key, so the owner has to call for a repaint when it
 * changes.
 */
#include "ui/app/keyindicator.h"

#include <QPainter>

TKeyIndicator::TKeyIndicator(LockKey key, int width, QWidget *parent) : QWidget(parent), m_key(key)
{
    setFixedWidth(width);
}

QString TKeyIndicator::text() const
{
    return m_key == LockKey::NumLock ? QStringLiteral("NUM") : QStringLiteral("CAPS");
}

void TKeyIndicator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    StatusBarDrawPanel(painter);
}

void TKeyIndicator::StatusBarDrawPanel(QPainter &painter)
{
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setPen(
        palette().color(isOn() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignCenter, text());
}
