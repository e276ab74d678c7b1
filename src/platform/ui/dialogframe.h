#pragma once

#include <QSize>
#include <QString>
#include <Qt>

class QWidget;

// The frame of the program's dialogs and message boxes: a title and a close button, no minimise
// or maximise button; with a fixed size the window manager offers no resizing either.
inline constexpr Qt::WindowFlags FixedDialogFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
    Qt::MSWindowsFixedSizeDialogHint;

// Centres a window, frame included as far as it is known, on the primary screen's free area.
void CentreOnScreen(QWidget *window);

// Sizes a window to `wanted` as far as its owner's screen has room for it with a frame, and
// puts it over the middle of its owner's window (the screen's middle without one), inside the
// screen's free area: a small screen never has a window's buttons off its edge.
void PlaceOverOwner(QWidget *window, QSize wanted);

// The width a window needs for its whole title in the frame: the text in a bold title font and
// room for the frame's icon and buttons.
int TitleWidth(const QString &title);
