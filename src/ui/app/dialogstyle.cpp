/*
 * Restyles an existing edit in place, starting from its own font.
 */
#include "ui/app/dialogstyle.h"

#include "platform/ui/fixedcolours.h"
#include "platform/ui/validateedit.h"

void StyleDialogEdit(TValidateEdit *edit)
{
    QFont font = edit->font();
    font.setBold(true);
    edit->setFont(font);
    edit->setFrame(false);
    SetFixedBackground(edit, EditYellow);
    // A numeric edit keeps the alignment it already has.
    if (!edit->isNumeric())
        edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}
