#pragma once

#include <QFont>

// `font` laid out without OpenType shaping where the script does not need it, for the windows
// whose texts are all of the Windows-1250 repertoire, the data files' and the program's own (the
// logon and the main window): shaping only moved a kerned letter there by a fraction of a pixel,
// and was a tenth of the work of showing the main window. The text to watch when a font or Qt
// changes is the status line, the one text that changes while the window is up. Dialogs and
// message boxes, where a path or a typed text may be in any script, keep it: Qt still shapes the
// Indic scripts without it, but not Arabic or Thai.
QFont WithoutShaping(QFont font);
