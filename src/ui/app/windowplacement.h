#pragma once

#include <QRect>
#include <QSize>

// Where the main window's frame goes on first show: the stored outer size, never below the
// minimum, never beyond the screen's free area (a screen too small for the minimum gives the
// whole area), centred in that area.
QRect PlaceWindow(const QSize &outer, const QSize &minimum, const QRect &available);
