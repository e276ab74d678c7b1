#pragma once

#include <QColor>

class TValidateEdit;

// The pale yellow of the dialogs' edit fields.
inline const QColor EditYellow(0xFF, 0xFF, 0xB7);

// A dialog's edit field: bold, no frame, pale yellow; text left-aligned, numbers right-aligned.
void StyleDialogEdit(TValidateEdit *edit);
