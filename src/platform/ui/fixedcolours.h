#pragma once

#include <QColor>

class QWidget;

// Gives a widget a background of its own and the text colour that goes with it, for its
// children too: a dark desktop theme's light text never lands on the program's light panels.
void SetFixedBackground(QWidget *widget, const QColor &background,
                        const QColor &text = QColor(Qt::black));
