#pragma once

#include <QColor>
#include <QLabel>

// A label that acts as a link: a hand cursor while enabled, HoverColor while the pointer is over
// it, and a click signal.
class TURLLabel : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(QColor HoverColor READ HoverColor WRITE setHoverColor)
public:
    explicit TURLLabel(const QString &text = QString(), QWidget *parent = nullptr);

    QColor HoverColor() const { return m_hoverColor; }
    void setHoverColor(const QColor &colour) { m_hoverColor = colour; }
    QColor fontColor() const;
    void setFontColor(const QColor &colour);

Q_SIGNALS:
    void clicked();

protected:
    void changeEvent(QEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void updateCursor();

    QColor m_hoverColor = Qt::green;
    QColor FSavedColor;
    bool m_hovered = false;
    bool m_pressed = false;
};
