#pragma once

#include <functional>

class QWidget;

// Runs `work` once, from the event loop, after `widget` has been painted for the first time: for
// work that can wait until the widget is on screen. Dropped if the widget goes first.
void AfterFirstPaint(QWidget &widget, std::function<void()> work);
