/*
 * Paints a push button in two steps, the style's bevel without its label and then a label laid out
 * beforehand, so that the text need not be laid out at each paint.
 */
#include "ui/stations/panelbutton.h"

#include "ui/stations/textlayouts.h"

#include <QStyleOptionButton>
#include <QStylePainter>

TPanelButton::TPanelButton(TTextLayouts &layouts, QWidget *parent)
    : QPushButton(parent), m_layouts(layouts)
{}

void TPanelButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    painter.drawControl(QStyle::CE_PushButtonBevel, option);

    // Centred in the contents as the style centres a label, pushed in while pressed.
    QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    if (option.state & (QStyle::State_Sunken | QStyle::State_On))
        contents.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                           style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    const QStaticText &label = m_layouts.Layout(text(), font());
    const QSizeF size = label.size();
    painter.setPen(option.palette.color(QPalette::ButtonText));
    // The point is the label's top left corner, so half the spare room goes before it: a label 41
    // wide in contents 71 wide starts 15 in.
    painter.drawStaticText(QPointF(contents.x() + (contents.width() - size.width()) / 2,
                                   contents.y() + (contents.height() - size.height()) / 2),
                           label);
}
