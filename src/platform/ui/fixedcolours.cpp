/*
 * Writes one background and one text colour into the widget's palette and leaves its other roles
 * alone.
 */
#include "platform/ui/fixedcolours.h"

#include "platform/ui/validateedit.h"

#include <QWidget>

void SetFixedBackground(QWidget *widget, const QColor &background, const QColor &text)
{
    QPalette palette = widget->palette();
    // Set without a colour group, each role changes for disabled and inactive widgets too.
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
        palette.setColor(role, background);
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, text);
    widget->setPalette(palette);
    // The edit keeps its own text colour, red above zero aside.
    if (auto *edit = qobject_cast<TValidateEdit *>(widget))
        edit->setTextColour(text);
}
