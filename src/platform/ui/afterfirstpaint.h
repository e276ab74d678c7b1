#pragma once

#include <functional>

class QWidget;

// Runs `work` once, from the event loop, after `window` has been painted for the first time: for
// work that can wait until the window is on screen. Dropped if the window goes first.
void AfterFirstPaint(QWidget &window, std::function<void()> work);
