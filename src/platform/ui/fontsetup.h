#pragma once

#include <QFont>
#include <QString>

// Reads fontconfig's configuration files and caches, which Qt would otherwise read when the first
// text is measured. Start-up runs it on another core (BackgroundTask); nothing else may use
// fontconfig meanwhile.
void ReadFontConfiguration();

// The installed family that text in `family` is drawn in: the family itself when it is installed,
// otherwise the first installed one of fontconfig's stand-ins for it (Arial: Liberation Sans).
// Qt finds the same stand-in for a family it lacks, but only by ranking every installed font
// against it (FcFontSort) at the family's first use. GUI thread only.
QString InstalledFamily(const QString &family);

// The application's font in the family it is drawn in (the desktop's default may name a family
// that is not installed).
void UseInstalledApplicationFamily();

// `font` laid out without OpenType shaping where the script does not need it, for the windows
// whose texts are all of the Windows-1250 repertoire, the data files' and the program's own (the
// logon and the main window): shaping only moved a kerned letter there by a fraction of a pixel,
// and was a tenth of the work of showing the main window. Dialogs and message boxes, where a
// path or a typed text may be in any script, keep it: Qt still shapes the Indic scripts without
// it, but not Arabic or Thai.
QFont WithoutShaping(QFont font);
