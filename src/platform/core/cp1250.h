#pragma once

#include <QByteArray>
#include <QString>

// Every file of the program holds single-byte Windows-1250 text; in memory all text is QString.
// A character that Windows-1250 cannot hold is written as '?'.
QByteArray ToCp1250(const QString &text);
QString FromCp1250(const QByteArray &bytes);

// True when every character of the text has a Windows-1250 byte; editors refuse the others.
bool IsCp1250Text(const QString &text);
