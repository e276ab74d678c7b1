#pragma once

#include <QString>

class QLabel;
class QWidget;

// A caption's words without the blanks a field sits over, its "&" marks and its last colon:
// "Sazba DPH:            %" reads "Sazba DPH: %".
QString CaptionName(const QString &caption);

// The caption names its field for a screen reader and is its buddy for the keyboard.
void NameByCaption(QLabel *caption, QWidget *field);
