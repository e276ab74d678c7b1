/*
 * Two small states make a label act as a link: hovering swaps the text colour and later puts the
 * saved one back, and pressing turns a left press and release into clicked. Disabling changes the
 * cursor and stops a new hover from starting.
 */
#include "ui/about/urllabel.h"

#include <QEvent>
#include <QMouseEvent>

TURLLabel::TURLLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setAlignment(Qt::AlignCenter);
    updateCursor();
}

QColor TURLLabel::fontColor() const
{
    return palette().color(QPalette::WindowText);
}

void TURLLabel::setFontColor(const QColor &colour)
{
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, colour);
    setPalette(pal);
}

void TURLLabel::updateCursor()
{
    if (isEnabled())
        setCursor(Qt::PointingHandCursor);
    else
        setCursor(Qt::ArrowCursor);
}

void TURLLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange)
        updateCursor();
    QLabel::changeEvent(event);
}

void TURLLabel::enterEvent(QEnterEvent *event)
{
    // Without the m_hovered test, a second enter would save the hover colour as the normal one.
    if (isEnabled() && !m_hovered) {
        m_hovered = true;
        FSavedColor = fontColor();
        setFontColor(m_hoverColor);
    }
    QLabel::enterEvent(event);
}

void TURLLabel::leaveEvent(QEvent *event)
{
    // The colour saved on entering comes back even if the label was disabled meanwhile.
    if (m_hovered) {
        m_hovered = false;
        setFontColor(FSavedColor);
    }
    QLabel::leaveEvent(event);
}

void TURLLabel::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void TURLLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // Letting go outside the label cancels the click.
    const bool click = m_pressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    m_pressed = false;
    QLabel::mouseReleaseEvent(event);
    // Emitted last, when m_pressed is already reset, so a slot finds the label at rest.
    if (click)
        Q_EMIT clicked();
}
