/*
 * Gives an edit field the dialogs' look by changing copies of its font and palette, so their other
 * attributes stay.
 */
#include "ui/app/dialogstyle.h"

#include "platform/ui/validateedit.h"

void StyleDialogEdit(TValidateEdit *edit)
{
    QFont font = edit->font();
    font.setBold(true);
    edit->setFont(font);
    edit->setFrame(false);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, EditYellow);
    edit->setPalette(palette);
    if (!edit->isNumeric())
        edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}
